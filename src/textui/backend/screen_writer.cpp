/*
 * Repaints a terminal by comparing the wanted cells with a copy of those already sent. Attribute
 * and character strings are prepared once, then rendering joins them with cursor moves into the
 * caller's string. The tracked cursor position and attribute let it omit redundant controls, so
 * the output must reach the terminal completely and in order. Placing the cursor comes after
 * rendering, which may leave it hidden.
 */
#include "textui/backend/screen_writer.h"

#include "platform/cp437.h"

namespace textui {

namespace {

// The reset comes first because the strings after it only add to what is in force; this lets any
// attribute follow any other.
std::string attributeString(const TerminalCaps& caps, const CellStyle& s) {
  std::string out = caps.resetAttributes;
  if (s.bold) out += caps.bold;
  if (s.blink) out += caps.blink;
  if (s.reverse) out += caps.reverse;
  if (s.underline) out += caps.underline;
  if (s.invisible) out += caps.invisible;
  out += caps.colourString(s.foreground, false);
  out += caps.colourString(s.background, true);
  return out;
}

}  // namespace

const std::string& ScreenWriter::glyphOf(std::uint8_t cp437) {
  static const std::array<std::string, 256> kGlyphs = [] {
    std::array<std::string, 256> g;
    for (int b = 0; b < 256; ++b) {
      auto byte = static_cast<unsigned char>(b);
      platform::appendUtf8(g[static_cast<std::size_t>(b)],
                           b == 0 ? U' ' : platform::cp437ToUnicode(byte, platform::ControlBytes::asGlyphs));
    }
    return g;
  }();
  return kGlyphs[cp437];
}

// The capabilities are kept by reference and must outlive the writer.
ScreenWriter::ScreenWriter(const TerminalCaps& caps, ColourDepth depth, TerminalCharset charset) : caps_(caps) {
  for (int a = 0; a < 256; ++a) {
    attrStrings_[static_cast<std::size_t>(a)] =
        attributeString(caps, styleOf(static_cast<std::uint8_t>(a), depth, !caps.blink.empty()));
    glyphs_[static_cast<std::size_t>(a)] = glyphBytes(static_cast<std::uint8_t>(a), charset);
  }
}

void ScreenWriter::invalidate() {
  full_ = true;
  cursorX_ = cursorY_ = -1;
  attr_ = -1;
  placedVisible_ = placedShape_ = -1;
}

void ScreenWriter::moveTo(int x, int y, std::string& out) {
  if (x == cursorX_ && y == cursorY_) return;
  out += caps_.cursorAddress(y, x);
  cursorX_ = x;
  cursorY_ = y;
}

void ScreenWriter::writeCell(Cell c, std::string& out) {
  // An unknown attribute is -1, which no cell byte equals, so the first cell afterwards sends its
  // string.
  if (c.attr != attr_) {
    out += attrStrings_[c.attr];
    attr_ = c.attr;
  }
  out += glyphs_[c.ch];
}

void ScreenWriter::render(const ScreenBuffer& screen, Point visible, std::string& out) {
  const int w = screen.width(), h = screen.height();
  // Only a change of the buffer's size is noticed here; when the terminal alone changes size, the
  // caller has to invalidate.
  if (w != width_ || h != height_) {
    width_ = w;
    height_ = h;
    full_ = true;
  }
  if (full_) {
    shown_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), Cell{});
    out += caps_.resetAttributes;
    out += caps_.clearScreen;
    // The reset state need not match any prepared attribute string, so the first cell must send
    // its own.
    attr_ = -1;
    cursorX_ = cursorY_ = -1;  // some clear strings do not home the cursor
  }
  const int cols = std::min(w, visible.x), rows = std::min(h, visible.y);
  const bool guardCorner = caps_.autoMargins && !caps_.lateWrap;
  bool drew = false;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < cols; ++x) {
      // Rows are spaced by the buffer's width, not the visible one: with 80 columns buffered and
      // 60 visible, row 1 starts at index 80.
      const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
      const Cell c = screen.cells()[i];
      if (!full_ && shown_[i] == c) continue;
      const bool lastColumn = x == visible.x - 1;
      const bool corner = lastColumn && y == visible.y - 1;
      if (corner && guardCorner && caps_.marginsOff.empty()) continue;  // it would scroll
      if (!drew && !caps_.hideCursor.empty()) {
        out += caps_.hideCursor;  // no cursor flicker while drawing
        placedVisible_ = 0;
      }
      drew = true;
      // Neighbouring changes need one move: for cells 5, 6 and 7 of a row only the first sends an
      // address, as each write advances the tracked column.
      moveTo(x, y, out);
      if (corner && guardCorner) out += caps_.marginsOff;
      writeCell(c, out);
      if (corner && guardCorner) out += caps_.marginsOn;
      shown_[i] = c;
      // After the last column the terminal's idea of the cursor varies: ask again.
      if (lastColumn) cursorX_ = cursorY_ = -1;
      else ++cursorX_;
    }
  }
  full_ = false;
}

void ScreenWriter::placeCursor(Point where, bool visible, bool block, Point terminalSize,
                               std::string& out) {
  const bool inside = where.x >= 0 && where.y >= 0 && where.x < terminalSize.x && where.y < terminalSize.y;
  const bool show = visible && inside;
  // A hidden cursor is not moved, and its shape waits until it is shown again.
  if (show) {
    moveTo(where.x, where.y, out);
    int shape = block ? 1 : 0;
    if (shape != placedShape_ && !caps_.cursorBlock.empty()) {
      out += block ? caps_.cursorBlock : caps_.cursorUnderline;
      placedShape_ = shape;
    }
  }
  int vis = show ? 1 : 0;
  if (vis != placedVisible_) {
    out += show ? caps_.showCursor : caps_.hideCursor;
    placedVisible_ = vis;
  }
}

}  // namespace textui
