// The screen image: one cell per character position, CP437 byte plus PC attribute
// (foreground in bits 0-3, background in bits 4-6, bit 7 blink or bright background).
// Views draw into it; the backend sends only the cells that changed since the last
// flush.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "textui/geometry.h"

namespace textui {

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  friend constexpr bool operator==(Cell, Cell) = default;
};

class ScreenBuffer {
 public:
  ScreenBuffer() = default;
  ScreenBuffer(int width, int height) { resize(width, height); }

  void resize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  Cell& at(int x, int y) { return cells_[static_cast<std::size_t>(y * width_ + x)]; }
  const Cell& at(int x, int y) const { return cells_[static_cast<std::size_t>(y * width_ + x)]; }

  // Writes CP437 text at (x, y) in one attribute, clipped to the buffer.
  void putText(int x, int y, std::string_view cp437, std::uint8_t attr);
  void fill(const Rect& r, Cell c);

  // Rows as CP437 text, for tests and screen dumps.
  std::string_view::size_type size() const { return cells_.size(); }
  const std::vector<Cell>& cells() const { return cells_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Cell> cells_;
};

}  // namespace textui
