#include "calendar/german_upper_case.h"

namespace calendar {

namespace {
unsigned char upper(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 'A');
  switch (c) {
    case 129: return 154;                                  // ü
    case 130: case 136: case 137: case 138: return 144;    // é ê ë è
    case 131: case 133: case 160: return 'A';              // â à á
    case 132: return 142;                                  // ä
    case 134: return 143;                                  // å
    case 140: case 141: case 161: return 'I';              // î ì í
    case 145: return 146;                                  // æ
    case 148: return 153;                                  // ö
    case 150: case 151: case 163: return 'U';              // û ù ú
    case 164: return 165;                                  // ñ
    case 225: return 'S';                                  // ß
    default: return c;
  }
}
}  // namespace

std::string germanUpperCase(std::string_view cp437) {
  std::string out(cp437);
  for (char& ch : out) ch = static_cast<char>(upper(static_cast<unsigned char>(ch)));
  return out;
}

}  // namespace calendar
