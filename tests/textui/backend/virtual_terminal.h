// A small xterm-like screen model for tests: it interprets the bytes the backend
// writes (cursor addressing, SGR attributes, clearing, UTF-8 text, auto margins) so
// a test can compare what a terminal would show with the screen buffer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "textui/backend/attribute_map.h"

namespace textui::testing {

class VirtualTerminal {
 public:
  struct Cell {
    std::string glyph = " ";
    CellStyle style;
  };

  VirtualTerminal(int width, int height, bool lateWrap = true);

  void write(std::string_view bytes);

  const Cell& at(int x, int y) const { return cells_[static_cast<std::size_t>(y * width_ + x)]; }
  int printed() const { return printed_; }  // characters written since resetCounters
  int unknown() const { return unknown_; }  // sequences this model does not know
  bool scrolled() const { return scrolled_; }
  int cursorX() const { return x_; }
  int cursorY() const { return y_; }
  bool cursorVisible() const { return cursorVisible_; }
  int cursorShape() const { return cursorShape_; }  // DECSCUSR number, -1 never set
  bool marginsOn() const { return autoMargins_; }
  void resetCounters() { printed_ = unknown_ = 0; }

 private:
  void put(std::string glyph);
  void csi(std::string_view params, char intermediate, char final);
  void sgr(std::string_view params);
  void lineFeed();

  int width_, height_;
  bool lateWrap_;
  std::vector<Cell> cells_;
  int x_ = 0, y_ = 0;
  bool pendingWrap_ = false;
  bool autoMargins_ = true;
  CellStyle style_;
  bool cursorVisible_ = true;
  int cursorShape_ = -1;
  int printed_ = 0, unknown_ = 0;
  bool scrolled_ = false;
  std::string partial_;  // an unfinished sequence or UTF-8 character
};

}  // namespace textui::testing
