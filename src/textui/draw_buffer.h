// One line of cells that a view composes before writing it with View::writeLine.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "textui/screen_buffer.h"

namespace textui {

class DrawBuffer {
 public:
  explicit DrawBuffer(int width = 0) : cells_(static_cast<std::size_t>(width < 0 ? 0 : width)) {}

  int width() const { return static_cast<int>(cells_.size()); }
  Cell& operator[](int i) { return cells_[static_cast<std::size_t>(i)]; }
  const Cell& operator[](int i) const { return cells_[static_cast<std::size_t>(i)]; }
  const Cell* data() const { return cells_.data(); }

  // Each writes from `indent` and clips at the end of the line; all return the
  // number of cells written.
  int moveChar(int indent, std::uint8_t ch, std::uint8_t attr, int count);
  int moveStr(int indent, std::string_view cp437, std::uint8_t attr);
  // "~" switches between the low attribute (normal) and the high one (hot letter).
  int moveCStr(int indent, std::string_view cp437, std::uint16_t attrs);
  void putAttribute(int indent, std::uint8_t attr);
  void putChar(int indent, std::uint8_t ch);

 private:
  std::vector<Cell> cells_;
};

// The displayed width of a text with "~" marks.
int cstrLen(std::string_view text);
// The hot letter of a text with "~" marks (the first character after the first
// "~"), upper-cased for ASCII letters; 0 when there is none.
char hotKeyOf(std::string_view text);
// Upper case for matching hot letters: ASCII letters and the umlauts ä, ö, ü.
char hotKeyUpper(char c);

}  // namespace textui
