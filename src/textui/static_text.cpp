/*
 * Breaks a text into lines that fit a width and draws one per row, with blank rows below and
 * surplus lines left out. The layout is made anew from getText() at each draw, so an overridden
 * text or a changed width needs no extra step.
 */
#include "textui/static_text.h"

namespace textui {

namespace {
constexpr char kStaticTextPalette[] = "\x06";
}

std::vector<std::string> layoutText(std::string_view text, int width) {
  std::vector<std::string> lines;
  if (width <= 0) return lines;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    // The mark holds for every piece wrapped from this source line.
    bool centre = text[i] == kCentreLine;
    if (centre) ++i;
    // One source line, up to the next break.
    std::size_t end = text.find(kLineBreak, i);
    if (end == std::string_view::npos) end = n;
    std::string_view source = text.substr(i, end - i);
    // Runs at least once, so an empty source line still gives an empty line.
    do {
      std::string_view piece = source;
      if (static_cast<int>(piece.size()) > width) {
        // Looks one character past the width, so a word ending right at the edge stays whole:
        // "hello world" at width 5 is cut at 5. A blank at position 0 is no place to cut, as the
        // piece would be empty.
        std::size_t cut = piece.substr(0, static_cast<std::size_t>(width) + 1).rfind(' ');
        if (cut == std::string_view::npos || cut == 0) cut = static_cast<std::size_t>(width);
        piece = source.substr(0, cut);
        source.remove_prefix(cut);
        while (!source.empty() && source.front() == ' ') source.remove_prefix(1);
      } else {
        source = {};
      }
      std::string line(piece);
      if (centre) {
        // Blanks around a centred line do not count.
        while (!line.empty() && line.back() == ' ') line.pop_back();
        std::size_t lead = line.find_first_not_of(' ');
        line = lead == std::string::npos ? std::string() : line.substr(lead);
        // An odd spare column goes to the right: 3 characters in width 10 get 3 blanks in front.
        line.insert(0, static_cast<std::size_t>((width - static_cast<int>(line.size())) / 2), ' ');
      }
      lines.push_back(std::move(line));
    } while (!source.empty());
    i = end + 1;
    if (end + 1 == n) lines.emplace_back();  // a break at the very end gives an empty last line
  }
  return lines;
}

StaticText::StaticText(const Rect& bounds, std::string text) : View(bounds), text_(std::move(text)) {
  growMode |= gfGrowHiX;
}

void StaticText::setText(std::string text) {
  text_ = std::move(text);
  drawView();
}

Palette StaticText::getPalette() const { return Palette(kStaticTextPalette, 1); }

void StaticText::draw() {
  std::uint8_t color = mapColor(1);
  std::vector<std::string> lines = layoutText(getText(), size_.x);
  for (int y = 0; y < size_.y; ++y) {
    DrawBuffer b(size_.x);
    b.moveChar(0, ' ', color, size_.x);
    if (y < static_cast<int>(lines.size())) b.moveStr(0, lines[static_cast<std::size_t>(y)], color);
    writeLine(0, y, size_.x, 1, b);
  }
}

}  // namespace textui
