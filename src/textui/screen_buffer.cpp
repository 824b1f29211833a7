/*
 * Sizes the cell grid and clips text and rectangles to it before they reach at().
 */
#include "textui/screen_buffer.h"

namespace textui {

void ScreenBuffer::resize(int width, int height) {
  width_ = width < 0 ? 0 : width;
  height_ = height < 0 ? 0 : height;
  // Old contents are dropped, not moved.
  cells_.assign(static_cast<std::size_t>(width_ * height_), Cell{});
}

void ScreenBuffer::putText(int x, int y, std::string_view cp437, std::uint8_t attr) {
  if (y < 0 || y >= height_) return;
  for (char c : cp437) {
    if (x >= width_) break;
    // Columns left of the buffer still count: text at x = -2 shows from its third character.
    if (x >= 0) at(x, y) = Cell{static_cast<std::uint8_t>(c), attr};
    ++x;
  }
}

void ScreenBuffer::fill(const Rect& r, Cell c) {
  Rect clip = r.intersect(Rect(0, 0, width_, height_));
  for (int y = clip.a.y; y < clip.b.y; ++y)
    for (int x = clip.a.x; x < clip.b.x; ++x) at(x, y) = c;
}

}  // namespace textui
