/*
 * Fills a line of cells with characters and attributes, clipped at both ends, and reads the "~"
 * marks of hot letters. The move functions skip cells left of column 0 but still count them, so
 * four characters at indent -2 return 4, and indent plus result is the next free column.
 */
#include "textui/draw_buffer.h"

namespace textui {

int DrawBuffer::moveChar(int indent, std::uint8_t ch, std::uint8_t attr, int count) {
  int n = 0;
  for (int i = indent; i < indent + count && i < width(); ++i, ++n)
    if (i >= 0) (*this)[i] = Cell{ch, attr};
  return n;
}

int DrawBuffer::moveStr(int indent, std::string_view cp437, std::uint8_t attr) {
  int i = indent;
  for (char c : cp437) {
    if (i >= width()) break;
    if (i >= 0) (*this)[i] = Cell{static_cast<std::uint8_t>(c), attr};
    ++i;
  }
  return i - indent;
}

int DrawBuffer::moveCStr(int indent, std::string_view cp437, std::uint16_t attrs) {
  bool high = false;
  int i = indent;
  for (char c : cp437) {
    if (c == '~') {
      high = !high;
      continue;
    }
    if (i >= width()) break;
    // The low byte colours normal text, the high byte marked text: with 0x2E20, "O~k~" draws O in
    // 0x20 and k in 0x2E, and returns 2.
    auto attr = static_cast<std::uint8_t>(high ? attrs >> 8 : attrs & 0xFF);
    if (i >= 0) (*this)[i] = Cell{static_cast<std::uint8_t>(c), attr};
    ++i;
  }
  return i - indent;
}

void DrawBuffer::putAttribute(int indent, std::uint8_t attr) {
  if (indent >= 0 && indent < width()) (*this)[indent].attr = attr;
}

void DrawBuffer::putChar(int indent, std::uint8_t ch) {
  if (indent >= 0 && indent < width()) (*this)[indent].ch = ch;
}

int cstrLen(std::string_view text) {
  int n = 0;
  for (char c : text)
    if (c != '~') ++n;
  return n;
}

char hotKeyUpper(char c) {
  // A plain char may be signed; 0x81 would then be negative and match no case.
  switch (static_cast<unsigned char>(c)) {
    case 0x81: return static_cast<char>(0x9A);  // ü
    case 0x84: return static_cast<char>(0x8E);  // ä
    case 0x94: return static_cast<char>(0x99);  // ö
    default: break;
  }
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return c;
}

char hotKeyOf(std::string_view text) {
  auto p = text.find('~');
  if (p == std::string_view::npos || p + 1 >= text.size()) return 0;
  return hotKeyUpper(text[p + 1]);
}

}  // namespace textui
