/*
 * Turns clicks, drags and keys into a value, and the value into a thumb position. Changes of the
 * value go through setParams, which stores and redraws first and then has scrollDraw tell the
 * owner. Drawing and hit testing share thumbPos, so a click finds the thumb where it is shown. A
 * mouse press is tracked inside handleEvent, which returns only when mouseEvent ends the loop.
 */
#include "textui/scroll_bar.h"

#include <algorithm>

#include "textui/group.h"

namespace textui {

namespace {
// Page area, arrows, thumb: the owner's entries 4 and 5.
constexpr char kScrollBarPalette[] = "\x04\x05\x05";
constexpr std::uint8_t kVertical[5] = {0x1E, 0x1F, 0xB1, 0xFE, 0xB2};    // ▲ ▼ ▒ ■
constexpr std::uint8_t kHorizontal[5] = {0x11, 0x10, 0xB1, 0xFE, 0xB2};  // ◄ ► ▒ ■
}  // namespace

ScrollBar::ScrollBar(const Rect& bounds) : View(bounds) {
  options |= ofPostProcess;
  eventMask |= evMouseAuto;
  // A vertical bar keeps its width at the owner's right edge and grows in height; a horizontal one
  // keeps its height at the bottom edge and grows in width.
  growMode = vertical() ? static_cast<std::uint8_t>(gfGrowLoX | gfGrowHiX | gfGrowHiY)
                        : static_cast<std::uint8_t>(gfGrowLoY | gfGrowHiX | gfGrowHiY);
}

Palette ScrollBar::getPalette() const { return Palette(kScrollBarPalette, 3); }

// A max below min is raised to min, so clamp gets a valid range: value 5 with range 10..3 becomes
// 10 in 10..10. A new range that pushes the value is therefore broadcast too, while new steps
// alone cause neither a redraw nor a broadcast.
void ScrollBar::setParams(int value, int min, int max, int pageStep, int arrowStep) {
  if (max < min) max = min;
  value = std::clamp(value, min, max);
  bool changed = value != value_;
  bool redraw = changed || min != min_ || max != max_;
  value_ = value;
  min_ = min;
  max_ = max;
  pgStep_ = pageStep;
  arStep_ = arrowStep;
  if (redraw) drawView();
  if (changed) scrollDraw();
}

void ScrollBar::scrollDraw() {
  if (owner_ != nullptr) message(owner_, evBroadcast, cmScrollBarChanged, this);
}

// Rounds to the nearest of the s + 1 thumb cells. Length 10, range 0..100, value 50: s is 7, (350
// + 50) / 100 is 4, so the thumb stands in cell 5.
int ScrollBar::thumbPos() const {
  int s = length() - 3;  // cells between the arrows, less the thumb
  if (s <= 0 || max_ == min_) return 1;
  // In 64 bits: a range from a damaged desktop file may span every int.
  const long long range = static_cast<long long>(max_) - min_;
  return 1 + static_cast<int>(((static_cast<long long>(value_) - min_) * s + range / 2) / range);
}

void ScrollBar::draw() {
  const std::uint8_t* chars = vertical() ? kVertical : kHorizontal;
  std::uint8_t cPage = mapColor(1), cArrow = mapColor(2), cThumb = mapColor(3);
  int n = length();
  if (n <= 0) return;
  DrawBuffer b(n);
  b.moveChar(0, chars[2], cPage, n);
  b.moveChar(0, chars[0], cArrow, 1);
  if (n > 1) b.moveChar(n - 1, chars[1], cArrow, 1);
  // Drawn last, over the page area; a bar of one or two cells has arrows only.
  if (n > 2) b.moveChar(max_ > min_ ? thumbPos() : 1, chars[3], cThumb, 1);
  if (vertical()) {
    for (int y = 0; y < n; ++y) writeCells(0, y, &b[y], 1);
  } else {
    writeLine(0, 0, n, 1, b);
  }
}

ScrollBar::Part ScrollBar::partAt(Point p) const {
  if (!getExtent().contains(p)) return none;
  int at = vertical() ? p.y : p.x;
  // The arrows are tested before the thumb, because in a two-cell bar thumbPos() is 1, the fore
  // arrow's cell.
  if (at == 0) return arrowBack;
  if (at == length() - 1) return arrowFore;
  int t = thumbPos();
  if (at == t) return thumb;
  return at < t ? pageBack : pageFore;
}

int ScrollBar::stepped(long long step) const {
  return static_cast<int>(std::clamp(value_ + step, static_cast<long long>(min_), static_cast<long long>(max_)));
}

long long ScrollBar::stepOf(Part part) const {
  switch (part) {
    // Widened before the minus, since the negated smallest int does not fit an int.
    case arrowBack: return -static_cast<long long>(arStep_);
    case arrowFore: return arStep_;
    case pageBack: return -static_cast<long long>(pgStep_);
    case pageFore: return pgStep_;
    default: return 0;
  }
}

void ScrollBar::handleEvent(Event& event) {
  View::handleEvent(event);
  if (event.what == evMouseDown) {
    message(owner_, evBroadcast, cmScrollBarClicked, this);
    Point p = makeLocal(event.mouse.where);
    Part part = partAt(p);
    if (part == thumb) {
      // The thumb follows the mouse along the bar.
      Event e = event;
      int s = length() - 3;
      while (mouseEvent(e, evMouseMove | evMouseAuto)) {
        Point m = makeLocal(e.mouse.where);
        int at = std::clamp((vertical() ? m.y : m.x) - 1, 0, std::max(0, s));
        const long long range = static_cast<long long>(max_) - min_;
        // The inverse of thumbPos, also rounded. Length 10, range 0..100, offset 4: (400 + 3) / 7
        // is 57, which thumbPos puts back at offset 4.
        int v = s > 0 ? static_cast<int>(min_ + (at * range + s / 2) / s) : min_;
        setValue(v);
      }
    } else if (part != none) {
      // Held arrows and page areas repeat.
      Event e = event;
      // The first step comes at once, the next ones with the auto events. Paging pauses when the
      // thumb arrives under the mouse, because partAt then no longer gives the pressed part.
      do {
        Point m = makeLocal(e.mouse.where);
        if (partAt(m) == part) setValue(stepped(stepOf(part)));
      } while (mouseEvent(e, evMouseAuto));
    }
    clearEvent(event);
  } else if (event.what == evKeyDown && visible()) {
    int v = value_;
    KeyCode k = event.key.keyCode;
    if (vertical()) {
      switch (k) {
        case kbUp: v = stepped(-static_cast<long long>(arStep_)); break;
        case kbDown: v = stepped(arStep_); break;
        case kbPgUp: v = stepped(-static_cast<long long>(pgStep_)); break;
        case kbPgDn: v = stepped(pgStep_); break;
        case kbCtrlPgUp: v = min_; break;
        case kbCtrlPgDn: v = max_; break;
        // Leaves the event uncleared, so that other views can still use the key.
        default: return;
      }
    } else {
      switch (k) {
        case kbLeft: v = stepped(-static_cast<long long>(arStep_)); break;
        case kbRight: v = stepped(arStep_); break;
        case kbCtrlLeft: v = stepped(-static_cast<long long>(pgStep_)); break;
        case kbCtrlRight: v = stepped(pgStep_); break;
        case kbHome: v = min_; break;
        case kbEnd: v = max_; break;
        default: return;
      }
    }
    setValue(v);
    clearEvent(event);
  }
}

}  // namespace textui
