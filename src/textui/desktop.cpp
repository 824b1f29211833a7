/*
 * Fills the area behind the windows with a pattern and arranges the windows in front of it. The
 * background is an ordinary subview, so windows() filters it out and the other methods start from
 * that front-first list. Tiling and cascading move the visible tileable windows, while cmNext and
 * cmPrev change which window is current once the focus may be released.
 */
#include "textui/desktop.h"

#include <algorithm>
#include <cmath>

namespace textui {

Background::Background(const Rect& bounds, std::uint8_t backgroundPattern)
    : View(bounds), pattern(backgroundPattern) {
  growMode = gfGrowHiX | gfGrowHiY;
  eventMask = 0;
}

void Background::draw() {
  DrawBuffer line(size_.x);
  line.moveChar(0, pattern, mapColor(1), size_.x);
  writeLine(0, 0, size_.x, size_.y, line);
}

Palette Background::getPalette() const { return Palette("\x01", 1); }

Desktop::Desktop(const Rect& bounds) : Group(bounds) {
  growMode = gfGrowHiX | gfGrowHiY;
  // The group owns the background; the raw pointer serves to tell it apart from the windows.
  background_ = static_cast<Background*>(insert(std::make_unique<Background>(getExtent(), kDefaultPattern)));
}

std::vector<View*> Desktop::windows() const {
  std::vector<View*> result;
  for (std::size_t i = 0; i < count(); ++i)
    if (at(i) != background_) result.push_back(at(i));
  return result;
}

std::vector<View*> Desktop::tileable() const {
  std::vector<View*> result;
  for (View* v : windows())
    if (v->visible() && (v->options & ofTileable) != 0) result.push_back(v);
  return result;
}

void Desktop::tile(const Rect& r) {
  std::vector<View*> views = tileable();
  int n = static_cast<int>(views.size());
  if (n == 0 || r.empty()) return;
  // Five windows give 2 rows, 3 columns and one short column, so the columns hold 2, 2 and 1.
  int rows = static_cast<int>(std::sqrt(static_cast<double>(n)));
  while (rows * rows > n) --rows;
  rows = std::max(rows, 1);
  int cols = (n + rows - 1) / rows;
  // The last columns hold one window less when the grid is not full.
  int shortColumns = cols * rows - n;
  lock();
  int k = 0;
  for (int c = 0; c < cols; ++c) {
    int inColumn = c >= cols - shortColumns ? rows - 1 : rows;
    // Each edge comes from the running product, so neighbours share it and the last one meets the
    // far side: width 80 in 3 columns gives 0, 26, 53, 80.
    int x0 = r.a.x + r.width() * c / cols, x1 = r.a.x + r.width() * (c + 1) / cols;
    for (int i = 0; i < inColumn && k < n; ++i, ++k) {
      int y0 = r.a.y + r.height() * i / inColumn, y1 = r.a.y + r.height() * (i + 1) / inColumn;
      views[static_cast<std::size_t>(k)]->locate(Rect(x0, y0, x1, y1));
    }
  }
  unlock();
}

void Desktop::cascade(const Rect& r) {
  std::vector<View*> views = tileable();
  int n = static_cast<int>(views.size());
  if (n == 0 || r.empty()) return;
  lock();
  // The back window at the top left corner, each one in front of it one step further.
  // More windows than the area has room for steps stop where a window would fall
  // below its minimum size and so stand out of the area.
  for (int i = 0; i < n; ++i) {
    View* v = views[static_cast<std::size_t>(i)];
    Point min, max;
    v->sizeLimits(min, max);
    int room = std::max(0, std::min(r.width() - min.x, r.height() - min.y));
    // The list is front first, so three windows get the steps 2, 1 and 0.
    int step = std::min(n - 1 - i, room);
    v->locate(Rect(r.a.x + step, r.a.y + step, r.b.x, r.b.y));
  }
  unlock();
}

void Desktop::handleEvent(Event& event) {
  Group::handleEvent(event);
  if (event.what != evCommand) return;
  auto selectable = [](View* v) { return v->visible() && (v->options & ofSelectable) != 0; };
  if (event.message.command == cmNext) {
    // A refused focus release leaves the event uncleared and the order unchanged.
    if (!valid(cmReleasedFocus)) return;
    std::vector<View*> ws = windows();
    // Walks from the back, so the rearmost selectable window is the one chosen.
    for (auto it = ws.rbegin(); it != ws.rend(); ++it)
      if (selectable(*it)) {
        if (*it != current()) (*it)->select();
        break;
      }
    clearEvent(event);
  } else if (event.message.command == cmPrev) {
    if (!valid(cmReleasedFocus)) return;
    View* cur = current();
    if (cur != nullptr && cur != background_) {
      // The current window goes behind all the others but stays in front of the background, which
      // would otherwise cover it.
      cur->putInFrontOf(background_);
      for (View* v : windows())
        if (selectable(v)) {
          setCurrent(v);
          break;
        }
    }
    clearEvent(event);
  }
}

}  // namespace textui
