// Turns the screen buffer into terminal output: keeps a copy of what the terminal
// shows and writes only the cells that differ, each CP437 byte as its Unicode
// character in UTF-8, attributes as the terminal's own strings. Pure: it appends
// bytes to a string, the backend writes them.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "textui/backend/attribute_map.h"
#include "textui/backend/terminal_caps.h"
#include "textui/backend/terminal_charset.h"
#include "textui/screen_buffer.h"

namespace textui {

class ScreenWriter {
 public:
  // charset: how the terminal takes characters (an 8-bit terminal gets Latin bytes
  // and ASCII line graphics instead of UTF-8).
  ScreenWriter(const TerminalCaps& caps, ColourDepth depth, TerminalCharset charset = TerminalCharset::utf8);

  // Appends what makes the terminal show `screen`; `visible` is the terminal's
  // size (cells outside it are not written).
  void render(const ScreenBuffer& screen, Point visible, std::string& out);
  // Appends the cursor controls that differ from what the terminal has now; `block`
  // asks for the block cursor, otherwise the underline.
  void placeCursor(Point where, bool visible, bool block, Point terminalSize, std::string& out);
  // Forgets what the terminal shows: the next render clears and repaints all.
  void invalidate();

  // The UTF-8 form of a cell's CP437 byte on the screen (byte 0 is a blank).
  static const std::string& glyphOf(std::uint8_t cp437);

 private:
  void moveTo(int x, int y, std::string& out);
  void writeCell(Cell c, std::string& out);

  const TerminalCaps& caps_;
  std::array<std::string, 256> attrStrings_;
  std::array<std::string, 256> glyphs_;  // the bytes of each CP437 byte
  std::vector<Cell> shown_;
  int width_ = 0, height_ = 0;
  bool full_ = true;
  int cursorX_ = -1, cursorY_ = -1;  // where the terminal's cursor is, -1: unknown
  int attr_ = -1;                    // the attribute in force, -1: unknown
  // The cursor as last placed: visibility and shape (-1: unknown).
  int placedVisible_ = -1, placedShape_ = -1;
};

}  // namespace textui
