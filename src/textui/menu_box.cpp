/*
 * Measures, paints and hit-tests one pull-down menu. boundsFor works out the rectangle before a
 * box exists, the constructor picks the starting entry, and draw and itemAt both rely on entry i
 * standing on row i + 1. The box asks for no events itself, so whoever opens it drives current,
 * for instance through moveCurrent. It keeps a reference to the Menu, which must outlive it.
 */
#include "textui/menu_box.h"

#include <algorithm>

namespace textui {

MenuBox::MenuBox(const Rect& bounds, const Menu& menu) : View(bounds), menu_(menu) {
  state_ |= sfShadow;
  eventMask = 0;
  current = -1;
  // The first entry that is not a separator is the fallback for a default that is out of range or
  // a separator; with neither, current stays -1.
  for (std::size_t i = 0; i < menu.items.size(); ++i)
    if (!menu.items[i].isSeparator()) {
      current = static_cast<int>(i);
      break;
    }
  if (menu.defaultIndex < menu.items.size() && !menu.items[menu.defaultIndex].isSeparator())
    current = static_cast<int>(menu.defaultIndex);
}

Rect MenuBox::boundsFor(const Menu& menu, Point at, const Rect& limits) {
  int inner = 0;
  for (const MenuItem& item : menu.items) {
    if (item.isSeparator()) continue;
    int w = cstrLen(item.name);
    if (!item.keyHint.empty()) w += 2 + static_cast<int>(item.keyHint.size());
    if (item.subMenu) w += 2;
    inner = std::max(inner, w);
  }
  // Two border columns and one blank on each side: a 4-column name with the hint "F3" gives 4 + 2
  // + 2 = 8, so the box is 12 wide.
  int w = inner + 4, h = static_cast<int>(menu.items.size()) + 2;
  Rect r(at, Point{at.x + w, at.y + h});
  // The larger of two negative shifts wins, so the left edge stays inside: with limits 0 to 80, a
  // box from 74 to 86 moves by max(-6, -74) = -6.
  if (r.b.x > limits.b.x) r.move(std::max(limits.b.x - r.b.x, limits.a.x - r.a.x), 0);
  if (r.b.y > limits.b.y) r.move(0, std::max(limits.b.y - r.b.y, limits.a.y - r.a.y));
  return r;
}

int MenuBox::itemAt(Point global) const {
  Point p = makeLocal(global);
  if (p.x < 1 || p.x >= size_.x - 1 || p.y < 1 || p.y > static_cast<int>(menu_.items.size())) return -1;
  int i = p.y - 1;
  return menu_.items[static_cast<std::size_t>(i)].isSeparator() ? -1 : i;
}

void MenuBox::moveCurrent(int step) {
  int n = static_cast<int>(menu_.items.size());
  if (n == 0) return;
  // Without a current entry the walk starts just outside the list, so step 1 tries entry 0 first
  // and step -1 tries n - 1.
  int i = current < 0 ? (step > 0 ? -1 : n) : current;
  for (int k = 0; k < n; ++k) {
    // The second modulo lifts a negative remainder: from 0 with step -1 and n = 5, -1 becomes 4.
    i = ((i + step) % n + n) % n;
    if (!menu_.items[static_cast<std::size_t>(i)].isSeparator()) {
      current = i;
      drawView();
      return;
    }
  }
}

void MenuBox::draw() {
  int w = size_.x;
  std::uint8_t cNormal = mapColor(1);
  std::uint16_t normal = getColor(0x0301), disabled = getColor(0x0202);
  std::uint16_t selected = getColor(0x0604), selectedDisabled = getColor(0x0505);

  DrawBuffer b(w);
  b.moveChar(0, ' ', cNormal, w);
  b.moveChar(0, 0xDA, cNormal, 1);
  b.moveChar(1, 0xC4, cNormal, w - 2);
  b.moveChar(w - 1, 0xBF, cNormal, 1);
  writeLine(0, 0, w, 1, b);
  int y = 1;
  for (std::size_t i = 0; i < menu_.items.size(); ++i, ++y) {
    const MenuItem& item = menu_.items[i];
    DrawBuffer line(w);
    if (item.isSeparator()) {
      line.moveChar(0, 0xC3, cNormal, 1);
      line.moveChar(1, 0xC4, cNormal, w - 2);
      line.moveChar(w - 1, 0xB4, cNormal, 1);
    } else {
      bool on = item.enabled();
      bool sel = static_cast<int>(i) == current;
      std::uint16_t colors = sel ? (on ? selected : selectedDisabled) : (on ? normal : disabled);
      // The low byte colours the text and the high byte the hot letter; copying low to high
      // removes the highlight from a disabled entry.
      if (!on) colors = static_cast<std::uint16_t>((colors & 0xFF) | ((colors & 0xFF) << 8));
      line.moveChar(0, 0xB3, cNormal, 1);
      line.moveChar(1, ' ', static_cast<std::uint8_t>(colors & 0xFF), w - 2);
      line.moveChar(w - 1, 0xB3, cNormal, 1);
      line.moveCStr(2, item.name, colors);
      if (item.subMenu) {
        line.moveChar(w - 3, 0x10, static_cast<std::uint8_t>(colors & 0xFF), 1);
      } else if (!item.keyHint.empty()) {
        line.moveStr(w - 2 - static_cast<int>(item.keyHint.size()), item.keyHint, static_cast<std::uint8_t>(colors & 0xFF));
      }
    }
    writeLine(0, y, w, 1, line);
  }
  b.moveChar(0, 0xC0, cNormal, 1);
  b.moveChar(1, 0xC4, cNormal, w - 2);
  b.moveChar(w - 1, 0xD9, cNormal, 1);
  writeLine(0, size_.y - 1, w, 1, b);
}

}  // namespace textui
