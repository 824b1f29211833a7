#include "textui/backend/attribute_map.h"

#include <cstdlib>

namespace textui {

namespace {

// What a VGA shows for the 16 PC colours in text mode.
constexpr int kPcRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                            0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The levels of the 6 x 6 x 6 colour cube (entries 16-231) and the grey ramp
// (232-255: 8, 18, ... 238) of the 256-colour palette.
constexpr int kCubeLevel[6] = {0, 95, 135, 175, 215, 255};

int distance(int rgb, int r, int g, int b) {
  const int dr = ((rgb >> 16) & 0xFF) - r, dg = ((rgb >> 8) & 0xFF) - g, db = (rgb & 0xFF) - b;
  return dr * dr + dg * dg + db * db;
}

int colourOf(int pc, ColourDepth depth) {
  switch (depth) {
    case ColourDepth::direct: return kDirectColour | rgbOfPcColour(pc);
    case ColourDepth::palette256: return palette256OfPcColour(pc);
    default: return ansiOfPcColour(pc);
  }
}

}  // namespace

int ansiOfPcColour(int pc) {
  static constexpr int kLow[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kLow[pc & 7] + (pc & 8);
}

int rgbOfPcColour(int pc) { return kPcRgb[pc & 15]; }

int palette256OfPcColour(int pc) {
  const int rgb = rgbOfPcColour(pc);
  int best = 16, bestDistance = -1;
  for (int i = 16; i < 256; ++i) {
    int r, g, b;
    if (i < 232) {
      r = kCubeLevel[(i - 16) / 36];
      g = kCubeLevel[(i - 16) / 6 % 6];
      b = kCubeLevel[(i - 16) % 6];
    } else {
      r = g = b = 8 + 10 * (i - 232);
    }
    const int d = distance(rgb, r, g, b);
    if (bestDistance < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

CellStyle styleOf(std::uint8_t attr, ColourDepth depth, bool terminalBlinks) {
  CellStyle s;
  const int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
  const bool high = (attr & 0x80) != 0;
  switch (depth) {
    case ColourDepth::sixteen:
    case ColourDepth::palette256:
    case ColourDepth::direct:
      s.foreground = colourOf(fg, depth);
      if (high && terminalBlinks) {
        s.background = colourOf(bg, depth);
        s.blink = true;
      } else {
        s.background = colourOf(bg | (high ? 8 : 0), depth);  // no blink: a bright background
      }
      break;
    case ColourDepth::eight:
      // Bright foregrounds become bold; bit 7 becomes blink, which terminals such
      // as the Linux console show as a bright background.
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

ColourDepth colourDepthOf(int terminalColours, bool noColour, bool directColour) {
  if (noColour || terminalColours < 8) return ColourDepth::none;
  if (directColour) return ColourDepth::direct;
  if (terminalColours >= 256) return ColourDepth::palette256;
  return terminalColours >= 16 ? ColourDepth::sixteen : ColourDepth::eight;
}

}  // namespace textui
