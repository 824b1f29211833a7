/*
 * Converts between a letter or digit and the key word of its Alt combination, with one scan code
 * table serving the letters in both directions.
 */
#include "textui/keys.h"

#include <array>

namespace textui {

namespace {
// Scan codes of the letters A-Z and the digits 1-9, 0 on a PC keyboard.
constexpr std::array<std::uint8_t, 26> kLetterScan = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
}  // namespace

KeyCode altKeyOf(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(kLetterScan[static_cast<std::size_t>(c - 'A')] << 8);
  // These codes lie 0x100 apart, so '3' gives 0x7800 + 0x200 = 0x7A00.
  if (c >= '1' && c <= '9') return static_cast<KeyCode>(kbAlt1 + ((c - '1') << 8));
  if (c == '0') return kbAlt0;
  return kbNoKey;
}

char altCharOf(KeyCode code) {
  // A nonzero low byte means that the key carries a character, which Alt codes here do not.
  if ((code & 0xFF) != 0) return 0;
  for (std::size_t i = 0; i < kLetterScan.size(); ++i)
    if (code == static_cast<KeyCode>(kLetterScan[i] << 8)) return static_cast<char>('A' + i);
  if (code >= kbAlt1 && code <= kbAlt9) return static_cast<char>('1' + ((code - kbAlt1) >> 8));
  if (code == kbAlt0) return '0';
  return 0;
}

}  // namespace textui
