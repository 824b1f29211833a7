/*
 * Edits a single line of text that may be longer than the view and scrolls sideways under it.
 * Three positions work together: the cursor, the first visible character and a selection
 * [selStart_, selEnd_) that is empty when both ends are equal. Column 0 and the last column are
 * kept for the scroll arrows, so size_.x - 2 characters are visible. Editing keys change the text
 * first, then the scroll position is adjusted to the cursor, and drawing comes last.
 */
#include "textui/input_line.h"

#include <algorithm>
#include <cstring>

namespace textui {

namespace {
// Passive, active, selected text, arrows: the dialog's entries 19-21.
constexpr char kInputLinePalette[] = "\x13\x13\x14\x15";
constexpr std::uint8_t kLeftArrow = 0x11, kRightArrow = 0x10;  // ◄ ►
// One mode for all input lines; Ins in any of them switches it for the others.
bool overwrite = false;
}  // namespace

bool InputLine::overwriteMode() { return overwrite; }
void InputLine::setOverwriteMode(bool value) { overwrite = value; }

// The limit of 255 lets the length fit into the single byte that getData writes.
InputLine::InputLine(const Rect& bounds, std::size_t maxLength) : View(bounds), maxLen_(std::min<std::size_t>(maxLength, 255)) {
  state_ |= sfCursorVis | sfCursorIns;
  options |= ofSelectable | ofFirstClick;
}

Palette InputLine::getPalette() const { return Palette(kInputLinePalette, 4); }

void InputLine::setText(std::string_view text) {
  data_.assign(text.substr(0, maxLen_));
  curPos_ = static_cast<int>(data_.size());
  // Scrolls so that the end is visible: in a view 12 wide, 25 characters start at 15, and a text
  // of up to 10 starts at 0.
  firstPos_ = std::max(0, curPos_ - (size_.x - 2));
  selStart_ = selEnd_ = 0;
  if (getState(sfSelected)) focusSelection(true);
  drawView();
}

void InputLine::selectAll(bool enable) {
  selStart_ = 0;
  selEnd_ = enable ? static_cast<int>(data_.size()) : 0;
  curPos_ = selEnd_;
  firstPos_ = std::max(0, curPos_ - (size_.x - 2));
  drawView();
}

void InputLine::focusSelection(bool enable) {
  if (selectWhenFocused || !enable) {
    selectAll(enable);
    return;
  }
  selStart_ = selEnd_ = 0;
  curPos_ = static_cast<int>(data_.size());
  firstPos_ = std::max(0, curPos_ - (size_.x - 2));
  drawView();
}

void InputLine::getData(void* record) const {
  auto* p = static_cast<unsigned char*>(record);
  // The record is one length byte followed by maxLen_ bytes of text padded with zeros, so the
  // buffer must hold maxLen_ + 1 bytes whatever the text's length.
  std::memset(p, 0, maxLen_ + 1);
  p[0] = static_cast<unsigned char>(data_.size());
  std::memcpy(p + 1, data_.data(), data_.size());
}

void InputLine::setData(const void* record) {
  const auto* p = static_cast<const unsigned char*>(record);
  // A length byte above the limit is cut to it.
  std::size_t n = std::min<std::size_t>(p[0], maxLen_);
  data_.assign(reinterpret_cast<const char*>(p + 1), n);
  focusSelection(true);
}

void InputLine::setState(std::uint16_t flags, bool enable) {
  View::setState(flags, enable);
  // A selected line also reacts when its window becomes active or passive, so the highlight
  // appears and vanishes with the window.
  if ((flags & sfSelected) != 0 || ((flags & sfActive) != 0 && getState(sfSelected))) focusSelection(enable);
}

bool InputLine::canScroll(int delta) const {
  if (delta < 0) return firstPos_ > 0;
  // In a view 12 wide, 10 characters fit exactly (10 + 2 is not above 12), while 11 allow
  // scrolling to the right.
  if (delta > 0) return static_cast<int>(data_.size()) - firstPos_ + 2 > size_.x;
  return false;
}

void InputLine::draw() {
  std::uint8_t color = getState(sfFocused) ? mapColor(2) : mapColor(1);
  DrawBuffer b(size_.x);
  b.moveChar(0, ' ', color, size_.x);
  std::string shown = secret ? std::string(data_.size(), '*') : data_;
  // substr throws when the start lies beyond the end, so a scroll position past the text draws
  // nothing.
  if (firstPos_ < static_cast<int>(shown.size()))
    b.moveStr(1, std::string_view(shown).substr(static_cast<std::size_t>(firstPos_),
                                                static_cast<std::size_t>(std::max(0, size_.x - 2))),
              color);
  if (canScroll(1)) b.moveChar(size_.x - 1, kRightArrow, mapColor(4), 1);
  if (getState(sfSelected)) {
    if (canScroll(-1)) b.moveChar(0, kLeftArrow, mapColor(4), 1);
    // The selection is clipped to the visible part; the loop adds 1 for the arrow column.
    int l = std::max(0, selStart_ - firstPos_), r = std::min(size_.x - 2, selEnd_ - firstPos_);
    for (int i = l; i < r; ++i) b.putAttribute(i + 1, mapColor(3));
  }
  writeLine(0, 0, size_.x, size_.y, b);
  setCursor(curPos_ - firstPos_ + 1, 0);
  if (overwrite) blockCursor();
  else insertCursor();
}

int InputLine::mousePos(const Event& event) const {
  Point m = makeLocal(event.mouse.where);
  // Column 1 shows the character at firstPos_, and column 0 is treated like it. With firstPos_ = 5
  // a click in column 3 gives position 7; clicks past the text give its end.
  int p = std::max(m.x, 1) + firstPos_ - 1;
  return std::clamp(p, 0, static_cast<int>(data_.size()));
}

void InputLine::deleteSelect() {
  if (selStart_ < selEnd_) {
    data_.erase(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selEnd_ - selStart_));
    // The cursor goes to where the removed text began, since its old position may no longer exist.
    curPos_ = selStart_;
  }
  selStart_ = selEnd_ = 0;
}

