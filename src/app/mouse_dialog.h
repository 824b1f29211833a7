// The dialog "Maus Einstellungen": the right button's command, the double-click
// delay with a field to try it on, and the swap of the buttons.
#pragma once

#include <string_view>

#include "textui/dialog.h"
#include "textui/view.h"

namespace app {

class MainApplication;

inline constexpr std::string_view doubleClickTestText = "++     +     +-     -    --";

// The field the double click is tried on: every double click on it switches it
// between its normal and its highlighted colour.
class DoubleClickTestField : public textui::View {
 public:
  explicit DoubleClickTestField(const textui::Rect& bounds);
  bool lit() const { return lit_; }
  void draw() override;
  void handleEvent(textui::Event& event) override;
  textui::Palette getPalette() const override;

 private:
  bool lit_ = false;
};

// "~M~aus": the dialog, 54 x 12, centred. Moving the scroll bar sets the delay at
// once; "~Z~urück" puts it back as it was; "O~K~" takes the right-button command and
// the swap and writes MV4.COL.
void runMouseDialog(MainApplication& application);

}  // namespace app
