// A modal window in the dialog colours: Esc cancels, Enter asks the default button
// (broadcast cmDefault), and cmOK, cmCancel, cmYes and cmNo end its modal run.
#pragma once

#include "textui/window.h"

namespace textui {

class Dialog : public Window {
 public:
  Dialog(const Rect& bounds, std::string title);

  void handleEvent(Event& event) override;
  bool valid(Command command) override;
  Palette getPalette() const override;
};

}  // namespace textui