// The anchor stays fixed while the cursor moves to either side of it, and the ends are stored in
// ascending order.
void InputLine::adjustSelectBlock(int anchor) {
  if (curPos_ < anchor) {
    selStart_ = curPos_;
    selEnd_ = anchor;
  } else {
    selStart_ = anchor;
    selEnd_ = curPos_;
  }
}

// Skips spaces first and then the word before them: in "ab cd" from position 5 the result is 3,
// and from 3 it is 0.
int InputLine::wordLeft(int from) const {
  int p = from;
  while (p > 0 && data_[static_cast<std::size_t>(p - 1)] == ' ') --p;
  while (p > 0 && data_[static_cast<std::size_t>(p - 1)] != ' ') --p;
  return p;
}

// Stops at the start of the next word: in "ab cd" position 0 leads to 3.
int InputLine::wordRight(int from) const {
  int n = static_cast<int>(data_.size());
  int p = from;
  while (p < n && data_[static_cast<std::size_t>(p)] != ' ') ++p;
  while (p < n && data_[static_cast<std::size_t>(p)] == ' ') ++p;
  return p;
}

void InputLine::insertChar(char ch) {
  // Removing the selection first makes room, so typing over a selection works even in a full line.
  if (selStart_ < selEnd_) deleteSelect();
  // At the end of the text there is nothing to overwrite, so the character is inserted; a full
  // line ignores it.
  if (overwrite && curPos_ < static_cast<int>(data_.size())) {
    data_[static_cast<std::size_t>(curPos_)] = ch;
    ++curPos_;
  } else if (data_.size() < maxLen_) {
    data_.insert(static_cast<std::size_t>(curPos_), 1, ch);
    ++curPos_;
  }
}

