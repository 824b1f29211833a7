// The editor's keys, mouse and commands.
#include <algorithm>

#include "textui/control_commands.h"
#include "textui/editor.h"
#include "textui/input_line.h"

namespace textui {

// The text is gathered before insertText changes the buffer, and goes in with one call, line end
// and indent together. The scan stops at the cursor, so in a line that starts with four blanks,
// Enter at column 2 copies just two of them.
void Editor::newLine() {
  std::string text = "\r\n";
  if (autoIndent) {
    // The new line starts with the blanks and tabs that start this one.
    std::uint32_t p = lineStart(cursor_);
    while (p < cursor_ && (at(p) == ' ' || at(p) == '\t')) text += at(p++);
  }
  insertText(text);
}

// Tries the key as a cursor movement, then as an editing key, then as a character to type. True
// means the key was used, and handleEvent then clears the event; false leaves the event for
// others.
bool Editor::handleKey(Event& event) {
  bool shift = (event.key.modifiers & kbShiftMask) != 0;
  KeyCode k = event.key.keyCode;
  std::uint32_t target = cursor_;
  bool move = true;
  // This switch just works out the target. The move itself is made once below, so Shift extends
  // the selection in the same way for every movement key.
  switch (k) {
    case kbLeft: target = prevChar(cursor_); break;
    case kbRight: target = nextChar(cursor_); break;
    case kbCtrlLeft: target = prevWord(cursor_); break;
    case kbCtrlRight: target = nextWord(cursor_); break;
    case kbUp: target = lineMove(cursor_, -1); break;
    case kbDown: target = lineMove(cursor_, 1); break;
    // A page is one line less than the view: with 20 rows the cursor moves 19 lines, so one line
    // of the old page stays in sight.
    case kbPgUp: target = lineMove(cursor_, -(size_.y - 1)); break;
    case kbPgDn: target = lineMove(cursor_, size_.y - 1); break;
    case kbHome: target = lineStart(cursor_); break;
    case kbEnd: target = lineEnd(cursor_); break;
    case kbCtrlPgUp: target = 0; break;
    case kbCtrlPgDn: target = bufLen_; break;
    // delta_.y is the first visible line, so Ctrl-Home goes to the top of the view and Ctrl-End to
    // the end of its last row, not of the text.
    case kbCtrlHome: target = lineStartOf(delta_.y); break;
    case kbCtrlEnd: target = lineEnd(lineStartOf(delta_.y + size_.y - 1)); break;
    default: move = false; break;
  }
  if (move) {
    if (k == kbPgUp || k == kbPgDn) {
      int lines = k == kbPgUp ? -(size_.y - 1) : size_.y - 1;
      // The view scrolls by as much as the cursor moves, so the cursor keeps its screen row where
      // it can. With 50 lines and 20 rows the largest delta_.y is 30, so 25 + 19 ends at 30. The
      // inner max keeps the upper bound from going below 0 for a short text, which std::clamp does
      // not allow.
      delta_.y = std::clamp(delta_.y + lines, 0, std::max(0, lineCount() - size_.y));
    }
    setCursorTo(target, shift);
    return true;
  }
  switch (k) {
    case kbShiftIns: paste(); return true;
    case kbShiftDel: cut(); return true;
    case kbCtrlIns: copy(); return true;
    case kbCtrlDel: deleteSelect(); return true;
    case kbIns:
      // The mode is static in InputLine, so Ins pressed here switches the input lines as well.
      InputLine::setOverwriteMode(!InputLine::overwriteMode());
      update();
      return true;
    case kbEnter:
      if (selStart_ < selEnd_ && overwrite()) deleteSelect();
      newLine();
      return true;
    case kbBack:
      if (selStart_ < selEnd_) {
        deleteSelect();
      } else if (cursor_ > 0) {
        // The start of the removed range is worked out while the text is still whole, and is where
        // the cursor belongs afterwards.
        std::uint32_t from = prevChar(cursor_);
        replaceRange(from, cursor_, {}, true);
        setCursorTo(from, false);
      }
      return true;
    case kbDel:
      if (selStart_ < selEnd_) {
        deleteSelect();
      } else if (cursor_ < bufLen_) {
        replaceRange(cursor_, nextChar(cursor_), {}, true);
        // The removed text lay behind the cursor, so its offset stays the same.
        setCursorTo(cursor_, false);
      }
      return true;
    case kbCtrlY: {
      // Deletes the cursor's line with its line end.
      std::uint32_t from = lineStart(cursor_), to = nextLine(cursor_);
      replaceRange(from, to, {}, true);
      setCursorTo(from, false);
      return true;
    }
    case kbCtrlU:
      undo();
      return true;
    case kbTab:
      // Tab needs its own case, because the character test below refuses codes under the blank.
      insertText("\t");
      return true;
    default:
      break;
  }
  std::uint8_t ch = event.key.charCode;
  // The low byte of the key code must be the character itself, and Ctrl and Alt combinations are
  // refused, so they don't end up as text.
  if (ch >= ' ' && (event.key.modifiers & (kbCtrlMask | kbAltMask)) == 0 && (k & 0xFF) == ch) {
    // At a line end nothing is overwritten: the character is inserted and the line grows, instead
    // of swallowing its line break.
    if (overwrite() && selStart_ >= selEnd_ && cursor_ < bufLen_ && !isLineEnd(cursor_)) {
      // Overwriting takes the character under the cursor with it.
      selStart_ = cursor_;
      selEnd_ = nextChar(cursor_);
    }
    insertText(std::string(1, static_cast<char>(ch)));
    return true;
  }
  return false;
}

void Editor::handleEvent(Event& event) {
  View::handleEvent(event);
  switch (event.what) {
    case evMouseDown: {
      if (!getState(sfSelected)) return;
      bool extend = (event.mouse.modifiers & kbShiftMask) != 0;
      setCursorTo(ptrAt(makeLocal(event.mouse.where)), extend);
      // mouseEvent overwrites its argument with what comes next, so the drag works on a copy.
      Event e = event;
      // A drag selects; outside the view it scrolls.
      while (mouseEvent(e, evMouseMove | evMouseAuto)) {
        Point m = makeLocal(e.mouse.where);
        if (m.y < 0 && delta_.y > 0) --delta_.y;
        if (m.y >= size_.y) ++delta_.y;
        // After scrolling, the row is brought back into the view, so the selection reaches the
        // line that just came in. With 20 rows, a mouse at row 25 scrolls by one line and selects
        // up to row 19.
        m.y = std::clamp(m.y, 0, size_.y - 1);
        m.x = std::max(0, m.x);
        setCursorTo(ptrAt(m), true);
      }
      clearEvent(event);
      break;
    }
    case evKeyDown:
      if (getState(sfSelected) && handleKey(event)) clearEvent(event);
      break;
    case evCommand:
      switch (event.message.command) {
        case cmCut: cut(); break;
        case cmCopy: copy(); break;
        case cmPaste: paste(); break;
        case cmUndo: undo(); break;
        case cmClear: deleteSelect(); break;
        case cmFind: find(); break;
        case cmReplace: replace(); break;
        case cmSearchAgain: doSearchReplace(); break;
        // Returning here skips clearEvent, so a command the editor doesn't know stays available to
        // other views.
        default: return;
      }
      clearEvent(event);
      break;
    case evBroadcast:
      if (event.message.command == cmScrollBarChanged &&
          (event.message.infoPtr == hScrollBar_ || event.message.infoPtr == vScrollBar_) && !updating_) {
        // Either bar may be missing, so each is tested before it is read. The broadcast is not
        // cleared.
        if (hScrollBar_ != nullptr) delta_.x = hScrollBar_->value();
        if (vScrollBar_ != nullptr) delta_.y = vScrollBar_->value();
        update();
      }
      break;
    default:
      break;
  }
}

}  // namespace textui
