/*
 * Checks how PC text attributes, with the background in the high nibble and the foreground in the
 * low one, become the colours and flags a terminal understands. Tables of literal attributes go
 * through styleOf and are compared with styles put together by small builder functions. The
 * mappings of single colours and the choice of a colour depth have tests of their own. The tests
 * share no state and can run in any order.
 */
#include "textui/backend/attribute_map.h"

#include <gtest/gtest.h>

namespace textui {
namespace {

struct StyleRow {
  const char* what;
  std::uint8_t attr;
  ColourDepth depth;
  CellStyle expected;
};

// Leaves the flags at their defaults, which is what the rows without bold or blink expect.
CellStyle colours(int fg, int bg) {
  CellStyle s;
  s.foreground = fg;
  s.background = bg;
  return s;
}

CellStyle with(CellStyle s, bool bold, bool blink) {
  s.bold = bold;
  s.blink = blink;
  return s;
}

// Leaves both colours at their defaults, so the mono rows expect those whatever colours the
// attribute names.
CellStyle mono(bool reverse, bool bold, bool underline, bool invisible) {
  CellStyle s;
  s.reverse = reverse;
  s.bold = bold;
  s.underline = underline;
  s.invisible = invisible;
  return s;
}

// At 16 colours 0x9E splits into foreground 14, PC yellow and ANSI 11, and background 9, light
// blue and ANSI 12. At 8 colours 0x9F becomes 7 with bold on 4 with blink. Without colours 0x71 is
// reversed but not underlined, and 0x3F is merely bold.
TEST(AttributeMap, PcAttributesBecomeTerminalStyles) {
  const StyleRow rows[] = {
      // 16 colours: PC blue (1) is ANSI blue (4), PC red (4) ANSI red (1), brown (6) yellow (3).
      {"white on blue", 0x1F, ColourDepth::sixteen, colours(15, 4)},
      {"light grey on black", 0x07, ColourDepth::sixteen, colours(7, 0)},
      {"black on light grey", 0x70, ColourDepth::sixteen, colours(0, 7)},
      {"yellow on red", 0x4E, ColourDepth::sixteen, colours(11, 1)},
      {"cyan on brown", 0x63, ColourDepth::sixteen, colours(6, 3)},
      {"light cyan on magenta", 0x5B, ColourDepth::sixteen, colours(14, 5)},
      {"dark grey on green", 0x28, ColourDepth::sixteen, colours(8, 2)},
      {"bit 7 is a bright background", 0xF0, ColourDepth::sixteen, colours(0, 15)},
      {"bright blue background", 0x9E, ColourDepth::sixteen, colours(11, 12)},
      // 8 colours: bright foreground as bold, bit 7 as blink.
      {"8: white on blue", 0x1F, ColourDepth::eight, with(colours(7, 4), true, false)},
      {"8: light grey on black", 0x07, ColourDepth::eight, colours(7, 0)},
      {"8: dark grey", 0x08, ColourDepth::eight, with(colours(0, 0), true, false)},
      {"8: bit 7", 0x9F, ColourDepth::eight, with(colours(7, 4), true, true)},
      // No colours: as a monochrome adapter shows the attribute.
      {"mono: normal", 0x07, ColourDepth::none, mono(false, false, false, false)},
      {"mono: bright", 0x0F, ColourDepth::none, mono(false, true, false, false)},
      {"mono: reverse", 0x70, ColourDepth::none, mono(true, false, false, false)},
      {"mono: underline", 0x01, ColourDepth::none, mono(false, false, true, false)},
      {"mono: bright underline", 0x09, ColourDepth::none, mono(false, true, true, false)},
      {"mono: invisible", 0x00, ColourDepth::none, mono(false, false, false, true)},
      {"mono: colour attribute with a light background", 0x3F, ColourDepth::none, mono(false, true, false, false)},
      {"mono: colour attribute, dark text on light", 0x71, ColourDepth::none, mono(true, false, false, false)},
  };
  for (const StyleRow& r : rows) EXPECT_EQ(styleOf(r.attr, r.depth), r.expected) << r.what;
}

// Sixteen inputs with sixteen different results from 0 to 15 use up the whole range, so no two PC
// colours can merge into one.
TEST(AttributeMap, EveryPcColourHasItsOwnAnsiColour) {
  bool seen[16] = {};
  for (int pc = 0; pc < 16; ++pc) {
    int ansi = ansiOfPcColour(pc);
    // These two have to be ASSERTs: ansi indexes seen below, and a value out of range would reach
    // past the array.
    ASSERT_GE(ansi, 0);
    ASSERT_LT(ansi, 16);
    EXPECT_FALSE(seen[ansi]) << pc;
    seen[ansi] = true;
    EXPECT_EQ(ansi >= 8, pc >= 8) << "brightness kept for " << pc;
  }
}

// Counts of 0 and 2 both mean no colour, and noColour overrides even 256.
TEST(AttributeMap, ColourDepthFromTheTerminalAndNoColor) {
  struct Row {
    int colours;
    bool noColour;
    ColourDepth expected;
  };
  const Row rows[] = {
      {256, false, ColourDepth::palette256}, {16, false, ColourDepth::sixteen}, {8, false, ColourDepth::eight},
      {256, true, ColourDepth::none},        {0, false, ColourDepth::none},     {2, false, ColourDepth::none},
  };
  for (const Row& r : rows) EXPECT_EQ(colourDepthOf(r.colours, r.noColour), r.expected) << r.colours;
  // A terminal that takes 24-bit colours gets the DOS shades themselves, unless
  // NO_COLOR asks for none at all.
  EXPECT_EQ(colourDepthOf(256, false, true), ColourDepth::direct);
  EXPECT_EQ(colourDepthOf(16777216, false, true), ColourDepth::direct);
  EXPECT_EQ(colourDepthOf(256, true, true), ColourDepth::none);
}

// Where the terminal has more than 16 colours, the shades a VGA shows, not the
// terminal's own idea of "yellow" for brown.
TEST(AttributeMap, DosShadesOnTerminalsWithMoreColours) {
  struct Row {
    int pc;
    int rgb;
    int palette256;  // the nearest entry of the 256-colour palette
  };
  // Entries 16 to 231 form a cube with the levels 0, 95, 135, 175, 215 and 255. Brown 0xAA5500 is
  // nearest to (175, 95, 0), which is 16 + 36*3 + 6*1 + 0 = 130. For PC colour 7 the grey ramp is
  // closer: 0xAA is 170, and entry 248 has 168 where the cube offers 175.
  const Row rows[] = {
      {0, 0x000000, 16},  {1, 0x0000AA, 19},  {2, 0x00AA00, 34},  {3, 0x00AAAA, 37},
      {4, 0xAA0000, 124}, {5, 0xAA00AA, 127}, {6, 0xAA5500, 130}, {7, 0xAAAAAA, 248},
      {8, 0x555555, 240}, {9, 0x5555FF, 63},  {10, 0x55FF55, 83}, {11, 0x55FFFF, 87},
      {12, 0xFF5555, 203}, {13, 0xFF55FF, 207}, {14, 0xFFFF55, 227}, {15, 0xFFFFFF, 231},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(rgbOfPcColour(r.pc), r.rgb) << r.pc;
    EXPECT_EQ(palette256OfPcColour(r.pc), r.palette256) << r.pc;
  }
  EXPECT_EQ(styleOf(0x6E, ColourDepth::palette256), colours(227, 130)) << "yellow on brown";
  // The flag tells an RGB value from a palette index; without it, 0x0000AA would read as index
  // 170.
  EXPECT_EQ(styleOf(0x6E, ColourDepth::direct), colours(kDirectColour | 0xFFFF55, kDirectColour | 0xAA5500));
}

// Bit 7 blinks where the terminal can blink; where it cannot, it lights the background.
TEST(AttributeMap, BlinkingOrABrightBackground) {
  struct Row {
    const char* what;
    std::uint8_t attr;
    ColourDepth depth;
    bool terminalBlinks;
    CellStyle expected;
  };
  // 0xC7 is foreground 7 on background 4 with bit 7 set. On a blinking terminal the background
  // stays 4 (entry 124); otherwise bit 7 turns it into 12 (entry 203). Black as a direct colour is
  // the bare flag.
  const Row rows[] = {
      {"16, blinking terminal", 0x9E, ColourDepth::sixteen, true, with(colours(11, 4), false, true)},
      {"16, no blink", 0x9E, ColourDepth::sixteen, false, colours(11, 12)},
      {"256, blinking terminal", 0xC7, ColourDepth::palette256, true, with(colours(248, 124), false, true)},
      {"256, no blink", 0xC7, ColourDepth::palette256, false, colours(248, 203)},
      {"direct, no blink", 0xF0, ColourDepth::direct, false, colours(kDirectColour, kDirectColour | 0xFFFFFF)},
      {"bit 7 clear never blinks", 0x1E, ColourDepth::sixteen, true, colours(11, 4)},
  };
  for (const Row& r : rows) EXPECT_EQ(styleOf(r.attr, r.depth, r.terminalBlinks), r.expected) << r.what;
}

}  // namespace
}  // namespace textui