void InputLine::handleEvent(Event& event) {
  View::handleEvent(event);
  if (!getState(sfSelected)) return;
  if (event.what == evMouseDown) {
    Point m = makeLocal(event.mouse.where);
    if (m.x == 0 && canScroll(-1)) {
      // Held arrows scroll.
      Event e = event;
      do {
        // Scrolling pauses while the mouse is off the arrow and resumes when it returns, until the
        // loop ends.
        if (makeLocal(e.mouse.where).x == 0 && canScroll(-1)) --firstPos_;
        drawView();
      } while (mouseEvent(e, evMouseAuto));
    } else if (m.x == size_.x - 1 && canScroll(1)) {
      Event e = event;
      do {
        if (makeLocal(e.mouse.where).x == size_.x - 1 && canScroll(1)) ++firstPos_;
        drawView();
      } while (mouseEvent(e, evMouseAuto));
    } else if (event.mouse.doubleClick) {
      selectAll(true);
    } else {
      int anchor = mousePos(event);
      curPos_ = anchor;
      selStart_ = selEnd_ = 0;
      Event e = event;
      while (mouseEvent(e, evMouseMove | evMouseAuto)) {
        Point p = makeLocal(e.mouse.where);
        // Dragging past an edge scrolls one character per event. This comes before mousePos, which
        // depends on firstPos_, so the selection grows along with the scrolling.
        if (p.x <= 0 && canScroll(-1)) --firstPos_;
        else if (p.x >= size_.x - 1 && canScroll(1)) ++firstPos_;
        curPos_ = mousePos(e);
        adjustSelectBlock(anchor);
        drawView();
      }
    }
    drawView();
    clearEvent(event);
    return;
  }
  if (event.what != evKeyDown) return;

  bool shift = (event.key.modifiers & kbShiftMask) != 0;
  // The anchor is the end of the selection away from the cursor. With 2 to 5 selected and the
  // cursor at 2 it is 5, so Shift+Right leaves 3 to 5. It must be taken before the cursor moves.
  int anchor = selStart_ < selEnd_ ? (curPos_ == selStart_ ? selEnd_ : selStart_) : curPos_;
  int n = static_cast<int>(data_.size());
  bool moved = true;
  switch (event.key.keyCode) {
    case kbLeft: curPos_ = std::max(0, curPos_ - 1); break;
    case kbRight: curPos_ = std::min(n, curPos_ + 1); break;
    case kbHome: curPos_ = 0; break;
    case kbEnd: curPos_ = n; break;
    case kbCtrlLeft: curPos_ = wordLeft(curPos_); break;
    case kbCtrlRight: curPos_ = wordRight(curPos_); break;
    default: moved = false; break;
  }
  if (moved) {
    if (shift) adjustSelectBlock(anchor);
    else selStart_ = selEnd_ = 0;
  } else {
    switch (event.key.keyCode) {
      case kbBack:
        if (selStart_ < selEnd_) {
          deleteSelect();
        } else if (curPos_ > 0) {
          data_.erase(static_cast<std::size_t>(curPos_ - 1), 1);
          --curPos_;
        }
        break;
      case kbDel:
        if (selStart_ < selEnd_) {
          deleteSelect();
        } else if (curPos_ < n) {
          data_.erase(static_cast<std::size_t>(curPos_), 1);
        }
        break;
      case kbCtrlY:
        data_.clear();
        curPos_ = 0;
        selStart_ = selEnd_ = 0;
        break;
      case kbIns:
        overwrite = !overwrite;
        break;
      default:
        if (event.key.charCode != 0 && acceptChar(event.key.charCode) &&
            (event.key.modifiers & (kbAltMask | kbCtrlMask)) == 0) {
          insertChar(static_cast<char>(event.key.charCode));
        } else {
          // Returning before clearEvent leaves the key for other views, such as a History waiting
          // for Down.
          return;  // not ours (Enter, Tab, Esc, hot keys ...)
        }
        break;
    }
  }
  // Keep the cursor inside the window.
  if (firstPos_ > curPos_) firstPos_ = curPos_;
  // The smallest scroll position that keeps the cursor in view: with width 12 and the cursor at 15
  // it is 5, which puts the cursor in column 11, the last one. For short texts it is negative and
  // has no effect.
  int last = curPos_ - size_.x + 2;
  if (firstPos_ < last) firstPos_ = last;
  firstPos_ = std::max(0, firstPos_);
  drawView();
  clearEvent(event);
}

}  // namespace textui
