// The caption of a control: a click or its hot letter (Alt+letter, or the plain
// letter when the focused control does not take it) focuses the control, and the
// caption is highlighted while the control has the focus.
#pragma once

#include "textui/static_text.h"

namespace textui {

class Label : public StaticText {
 public:
  Label(const Rect& bounds, std::string text, View* link);

  View* link() const { return link_; }
  void setLink(View* link) { link_ = link; }

  void draw() override;
  void handleEvent(Event& event) override;
  Palette getPalette() const override;

 private:
  void focusLink();
  View* link_;
  bool light_ = false;
};

}  // namespace textui
