/*
 * Keeps editable text in a gap buffer and shows it with a cursor, a selection and scroll bars.
 * Positions are offsets into the text without the gap, which at() translates. Edits go through
 * replaceRange, which changes the bytes and the undo record; its callers then set cursor, anchor
 * and selection, call trackCursor to scroll, and update to refresh bars, indicator and view. Lines
 * are not indexed: line and column questions are answered by scanning the text.
 */
#include "textui/editor.h"

#include <algorithm>
#include <cstring>

#include "textui/dialog.h"
#include "textui/frame.h"
#include "textui/group.h"
#include "textui/input_line.h"

namespace textui {

namespace {
// Normal text, selected text: a window's text colours, or in a dialog the list
// colours (its own text colours do not tell a selection apart).
constexpr char kEditorPalette[] = "\x06\x07";
constexpr char kDialogEditorPalette[] = "\x1A\x1B";
// Indicator: the frame's passive and active colours.
constexpr char kIndicatorPalette[] = "\x02\x03";
// Everything from 0x80 up counts as a letter, so umlauts do not split a word.
bool isWordChar(char c) {
  auto u = static_cast<unsigned char>(c);
  return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || u >= 0x80;
}
}  // namespace

Indicator::Indicator(const Rect& bounds) : View(bounds) { growMode = gfGrowLoY | gfGrowHiY; }

Palette Indicator::getPalette() const { return Palette(kIndicatorPalette, 2); }

void Indicator::setValue(Point location, bool isModified) {
  if (location == location_ && isModified == modified_) return;
  location_ = location;
  modified_ = isModified;
  drawView();
}

void Indicator::draw() {
  bool dragging = owner_ != nullptr && owner_->getState(sfDragging);
  std::uint8_t color = dragging ? mapColor(1) : mapColor(2);
  std::uint8_t frameChar = dragging ? Frame::kSingle[1] : Frame::kDouble[1];
  DrawBuffer b(size_.x);
  b.moveChar(0, frameChar, color, size_.x);
  if (modified_) b.putChar(0, 0x0F);  // ☼
  std::string s = " " + std::to_string(location_.y + 1) + ":" + std::to_string(location_.x + 1) + " ";
  // Keeps the colon in column 8: " 12:5 " has it at index 3 and starts at 5. Longer line numbers
  // shift right instead, since column 0 belongs to the modified mark.
  int x = 8 - static_cast<int>(s.find(':'));
  b.moveStr(std::max(1, x), s, color);
  writeLine(0, 0, size_.x, 1, b);
}

Editor::Editor(const Rect& bounds, ScrollBar* hScrollBar, ScrollBar* vScrollBar, Indicator* indicator,
               std::uint32_t bufSize)
    : View(bounds), buf_(bufSize), bufSize_(bufSize), gapLen_(bufSize), hScrollBar_(hScrollBar),
      vScrollBar_(vScrollBar), indicator_(indicator) {
  growMode = gfGrowHiX | gfGrowHiY;
  options |= ofSelectable;
  eventMask = evMouseDown | evKeyDown | evCommand | evBroadcast;
  state_ |= sfCursorVis;
  update();
}

Palette Editor::getPalette() const {
  // Without an owner the cast gives null, and the window colours apply.
  if (dynamic_cast<const Dialog*>(owner_) != nullptr) return Palette(kDialogEditorPalette, 2);
  return Palette(kEditorPalette, 2);
}

bool Editor::overwrite() const { return InputLine::overwriteMode(); }

std::string& Editor::clipboard() {
  static std::string text;
  return text;
}

// Moves the gap to text offset p, which must not exceed bufLen_. Only the bytes between the old
// and the new place are copied, and memmove is needed because the two ranges can overlap.
void Editor::moveGap(std::uint32_t p) {
  if (p < gap_) {
    std::memmove(&buf_[p + gapLen_], &buf_[p], gap_ - p);
  } else if (p > gap_) {
    std::memmove(&buf_[gap_], &buf_[gap_ + gapLen_], p - gap_);
  }
  gap_ = p;
}

bool Editor::setText(std::string_view text) {
  if (text.size() > bufSize_) return false;
  std::memcpy(buf_.data(), text.data(), text.size());
  bufLen_ = static_cast<std::uint32_t>(text.size());
  // The gap goes to the end: the whole text is the first part.
  gap_ = bufLen_;
  gapLen_ = bufSize_ - bufLen_;
  cursor_ = selStart_ = selEnd_ = anchor_ = 0;
  delta_ = {0, 0};
  // The old record's offsets mean nothing in the new text.
  undo_ = Undo{};
  modified = false;
  update();
  return true;
}

std::string_view Editor::part1() const { return std::string_view(buf_.data(), gap_); }
std::string_view Editor::part2() const {
  return std::string_view(buf_.data() + gap_ + gapLen_, bufLen_ - gap_);
}

std::string Editor::text() const {
  std::string s(part1());
  s += part2();
  return s;
}

std::string Editor::selectedText() const {
  std::string s;
  for (std::uint32_t p = selStart_; p < selEnd_; ++p) s += at(p);
  return s;
}

// Replaces [from, to) and leaves cursor and selection to the caller. The size is checked before
// anything changes, in 64 bits so that the sum cannot wrap.
bool Editor::replaceRange(std::uint32_t from, std::uint32_t to, std::string_view text, bool keepUndo) {
  if (to < from) std::swap(from, to);
  to = std::min(to, bufLen_);
  std::uint32_t removed = to - from;
  if (static_cast<std::uint64_t>(bufLen_) - removed + text.size() > bufSize_) return false;
  std::string deleted;
  for (std::uint32_t p = from; p < to; ++p) deleted += at(p);
  // With the gap at the end of the range, the removed text lies right before it. Replacing 3 to 5
  // of ten characters by "xyz" moves the gap to 5, widens it back to 3, then fills it up to 6;
  // bufLen_ becomes 11.
  moveGap(to);
  // Remove [from, to) by widening the gap, then fill its start with the text.
  gap_ = from;
  gapLen_ += removed;
  if (!text.empty()) std::memcpy(&buf_[gap_], text.data(), text.size());
  gap_ += static_cast<std::uint32_t>(text.size());
  gapLen_ -= static_cast<std::uint32_t>(text.size());
  bufLen_ = bufLen_ - removed + static_cast<std::uint32_t>(text.size());
  if (keepUndo) {
    // Typing and deleting at the end of the last change extend it.
    if (undo_.valid && removed == 0 && from == undo_.pos + undo_.insertedLen) {
      // Text typed at 5 and then at 6 is one change: pos 5, insertedLen 2.
      undo_.insertedLen += static_cast<std::uint32_t>(text.size());
    } else if (undo_.valid && text.empty() && to == undo_.pos && undo_.insertedLen == 0) {
      undo_.pos = from;
      // Backward deletion: the newly removed text stood before the text already recorded.
      undo_.deleted.insert(0, deleted);
    } else if (undo_.valid && text.empty() && from == undo_.pos && undo_.insertedLen == 0) {
      // Forward deletion keeps its position while the following text moves up, so the new part is
      // appended.
      undo_.deleted += deleted;
    } else {
      undo_ = Undo{true, from, static_cast<std::uint32_t>(text.size()), std::move(deleted)};
    }
  }
  modified = true;
  return true;
}

bool Editor::insertText(std::string_view text, bool selectText) {
  std::uint32_t from = selStart_ < selEnd_ ? selStart_ : cursor_;
  std::uint32_t to = selStart_ < selEnd_ ? selEnd_ : cursor_;
  if (!replaceRange(from, to, text, true)) {
    editorDialog(EditorDialog::outOfMemory, nullptr);
    return false;
  }
  std::uint32_t end = from + static_cast<std::uint32_t>(text.size());
  // Either way the anchor is set too, so extending the selection later starts from the right end.
  if (selectText) {
    setSelect(from, end);
  } else {
    cursor_ = anchor_ = end;
    selStart_ = selEnd_ = end;
  }
  trackCursor();
  update();
  return true;
}

void Editor::deleteSelect() {
  if (selStart_ >= selEnd_) return;
  replaceRange(selStart_, selEnd_, {}, true);
  // selStart_ is still valid, since the removal began there.
  cursor_ = anchor_ = selStart_;
  selEnd_ = selStart_;
  trackCursor();
  update();
}

bool Editor::undo() {
  if (!undo_.valid) return false;
  // The record is taken out first, so a second undo returns false. With pos 5, insertedLen 3 and
  // deleted "xy", the range 5 to 8 becomes "xy" and the cursor lands on 7.
  Undo u = std::move(undo_);
  undo_ = Undo{};
  if (!replaceRange(u.pos, u.pos + u.insertedLen, u.deleted, false)) return false;
  cursor_ = anchor_ = u.pos + static_cast<std::uint32_t>(u.deleted.size());
  selStart_ = selEnd_ = cursor_;
  trackCursor();
  update();
  return true;
}

void Editor::copy() {
  if (selStart_ < selEnd_) clipboard() = selectedText();
}

void Editor::cut() {
  if (selStart_ >= selEnd_) return;
  // Must come first, as deleteSelect collapses the selection.
  copy();
  deleteSelect();
}

bool Editor::paste() { return !clipboard().empty() && insertText(clipboard(), true); }

void Editor::setSelect(std::uint32_t from, std::uint32_t to, bool cursorAtStart) {
  from = std::min(from, bufLen_);
  to = std::min(to, bufLen_);
  if (to < from) std::swap(from, to);
  selStart_ = from;
  selEnd_ = to;
  cursor_ = cursorAtStart ? from : to;
  // The anchor is the end opposite the cursor; setCursorTo extends the selection from it.
  anchor_ = cursorAtStart ? to : from;
  trackCursor();
  update();
}

std::uint32_t Editor::lineStart(std::uint32_t p) const {
  while (p > 0 && at(p - 1) != '\n' && at(p - 1) != '\r') --p;
  return p;
}

std::uint32_t Editor::lineEnd(std::uint32_t p) const {
  while (p < bufLen_ && !isLineEnd(p)) ++p;
  return p;
}

// Steps over a CR LF pair as one character, so that the cursor does not stop between the two. A
// lone CR or LF is one step, and the end of the text maps to itself.
std::uint32_t Editor::nextChar(std::uint32_t p) const {
  if (p >= bufLen_) return bufLen_;
  if (at(p) == '\r' && p + 1 < bufLen_ && at(p + 1) == '\n') return p + 2;
  return p + 1;
}

std::uint32_t Editor::prevChar(std::uint32_t p) const {
  if (p == 0) return 0;
  if (p >= 2 && at(p - 1) == '\n' && at(p - 2) == '\r') return p - 2;
  return p - 1;
}

std::uint32_t Editor::nextLine(std::uint32_t p) const { return nextChar(lineEnd(p)); }

// On the first line this yields 0, because prevChar(0) is 0.
std::uint32_t Editor::prevLine(std::uint32_t p) const { return lineStart(prevChar(lineStart(p))); }

// Leaves the current word, then skips blanks, punctuation and line ends up to the next word or the
// end of the text.
std::uint32_t Editor::nextWord(std::uint32_t p) const {
  while (p < bufLen_ && isWordChar(at(p))) p = nextChar(p);
  while (p < bufLen_ && !isWordChar(at(p))) p = nextChar(p);
  return p;
}

std::uint32_t Editor::prevWord(std::uint32_t p) const {
  while (p > 0 && !isWordChar(at(prevChar(p)))) p = prevChar(p);
  while (p > 0 && isWordChar(at(prevChar(p)))) p = prevChar(p);
  return p;
}

// Gives the display column of to, counted from from, which must be a line start for the tab stops
// to be right. A tab at column 3 leads to 8, one at column 8 to 16.
int Editor::charPos(std::uint32_t from, std::uint32_t to) const {
  int col = 0;
  for (std::uint32_t p = from; p < to && p < bufLen_; ++p) col = at(p) == '\t' ? (col / kTabWidth + 1) * kTabWidth : col + 1;
  return col;
}

// The inverse of charPos. A column inside a tab gives the tab itself: in "a", tab, "b", column 5
// returns offset 1. A line that is too short gives its end.
std::uint32_t Editor::charPtr(std::uint32_t p, int column) const {
  int col = 0;
  while (p < bufLen_ && !isLineEnd(p)) {
    int next = at(p) == '\t' ? (col / kTabWidth + 1) * kTabWidth : col + 1;
    if (next > column) break;
    col = next;
    ++p;
  }
  return p;
}

std::uint32_t Editor::lineMove(std::uint32_t p, int count) const {
  // The display column is kept, not the character offset, so tabs do not shift the cursor
  // sideways.
  int col = charPos(lineStart(p), p);
  std::uint32_t q = lineStart(p);
  for (; count > 0; --count) {
    std::uint32_t n = nextLine(q);
    // Stops on the last line. After a final line end there is still an empty line to enter: in
    // "ab" CR LF, the move from 0 reaches offset 4, because lineEnd is 2.
    if (n == q || (n >= bufLen_ && lineEnd(q) >= bufLen_)) break;
    q = n;
  }
  for (; count < 0; ++count) {
    if (q == 0) break;
    q = prevLine(q);
  }
  return charPtr(q, col);
}

// A line number past the end of the text gives bufLen_.
std::uint32_t Editor::lineStartOf(int line) const {
  std::uint32_t p = 0;
  for (int i = 0; i < line && p < bufLen_; ++i) {
    std::uint32_t n = nextLine(p);
    if (n == p) break;
    p = n;
  }
  return p;
}

int Editor::lineCount() const {
  int n = 1;
  // Stepping with nextChar counts a CR LF pair once; an empty text has one line.
  for (std::uint32_t p = 0; p < bufLen_; p = nextChar(p))
    if (isLineEnd(p)) ++n;
  return n;
}

int Editor::longestLine() const {
  int longest = 0;
  for (std::uint32_t p = 0;;) {
    std::uint32_t e = lineEnd(p);
    longest = std::max(longest, charPos(p, e));
    // Tested after measuring, so the last line counts even without a line end.
    if (e >= bufLen_) break;
    p = nextChar(e);
  }
  return longest;
}

Point Editor::cursorLocation() const {
  int line = 0;
  for (std::uint32_t p = 0; p < cursor_ && p < bufLen_; p = nextChar(p))
    if (isLineEnd(p)) ++line;
  return Point{charPos(lineStart(cursor_), cursor_), line};
}

void Editor::setCursorTo(std::uint32_t p, bool selecting) {
  p = std::min(p, bufLen_);
  if (!selecting) anchor_ = p;
  cursor_ = p;
  // Without selecting, the anchor equals the cursor and the selection becomes empty.
  selStart_ = std::min(anchor_, cursor_);
  selEnd_ = std::max(anchor_, cursor_);
  trackCursor();
  update();
}

void Editor::trackCursor(bool centre) {
  Point loc = cursorLocation();
  if (centre) {
    delta_.y = std::max(0, loc.y - size_.y / 2);
  } else {
    if (loc.y < delta_.y) delta_.y = loc.y;
    if (loc.y >= delta_.y + size_.y) delta_.y = loc.y - size_.y + 1;
  }
  if (loc.x < delta_.x) delta_.x = loc.x;
  if (loc.x >= delta_.x + size_.x) delta_.x = loc.x - size_.x + 1;
  delta_.x = std::max(0, delta_.x);
  delta_.y = std::max(0, delta_.y);
}

void Editor::update() {
  // A nested call, should setting the bars lead back here, returns at once.
  if (updating_) return;
  updating_ = true;
  Point loc = cursorLocation();
  if (vScrollBar_ != nullptr)
    vScrollBar_->setParams(delta_.y, 0, std::max(0, lineCount() - size_.y), std::max(1, size_.y - 1), 1);
  // The cursor can stand one column past the longest line: with 100 columns, width 80 and the
  // cursor at 100, trackCursor scrolls to 21, and the range must reach that far.
  if (hScrollBar_ != nullptr)
    hScrollBar_->setParams(delta_.x, 0, std::max(0, std::max(longestLine(), loc.x + 1) - size_.x),
                           std::max(1, size_.x / 2), 1);
  if (indicator_ != nullptr) indicator_->setValue(loc, modified);
  setCursor(loc.x - delta_.x, loc.y - delta_.y);
  if (overwrite()) blockCursor();
  else insertCursor();
  updating_ = false;
  drawView();
}

void Editor::changeBounds(const Rect& bounds) {
  View::changeBounds(bounds);
  trackCursor();
  update();
}

void Editor::setState(std::uint16_t flags, bool enable) {
  View::setState(flags, enable);
  // The bars and the indicator show only while the editor is active.
  if ((flags & sfActive) != 0) {
    for (ScrollBar* bar : {hScrollBar_, vScrollBar_})
      if (bar != nullptr) {
        if (enable) bar->show();
        else bar->hide();
      }
    if (indicator_ != nullptr) {
      if (enable) indicator_->show();
      else indicator_->hide();
    }
  }
}

void Editor::draw() {
  std::uint8_t normal = mapColor(1), selected = mapColor(2);
  std::uint32_t p = lineStartOf(delta_.y);
  // Needed because lineStartOf gives bufLen_ both for an empty last line and for lines beyond it.
  bool more = delta_.y < lineCount();
  for (int y = 0; y < size_.y; ++y) {
    DrawBuffer b(size_.x);
    b.moveChar(0, ' ', normal, size_.x);
    if (more) {
      int col = 0;
      std::uint32_t q = p;
      for (; q < bufLen_ && !isLineEnd(q); ++q) {
        char c = at(q);
        int width = c == '\t' ? (col / kTabWidth + 1) * kTabWidth - col : 1;
        std::uint8_t attr = q >= selStart_ && q < selEnd_ ? selected : normal;
        // Each cell of a tab is clipped by itself, so a tab from column 3 to 8 still shows columns
        // 5 to 7 when delta_.x is 5.
        for (int i = 0; i < width; ++i, ++col)
          if (col >= delta_.x && col - delta_.x < size_.x)
            b[col - delta_.x] = Cell{static_cast<std::uint8_t>(c == '\t' ? ' ' : c), attr};
      }
      // A selected line end shows as one selected blank.
      if (q < bufLen_ && q >= selStart_ && q < selEnd_ && col >= delta_.x && col - delta_.x < size_.x)
        b.putAttribute(col - delta_.x, selected);
      // The rows below the last line stay blank.
      if (q >= bufLen_) more = false;
      p = nextChar(q);
    }
    writeLine(0, y, size_.x, 1, b);
  }
}

// The point may lie outside the view; negative results are clamped to the first line and column,
// and charPtr limits the column to the line.
std::uint32_t Editor::ptrAt(Point local) const {
  int line = std::max(0, delta_.y + local.y);
  std::uint32_t p = lineStartOf(line);
  return charPtr(p, std::max(0, delta_.x + local.x));
}

}  // namespace textui
