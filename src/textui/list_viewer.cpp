/*
 * Shows a range of numbered items in columns, filled from top to bottom, and keeps the focused one
 * in view. Moving keys, the mouse and the vertical scroll bar lead to focusItemNum, which clamps
 * the index and hands it to focusItem; there topItem_ and the bar's value are adjusted. A change
 * of the bar comes back as a broadcast, and both directions compare the values first so that the
 * two do not keep setting each other. ListBox supplies the texts from a vector.
 */
#include "textui/list_viewer.h"

#include <algorithm>
#include <cstring>

#include "textui/group.h"

namespace textui {

namespace {
// Normal (active), normal (inactive), focused, selected, divider: the dialog's
// entries 26-29.
constexpr char kListViewerPalette[] = "\x1A\x1A\x1B\x1C\x1D";
// The same in a plain window, whose eight entries have no list colours: its text
// colours, the selected one for the focused and marked entries. Owners with
// longer palettes (dialogs, the history drop-down) keep the list colours.
constexpr char kWindowListViewerPalette[] = "\x06\x06\x07\x07\x06";
constexpr std::uint8_t kDivider = 0xB3;  // │
}  // namespace

ListViewer::ListViewer(const Rect& bounds, int numCols, ScrollBar* hScrollBar, ScrollBar* vScrollBar)
    : View(bounds), numCols_(std::max(1, numCols)), hScrollBar_(hScrollBar), vScrollBar_(vScrollBar) {
  options |= ofSelectable | ofFirstClick;
  // The scroll bars report their changes by broadcast, so without this bit the list would not
  // follow them.
  eventMask |= evBroadcast;
  updateScrollBars();
}

Palette ListViewer::getPalette() const {
  // An owner whose own palette ends before the list colours is a plain window.
  if (owner_ != nullptr) {
    Palette own = owner_->getPalette();
    // The last list colour is entry 29 (0x1D), so a shorter owner palette cannot map it. An owner
    // with an empty palette does not count as a plain window.
    if (!own.empty() && own.size() < static_cast<std::size_t>(kListViewerPalette[4])) return Palette(kWindowListViewerPalette, 5);
  }
  return Palette(kListViewerPalette, 5);
}

void ListViewer::setScrollBars(ScrollBar* h, ScrollBar* v) {
  hScrollBar_ = h;
  vScrollBar_ = v;
  updateScrollBars();
}

void ListViewer::setNumCols(int n) {
  // At least one column must remain, since itemAt clamps to numCols_ - 1 and needs an upper bound
  // of zero or more.
  numCols_ = std::max(1, n);
  updateScrollBars();
  drawView();
}

void ListViewer::updateScrollBars() {
  int page = std::max(1, rows() * numCols_);
  if (vScrollBar_ != nullptr) {
    // A single column pages by one row less than its height, which keeps one line in sight.
    // Several columns page by the full view and step by a column: 3 columns of 10 rows give 30 and
    // 10.
    int pgStep = numCols_ == 1 ? std::max(1, rows() - 1) : page;
    int arStep = numCols_ == 1 ? 1 : rows();
    vScrollBar_->setParams(focused_, 0, std::max(0, range_ - 1), pgStep, arStep);
  }
  if (hScrollBar_ != nullptr) hScrollBar_->setParams(indent_, 0, std::max(0, colWidth()), std::max(1, colWidth() - 1), 1);
}

void ListViewer::changeBounds(const Rect& bounds) {
  View::changeBounds(bounds);
  updateScrollBars();
}

std::string ListViewer::getText(int, int) const { return {}; }

// Shrinking pulls the focus back to the last item and the top with it: with item 12 focused, a new
// range of 5 focuses item 4. An empty list keeps focus 0. This happens before updateScrollBars,
// which passes focused_ to the bar.
void ListViewer::setRange(int range) {
  range_ = std::max(0, range);
  if (focused_ >= range_) focused_ = std::max(0, range_ - 1);
  if (topItem_ > focused_) topItem_ = focused_;
  updateScrollBars();
  drawView();
}

// Takes the index as it is, so a caller with an unchecked one goes through focusItemNum.
void ListViewer::focusItem(int item) {
  focused_ = item;
  int page = std::max(1, rows() * numCols_);
  if (item < topItem_) {
    topItem_ = numCols_ == 1 ? item : item - item % std::max(1, rows());
  } else if (item >= topItem_ + page) {
    // One column scrolls just far enough: with 10 rows, item 12 gives top 3. Several columns stay
    // aligned to whole columns and put the item in the last one: with 3 columns of 10 rows, item
    // 34 gives 34 - 4 - 20 = 10, so items 10 to 39 show.
    topItem_ = numCols_ == 1 ? item - rows() + 1 : item - item % std::max(1, rows()) - (page - rows());
  }
  topItem_ = std::max(0, topItem_);
  if (vScrollBar_ != nullptr && vScrollBar_->value() != item) vScrollBar_->setValue(item);
  drawView();
}

void ListViewer::focusItemNum(int item) {
  if (range_ <= 0) return;
  focusItem(std::clamp(item, 0, range_ - 1));
}

// The broadcast carries the viewer and not the index, so the item has to be focused before this
// call for a receiver to find it through focused().
void ListViewer::selectItem(int) {
  if (owner_ != nullptr) message(owner_, evBroadcast, cmListItemSelected, this);
}

void ListViewer::setState(std::uint16_t flags, bool enable) {
  View::setState(flags, enable);
  if ((flags & (sfSelected | sfActive | sfVisible)) != 0) {
    bool show = getState(sfActive) && getState(sfVisible);
    // The bars are switched when sfActive changes, and are shown just when the list is visible as
    // well.
    for (ScrollBar* bar : {hScrollBar_, vScrollBar_})
      if (bar != nullptr && (flags & sfActive) != 0) {
        if (show) bar->show();
        else bar->hide();
      }
    drawView();
  }
}

void ListViewer::draw() {
  bool active = getState(sfSelected | sfActive);
  std::uint8_t normal = active ? mapColor(1) : mapColor(2);
  std::uint8_t focusedColor = mapColor(3), selectedColor = mapColor(4), divider = mapColor(5);
  int cw = colWidth();
  for (int y = 0; y < rows(); ++y) {
    DrawBuffer b(size_.x);
    b.moveChar(0, ' ', normal, size_.x);
    for (int c = 0; c < numCols_; ++c) {
      int item = topItem_ + c * rows() + y;
      int x = c * cw;
      std::uint8_t color = normal;
      if (item < range_) {
        if (active && item == focused_ && range_ > 0) {
          color = focusedColor;
          setCursor(x + 1, y);
        } else if (isSelected(item)) {
          // By default isSelected is true for the focused item, so an inactive list still marks
          // it, in this colour.
          color = selectedColor;
        }
      }
      b.moveChar(x, ' ', color, cw);
      if (item < range_) {
        // The first indent_ characters are cut off below, so that many more are requested to fill
        // the column.
        std::string text = getText(item, cw + indent_);
        // substr throws when its start lies past the end of the text; a text scrolled out
        // completely leaves the cell blank.
        if (static_cast<int>(text.size()) > indent_)
          b.moveStr(x + 1, std::string_view(text).substr(static_cast<std::size_t>(indent_),
                                                      static_cast<std::size_t>(std::max(0, cw - 1))),
                    color);
      }
      if (numCols_ > 1 && c < numCols_ - 1) b.moveChar(x + cw - 1, kDivider, divider, 1);
    }
    writeLine(0, y, size_.x, 1, b);
  }
}

// Clamps the point to the nearest cell. The result can still be range_ or more where the last
// column is partly filled, so callers must check it.
int ListViewer::itemAt(Point p) const {
  int cw = std::max(1, colWidth());
  int c = std::clamp(p.x / cw, 0, numCols_ - 1);
  int y = std::clamp(p.y, 0, std::max(0, rows() - 1));
  return topItem_ + c * rows() + y;
}

void ListViewer::handleEvent(Event& event) {
  View::handleEvent(event);
  if (event.what == evMouseDown) {
    if (range_ <= 0) {
      clearEvent(event);
      return;
    }
    if (event.mouse.doubleClick) {
      int item = itemAt(makeLocal(event.mouse.where));
      if (item < range_) {
        focusItemNum(item);
        selectItem(focused_);
      }
      clearEvent(event);
      return;
    }
    // The focus follows the mouse, scrolling when it leaves the list.
    Event e = event;
    // The copy e follows the mouse while event stays the original press. Beyond an edge the focus
    // moves on by one item, or by one column in a list with several, for each event received.
    do {
      Point m = makeLocal(e.mouse.where);
      int item;
      if (m.y < 0 && numCols_ == 1)
        item = focused_ - 1;
      else if (m.y >= rows() && numCols_ == 1)
        item = focused_ + 1;
      else if (m.x < 0 && numCols_ > 1)
        item = focused_ - rows();
      else if (m.x >= size_.x && numCols_ > 1)
        item = focused_ + rows();
      else
        item = itemAt(m);
      if (item >= 0 && item < range_) focusItemNum(item);
      else if (item < 0) focusItemNum(0);
    } while (mouseEvent(e, evMouseMove | evMouseAuto));
    clearEvent(event);
    return;
  }
  if (event.what == evKeyDown) {
    if (event.key.charCode == ' ' && range_ > 0) {
      selectItem(focused_);
      clearEvent(event);
      return;
    }
    int r = std::max(1, rows());
    int page = numCols_ == 1 ? r : r * numCols_;
    int item = focused_;
    switch (event.key.keyCode) {
      case kbUp: item = focused_ - 1; break;
      case kbDown: item = focused_ + 1; break;
      case kbRight:
        // Returning without clearing the event leaves the sideways arrows of a one-column list to
        // other views.
        if (numCols_ == 1) return;
        item = focused_ + r;
        break;
      case kbLeft:
        if (numCols_ == 1) return;
        item = focused_ - r;
        break;
      case kbPgDn: item = focused_ + page; break;
      case kbPgUp: item = focused_ - page; break;
      case kbHome: item = topItem_; break;
      // End stops at the last item in view: with top 20, page 10 and range 25 it is item 24.
      case kbEnd: item = std::min(range_, topItem_ + page) - 1; break;
      case kbCtrlPgDn: item = range_ - 1; break;
      case kbCtrlPgUp: item = 0; break;
      default: return;
    }
    // The index may be out of range here, as Up on item 0 gives -1; focusItemNum clamps it and
    // ignores an empty list.
    focusItemNum(item);
    clearEvent(event);
    return;
  }
  if (event.what == evBroadcast) {
    if ((options & ofSelectable) == 0) return;
    if (event.message.command == cmScrollBarClicked &&
        (event.message.infoPtr == hScrollBar_ || event.message.infoPtr == vScrollBar_)) {
      focus();
    } else if (event.message.command == cmScrollBarChanged) {
      if (vScrollBar_ != nullptr && event.message.infoPtr == vScrollBar_) {
        if (vScrollBar_->value() != focused_) focusItemNum(vScrollBar_->value());
      } else if (hScrollBar_ != nullptr && event.message.infoPtr == hScrollBar_) {
        indent_ = hScrollBar_->value();
        drawView();
      }
    }
  }
}

ListBox::ListBox(const Rect& bounds, int numCols, ScrollBar* vScrollBar)
    : ListViewer(bounds, numCols, nullptr, vScrollBar) {}

// The texts are stored before setRange, because drawing asks getText for the items of the new
// range.
void ListBox::newList(std::vector<std::string> items) {
  items_ = std::move(items);
  focused_ = 0;
  topItem_ = 0;
  setRange(static_cast<int>(items_.size()));
  if (range_ > 0) focusItem(0);
  drawView();
}

std::string ListBox::getText(int item, int maxLen) const {
  if (item < 0 || item >= static_cast<int>(items_.size())) return {};
  const std::string& s = items_[static_cast<std::size_t>(item)];
  return s.substr(0, static_cast<std::size_t>(std::max(0, maxLen)));
}

// The record is read before it is written: its items pointer says where the list is to be copied,
// so the caller must set it, or null to receive just the focused index.
void ListBox::getData(void* record) const {
  Data d;
  std::memcpy(&d, record, sizeof d);
  if (d.items != nullptr) *d.items = items_;
  d.focused = focused_;
  std::memcpy(record, &d, sizeof d);
}

void ListBox::setData(const void* record) {
  Data d;
  std::memcpy(&d, record, sizeof d);
  // A null pointer empties the list. The focus is set afterwards, since newList resets it to 0.
  newList(d.items != nullptr ? *d.items : std::vector<std::string>{});
  focusItemNum(d.focused);
}

}  // namespace textui
