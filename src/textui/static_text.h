// A text shown in a dialog. The character 13 breaks the line; the character 3 at the
// start of a line centres that line; a line longer than the view wraps at its last
// blank (or is cut where there is none).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "textui/view.h"

namespace textui {

inline constexpr char kLineBreak = 13, kCentreLine = 3;

// The lines of a text laid out for a width: each is at most `width` characters,
// centred lines padded in front.
std::vector<std::string> layoutText(std::string_view text, int width);

class StaticText : public View {
 public:
  StaticText(const Rect& bounds, std::string text);

  virtual std::string getText() const { return text_; }
  void setText(std::string text);

  void draw() override;
  Palette getPalette() const override;

 protected:
  std::string text_;
};

}  // namespace textui
