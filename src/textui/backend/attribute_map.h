// The PC attribute byte (foreground bits 0-3, background bits 4-6, bit 7 blink or
// bright background) as a terminal style: ANSI colours when the terminal has 16 or
// 8 of them, bold/reverse/underline when it has none.
#pragma once

#include <cstdint>

namespace textui {

enum class ColourDepth { none, eight, sixteen };

struct CellStyle {
  int foreground = -1;  // ANSI colour number 0-15, -1: the terminal's default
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

CellStyle styleOf(std::uint8_t attr, ColourDepth depth);

// How many colours to use, from the terminal's colour count and NO_COLOR.
ColourDepth colourDepthOf(int terminalColours, bool noColour);

}  // namespace textui
