#include "textui/backend/attribute_map.h"

namespace textui {

int ansiOfPcColour(int pc) {
  static constexpr int kLow[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kLow[pc & 7] + (pc & 8);
}

CellStyle styleOf(std::uint8_t attr, ColourDepth depth) {
  CellStyle s;
  const int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
  const bool high = (attr & 0x80) != 0;
  switch (depth) {
    case ColourDepth::sixteen:
      s.foreground = ansiOfPcColour(fg);
      s.background = ansiOfPcColour(bg | (high ? 8 : 0));
      break;
    case ColourDepth::eight:
      // Bright foregrounds become bold; a bright background becomes blink,
      // which terminals such as the Linux console show as a bright background.
      s.foreground = ansiOfPcColour(fg & 7);
      s.background = ansiOfPcColour(bg);
      s.bold = (fg & 8) != 0;
      s.blink = high;
      break;
    case ColourDepth::none: {
      // As a monochrome adapter shows it: a background lighter than the
      // foreground is reverse video, foreground 1 on black underlines, black on
      // black is invisible, the intensity bit is bold.
      const int low = fg & 7;
      s.reverse = bg > low;
      s.bold = (fg & 8) != 0;
      s.underline = !s.reverse && low == 1 && bg == 0;
      s.invisible = !s.reverse && low == 0 && bg == 0 && !s.bold;
      s.blink = high;
      break;
    }
  }
  return s;
}

ColourDepth colourDepthOf(int terminalColours, bool noColour) {
  if (noColour || terminalColours < 8) return ColourDepth::none;
  return terminalColours >= 16 ? ColourDepth::sixteen : ColourDepth::eight;
}

}  // namespace textui
