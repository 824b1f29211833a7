/*
 * Runs a group of marked items, where the subclass decides how a mark is kept in value. Items fill
 * a column from top to bottom before the next one starts, so drawing and hit testing both divide
 * an index by the view's height. A key or click is turned into an item, then moveSel moves the
 * focus there and, for a click, Space or hot letter, press changes value.
 */
#include "textui/cluster.h"

#include <algorithm>
#include <cstring>

#include "textui/group.h"

namespace textui {

namespace {
// Normal, focused item, hot letter, hot letter focused, disabled: the dialog's
// entries 16-18 and 31.
constexpr char kClusterPalette[] = "\x10\x11\x12\x12\x1F";
}  // namespace

Cluster::Cluster(const Rect& bounds, std::vector<std::string> items) : View(bounds), items_(std::move(items)) {
  // The pre- and post-process options let the cluster see keys while another control has the
  // focus, which its hot letters need.
  options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
  setCursor(2, 0);
  showCursor();
}

Palette Cluster::getPalette() const { return Palette(kClusterPalette, 5); }

void Cluster::getData(void* record) const { std::memcpy(record, &value, sizeof value); }

void Cluster::setData(const void* record) {
  std::memcpy(&value, record, sizeof value);
  drawView();
}

void Cluster::setState(std::uint16_t flags, bool enable) {
  View::setState(flags, enable);
  if ((flags & sfSelected) != 0) drawView();
}

// Takes an item's index, not a column number. With height 2 and text widths 3, 7 and 4, item 2
// starts at 7 + 6 = 13: five cells for the box and one for the gap.
int Cluster::column(int index) const {
  if (size_.y <= 0) return 0;
  // Each column is as wide as its longest item plus the box and a gap.
  int x = 0;
  for (int c = 0; c < index / size_.y; ++c) {
    int width = 0;
    for (int i = c * size_.y; i < (c + 1) * size_.y && i < itemCount(); ++i) width = std::max(width, cstrLen(item(i)));
    x += width + 6;
  }
  return x;
}

int Cluster::findItem(Point p) const {
  if (size_.y <= 0) return -1;
  for (int i = 0; i < itemCount(); ++i) {
    int x = column(i);
    // An item without a right neighbour can be clicked up to the view's edge.
    int next = i + size_.y < itemCount() ? column(i + size_.y) : size_.x;
    if (p.y == row(i) && p.x >= x && p.x < std::max(next, x + cstrLen(item(i)) + 5)) return i;
  }
  return -1;
}

void Cluster::draw() { drawItems(); }

void Cluster::drawBox(std::string_view icon, std::uint8_t marker) {
  // The low byte picks the colour of the text and the high byte that of the hot letter.
  std::uint16_t normal = getColor(0x0301);
  std::uint16_t focused = getColor(0x0402);
  std::uint16_t disabled = getColor(0x0505);
  for (int y = 0; y < size_.y; ++y) {
    DrawBuffer b(size_.x);
    b.moveChar(0, ' ', static_cast<std::uint8_t>(normal & 0xFF), size_.x);
    // Steps by the height, which visits the items of this row from column to column.
    for (int i = y; i < itemCount(); i += size_.y) {
      int x = column(i);
      std::uint16_t c = getState(sfDisabled) ? disabled
                        : (i == sel_ && getState(sfFocused)) ? focused
                                                              : normal;
      b.moveStr(x, icon, static_cast<std::uint8_t>(c & 0xFF));
      if (mark(i)) b.putChar(x + 2, marker);
      b.moveCStr(x + 5, item(i), c);
    }
    writeLine(0, y, size_.x, 1, b);
  }
  setCursor(column(sel_) + 2, row(sel_));
}

// An index out of range is ignored. movedTo runs before the redraw, because for radio buttons it
// changes value.
void Cluster::moveSel(int item) {
  if (item < 0 || item >= itemCount()) return;
  sel_ = item;
  movedTo(item);
  drawView();
}

void Cluster::handleEvent(Event& event) {
  View::handleEvent(event);
  if (event.what == evMouseDown) {
    if (getState(sfDisabled)) return;
    int i = findItem(makeLocal(event.mouse.where));
    if (i >= 0) {
      moveSel(i);
      press(i);
      // press changes value without drawing, so the redraw in moveSel came too early to show it.
      drawView();
    }
    clearEvent(event);
    return;
  }
  // An empty cluster stops here; otherwise Space would press item 0.
  if (event.what != evKeyDown || getState(sfDisabled) || itemCount() == 0) return;
  // Arrows and Space count only in the focused phase, so they are not taken from another control.
  if (getState(sfFocused) && owner_ != nullptr && owner_->phase() == Group::Phase::focused) {
    int h = std::max(1, size_.y);
    switch (event.key.keyCode) {
      case kbUp: moveSel(sel_ > 0 ? sel_ - 1 : itemCount() - 1); clearEvent(event); return;
      case kbDown: moveSel(sel_ + 1 < itemCount() ? sel_ + 1 : 0); clearEvent(event); return;
      case kbRight:
        // Right and Left do not wrap: with height 3 and 5 items, item 1 goes to 4, but item 2
        // stays.
        if (sel_ + h < itemCount()) moveSel(sel_ + h);
        clearEvent(event);
        return;
      case kbLeft:
        if (sel_ - h >= 0) moveSel(sel_ - h);
        clearEvent(event);
        return;
      default: break;
    }
    if (event.key.charCode == ' ') {
      press(sel_);
      drawView();
      clearEvent(event);
      return;
    }
  }
  for (int i = 0; i < itemCount(); ++i) {
    char hot = hotKeyOf(item(i));
    if (hot == 0) continue;
    bool byAlt = event.key.keyCode == altKeyOf(hot);
    // Without the focus, a plain letter counts only in the post-process phase, after the focused
    // control had its chance.
    bool byLetter = (getState(sfFocused) || (owner_ != nullptr && owner_->phase() == Group::Phase::postProcess)) &&
                    event.key.charCode != 0 && (event.key.modifiers & kbAltMask) == 0 &&
                    hotKeyUpper(static_cast<char>(event.key.charCode)) == hot;
    if (byAlt || byLetter) {
      // When the focus cannot be taken nothing is marked, but the key is still used up.
      if (focus()) {
        moveSel(i);
        press(i);
        drawView();
      }
      clearEvent(event);
      return;
    }
  }
}

void CheckBoxes::press(int item) {
  // Flips one bit: value 5 with item 2 becomes 1. Items from 16 on have no bit and are ignored.
  if (item >= 0 && item < 16) value = static_cast<std::uint16_t>(value ^ (1u << item));
}

void RadioButtons::press(int item) { value = static_cast<std::uint16_t>(item); }

void RadioButtons::setData(const void* record) {
  Cluster::setData(record);
  // The focus starts on the chosen button.
  if (value < itemCount()) moveSel(value);
}

}  // namespace textui
