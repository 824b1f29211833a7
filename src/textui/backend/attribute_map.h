// The PC attribute byte (foreground bits 0-3, background bits 4-6, bit 7 blink) as
// a terminal style: the DOS shades themselves where the terminal has true colour or
// the 256-colour palette, the ANSI colours where it has 16 or 8 of them,
// bold/reverse/underline where it has none. Bit 7 blinks where the terminal can
// blink, and is a bright background where it cannot.
#pragma once

#include <cstdint>

namespace textui {

enum class ColourDepth { none, eight, sixteen, palette256, direct };

// A colour as the terminal takes it: ANSI 0-15, an entry 16-255 of the 256-colour
// palette, or kDirectColour | 0xRRGGBB.
inline constexpr int kDirectColour = 0x1000000;

struct CellStyle {
  int foreground = -1;  // the terminal's colour (above), -1: the terminal's default
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
  bool invisible = false;
  friend constexpr bool operator==(const CellStyle&, const CellStyle&) = default;
};

// ANSI colour number of a PC colour 0-15 (PC 1 blue is ANSI 4, PC 4 red is ANSI 1, ...).
int ansiOfPcColour(int pc);
// The shade a VGA shows for a PC colour 0-15, 0xRRGGBB (brown is 0xAA5500).
int rgbOfPcColour(int pc);
// The entry of the 256-colour palette nearest to that shade (16-255, never one of
// the first 16, which terminals let their users change).
int palette256OfPcColour(int pc);

// terminalBlinks: the terminal has a blink attribute.
CellStyle styleOf(std::uint8_t attr, ColourDepth depth, bool terminalBlinks = false);

// How many colours to use, from the terminal's colour count, whether it takes
// direct (24-bit) colours, and NO_COLOR.
ColourDepth colourDepthOf(int terminalColours, bool noColour, bool directColour = false);

}  // namespace textui
