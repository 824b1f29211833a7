/*
 * Words the notice and paints it into the visible corner of the screen, as a centred framed box
 * or, where that does not fit, as bare lines. Painting goes from back to front: pattern, box,
 * frame, title, text, each covering part of the one before. Widths are taken from the byte length
 * of the lines, which holds because CP437 uses one byte per cell.
 */
#include "textui/size_notice.h"

#include <algorithm>

#include "platform/cp437.h"

namespace textui {

namespace {
constexpr std::uint8_t kPattern = 0xB0;  // ░, the desktop's
// The double frame of a dialog: ╔ ═ ╗ ║ ╚ ╝.
constexpr std::uint8_t kTopLeft = 0xC9, kHorizontal = 0xCD, kTopRight = 0xBB, kVertical = 0xBA,
                       kBottomLeft = 0xC8, kBottomRight = 0xBC;

std::string size(Point p) { return std::to_string(p.x) + " x " + std::to_string(p.y); }
}  // namespace

std::vector<std::string> sizeNoticeLines(Point visible, Point needed) {
  return {std::string("Das Terminal ist zu klein!"),
          "Es hat " + size(visible) + std::string(" Zeichen, nötig sind "_cp) + size(needed) + ".",
          std::string("Bitte das Terminal vergrößern"_cp),
          std::string("oder mit Enter trotzdem weiterarbeiten.")};
}

void drawSizeNotice(ScreenBuffer& screen, Point visible, Point needed, std::uint8_t background, std::uint8_t box,
                    std::uint8_t text) {
  // The terminal may be larger than the buffer in one direction, so the smaller extent counts in
  // each.
  const int w = std::min(visible.x, screen.width()), h = std::min(visible.y, screen.height());
  if (w <= 0 || h <= 0) return;
  screen.fill(Rect(0, 0, w, h), Cell{kPattern, background});
  const std::vector<std::string> lines = sizeNoticeLines(visible, needed);
  std::size_t widest = 0;
  for (const std::string& l : lines) widest = std::max(widest, l.size());
  // Six columns are the frame and two blanks on either side; four rows are the frame and a blank
  // row above and below. For 60 x 20 visible and 80 x 25 needed the longest line has 43
  // characters, so the box is 49 x 8 and starts at column 5, row 6.
  const int boxW = static_cast<int>(widest) + 6, boxH = static_cast<int>(lines.size()) + 4;
  if (boxW > w || boxH > h) {
    // No room for the box: the lines from the top left, as far as they go.
    for (int y = 0; y < h && y < static_cast<int>(lines.size()); ++y) {
      // Clears the whole row, or the pattern would show behind the shorter lines.
      screen.fill(Rect(0, y, w, y + 1), Cell{' ', text});
      screen.putText(0, y, lines[static_cast<std::size_t>(y)], text);
    }
    return;
  }
  const int left = (w - boxW) / 2, top = (h - boxH) / 2;
  screen.fill(Rect(left, top, left + boxW, top + boxH), Cell{' ', box});
  for (int x = left + 1; x < left + boxW - 1; ++x) {
    screen.at(x, top) = Cell{kHorizontal, box};
    screen.at(x, top + boxH - 1) = Cell{kHorizontal, box};
  }
  for (int y = top + 1; y < top + boxH - 1; ++y) {
    screen.at(left, y) = Cell{kVertical, box};
    screen.at(left + boxW - 1, y) = Cell{kVertical, box};
  }
  screen.at(left, top) = Cell{kTopLeft, box};
  screen.at(left + boxW - 1, top) = Cell{kTopRight, box};
  screen.at(left, top + boxH - 1) = Cell{kBottomLeft, box};
  screen.at(left + boxW - 1, top + boxH - 1) = Cell{kBottomRight, box};
  const std::string title = " Achtung ";
  screen.putText(left + (boxW - static_cast<int>(title.size())) / 2, top, title, box);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int x = left + (boxW - static_cast<int>(lines[i].size())) / 2;
    // The text colour fills the row between the frame's sides, not just the cells under the
    // letters.
    screen.fill(Rect(left + 1, top + 2 + static_cast<int>(i), left + boxW - 1, top + 3 + static_cast<int>(i)),
                Cell{' ', text});
    screen.putText(x, top + 2 + static_cast<int>(i), lines[i], text);
  }
}

}  // namespace textui
