/*
 * Converts text between CP437 bytes and Unicode at run time, with the same table and decoder that
 * the header uses for literals at compile time. The functions that take UTF-8 go through it one
 * sequence at a time: decodeUtf8 moves the index itself, by one byte on bad input, so their loops
 * reach the end whatever the bytes are.
 */
#include "platform/cp437.h"

namespace platform {

const std::array<char32_t, 256> kCp437ToUnicode = cp437_detail::table;

char32_t cp437ToUnicode(unsigned char byte, ControlBytes controls) {
  if (controls == ControlBytes::keep && (byte < 32 || byte == 127)) return byte;
  return kCp437ToUnicode[byte];
}

int unicodeToCp437(char32_t cp) { return cp437_detail::fromUnicode(cp); }

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // The top 4 bits, then 6 and 6: U+20A7 becomes E2 82 A7.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string cp437ToUtf8(std::string_view cp437, ControlBytes controls) {
  // Every CP437 character takes at most three bytes of UTF-8; ASCII is copied as it is.
  std::string out(cp437.size() * 3, '\0');
  char* p = out.data();
  for (char c : cp437) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80 && (controls == ControlBytes::keep || (b >= 32 && b != 127))) {
      *p++ = c;
      continue;
    }
    const char32_t cp = cp437ToUnicode(b, controls);
    // Only byte 0 shown as a glyph comes here, since its table entry is U+0000; the other bytes
    // that get this far map to 0xA0 or higher.
    if (cp < 0x80) {
      *p++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
      *p++ = static_cast<char>(0xC0 | (cp >> 6));
      *p++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      *p++ = static_cast<char>(0xE0 | (cp >> 12));
      *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *p++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  out.resize(static_cast<std::size_t>(p - out.data()));
  return out;
}

std::string utf8ToCp437(std::string_view utf8, char replacement) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp = cp437_detail::decodeUtf8(utf8.data(), utf8.size(), i);
    // Bad input is treated like a character without a CP437 form, so each byte the decoder skips
    // gives one replacement.
    int b = cp == 0xFFFFFFFF ? -1 : unicodeToCp437(cp);
    if (b >= 0)
      out += static_cast<char>(static_cast<unsigned char>(b));
    else if (replacement != 0)
      out += replacement;
  }
  return out;
}

bool looksLikeUtf8(std::string_view text) {
  bool nonAscii = false;
  std::size_t i = 0;
  while (i < text.size()) {
    if (static_cast<unsigned char>(text[i]) >= 0x80) nonAscii = true;
    if (cp437_detail::decodeUtf8(text.data(), text.size(), i) == 0xFFFFFFFF) return false;
  }
  return nonAscii;
}

}  // namespace platform
