// Terminals of an 8-bit locale: which locale means which set, and how the CP437
// screen is shown there (Latin characters as their bytes, line graphics as ASCII).
#include "textui/backend/terminal_charset.h"

#include <gtest/gtest.h>

namespace textui {
namespace {

TEST(TerminalCharset, TheFirstLocaleVariableSetDecides) {
  struct Row {
    const char *lcAll, *lcCtype, *lang;
    TerminalCharset expected;
  };
  const Row rows[] = {
      {"", "", "C.UTF-8", TerminalCharset::utf8},
      {"", "", "de_DE.utf8", TerminalCharset::utf8},
      {"", "", "de_DE.ISO-8859-1", TerminalCharset::latin1},
      {"", "", "de_DE.iso88591", TerminalCharset::latin1},
      {"", "", "de_DE.ISO-8859-15", TerminalCharset::latin9},
      {"", "", "de_DE@euro", TerminalCharset::latin9},
      {"de_DE.UTF-8", "", "de_DE.ISO-8859-1", TerminalCharset::utf8},  // LC_ALL wins
      {"", "de_DE.ISO-8859-1", "de_DE.UTF-8", TerminalCharset::latin1},  // then LC_CTYPE
      {"", "", "", TerminalCharset::utf8},                  // nothing set: as always
      {"", "", "C", TerminalCharset::utf8},                 // C in a UTF-8 terminal is common
      {"POSIX", "", "de_DE.ISO-8859-1", TerminalCharset::utf8},
  };
  for (const Row& r : rows)
    EXPECT_EQ(charsetOfLocale(r.lcAll, r.lcCtype, r.lang), r.expected)
        << "LC_ALL=" << r.lcAll << " LC_CTYPE=" << r.lcCtype << " LANG=" << r.lang;
}

TEST(TerminalCharset, GlyphsOfEachSet) {
  struct Row {
    std::uint8_t cp437;
    const char* what;
    std::string utf8, latin1, latin9;
  };
  const Row rows[] = {
      {'A', "ASCII", "A", "A", "A"},
      {0, "byte 0", " ", " ", " "},
      {0x84, "ä", "\xC3\xA4", "\xE4", "\xE4"},
      {0x99, "Ö", "\xC3\x96", "\xD6", "\xD6"},
      {0xE1, "ß", "\xC3\x9F", "\xDF", "\xDF"},
      {0xAF, "»", "\xC2\xBB", "\xBB", "\xBB"},
      {0xAB, "½ (not in Latin-9)", "\xC2\xBD", "\xBD", "?"},
      {0xC4, "─", "\xE2\x94\x80", "-", "-"},
      {0xCD, "═", "\xE2\x95\x90", "=", "="},
      {0xBA, "║", "\xE2\x95\x91", "|", "|"},
      {0xC9, "╔", "\xE2\x95\x94", "+", "+"},
      {0xD9, "┘", "\xE2\x94\x98", "+", "+"},
      {0x1E, "▲", "\xE2\x96\xB2", "^", "^"},
      {0x10, "►", "\xE2\x96\xBA", ">", ">"},
      {0xB1, "▒", "\xE2\x96\x92", ":", ":"},
      {0xFE, "■", "\xE2\x96\xA0", "#", "#"},
      {0xDC, "▄ (button shadow)", "\xE2\x96\x84", " ", " "},
      {0xF0, "≡", "\xE2\x89\xA1", "=", "="},
      {0x01, "☺", "\xE2\x98\xBA", "?", "?"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(glyphBytes(r.cp437, TerminalCharset::utf8), r.utf8);
    EXPECT_EQ(glyphBytes(r.cp437, TerminalCharset::latin1), r.latin1);
    EXPECT_EQ(glyphBytes(r.cp437, TerminalCharset::latin9), r.latin9);
  }
  // Every byte gives exactly one byte on an 8-bit terminal, so the columns stay.
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(glyphBytes(static_cast<std::uint8_t>(b), TerminalCharset::latin1).size(), 1u) << b;
    EXPECT_EQ(glyphBytes(static_cast<std::uint8_t>(b), TerminalCharset::latin9).size(), 1u) << b;
  }
}

}  // namespace
}  // namespace textui
