/*
 * Draws a window's border with title, number and boxes, and turns mouse presses on it into
 * commands or drags. The look is worked out anew in draw() from the state and flags of the owner,
 * so the frame keeps no copy of them. The columns of the close box, zoom box and grow corner
 * appear both in draw() and in handleEvent() and must agree, or clicks miss what is shown.
 */
#include "textui/frame.h"

#include <algorithm>

#include "textui/window.h"

namespace textui {

Frame::Frame(const Rect& bounds) : View(bounds) {
  growMode = gfGrowHiX | gfGrowHiY;
  eventMask = evMouseDown | evBroadcast;
}

void Frame::setState(std::uint16_t flags, bool enable) {
  View::setState(flags, enable);
  // draw() asks the owner for these flags and not the frame itself, so the owner must have changed
  // its own state before it passes the change on.
  if ((flags & (sfActive | sfDragging)) != 0) drawView();
}

void Frame::draw() {
  // An owner that is not a Window gives null here, and the frame is drawn without title, number
  // and boxes.
  const auto* window = dynamic_cast<const Window*>(owner_);
  bool active = owner_ != nullptr && owner_->getState(sfActive);
  bool dragging = owner_ != nullptr && owner_->getState(sfDragging);
  std::uint8_t flags = window != nullptr ? window->flags : 0;
  std::uint8_t cFrame = dragging ? mapColor(3) : active ? mapColor(2) : mapColor(1);
  std::uint8_t cIcons = mapColor(3);
  // The double border is for an active window at rest; during a drag it is single. The entries of
  // c are used as top left, horizontal, top right, vertical, bottom left and bottom right.
  const std::uint8_t* c = active && !dragging ? kDouble : kSingle;
  int w = size_.x, h = size_.y;
  if (w <= 0 || h <= 0) return;

  DrawBuffer line(w);
  line.moveChar(0, c[1], cFrame, w);
  line.putChar(0, c[0]);
  line.putChar(w - 1, c[2]);
  if (window != nullptr) {
    // The number has a single cell, so 10 and above are not shown. It moves left when the zoom box
    // takes the columns from w - 5 to w - 3.
    const bool numbered = window->number > 0 && window->number < 10;
    const int numberX = (flags & wfZoom) != 0 ? w - 7 : w - 3;
    // The centred title keeps clear of the close box, the number and the zoom box,
    // so a long title never hides them.
    int left = (flags & wfClose) != 0 ? 5 : 1;
    int right = (flags & wfZoom) != 0 ? w - 5 : w - 1;
    if (numbered) right = std::min(right, numberX);
    int maxTitle = w - 10;
    std::string title = maxTitle > 0 ? window->getTitle(maxTitle) : std::string();
    int start = (w - static_cast<int>(title.size()) - 2) / 2;
    if (!title.empty() && (start < left || start + static_cast<int>(title.size()) + 2 > right)) {
      // The title stays centred, so its room is twice the distance from the middle to the nearer
      // limit, less the two blanks. With w = 30, both boxes and a number, left is 5 and right is
      // 23: a title of 20 would start at column 4, so it is asked for again with 2 * min(10, 8) -
      // 2 = 14.
      int room = 2 * std::min(w / 2 - left, right - (w + 1) / 2) - 2;
      title = room > 0 ? window->getTitle(room) : std::string();
    }
    if (!title.empty()) {
      std::string text = " " + title + " ";
      line.moveStr((w - static_cast<int>(text.size())) / 2, text, cFrame);
    }
    if (numbered && numberX > 0) line.putChar(numberX, static_cast<std::uint8_t>('0' + window->number));
    if (active && !dragging) {
      // The boxes are drawn for an active window because handleEvent() ignores them on an inactive
      // one.
      if ((flags & wfClose) != 0 && w > 6) {
        line.moveStr(2, "[ ]", cFrame);
        line.moveChar(3, 0xFE, cIcons, 1);
      }
      if ((flags & wfZoom) != 0 && w > 10) {
        line.moveStr(w - 5, "[ ]", cFrame);
        line.moveChar(w - 4, window->zoomed() ? 0x12 : 0x18, cIcons, 1);
      }
    }
  }
  writeLine(0, 0, w, 1, line);

  // The sides need a row between top and bottom; a frame of two rows has none.
  if (h > 2) {
    DrawBuffer middle(w);
    middle.moveChar(0, ' ', cFrame, w);
    middle.putChar(0, c[3]);
    middle.putChar(w - 1, c[3]);
    writeLine(0, 1, w, h - 2, middle);
  }
  if (h > 1) {
    DrawBuffer bottom(w);
    bottom.moveChar(0, c[1], cFrame, w);
    bottom.putChar(0, c[4]);
    bottom.putChar(w - 1, c[5]);
    if (active && !dragging && (flags & wfGrow) != 0 && w > 2) {
      bottom.moveChar(w - 2, 0xC4, cIcons, 1);
      bottom.moveChar(w - 1, 0xD9, cIcons, 1);
    }
    writeLine(0, h - 1, w, 1, bottom);
  }
}

void Frame::handleEvent(Event& event) {
  View::handleEvent(event);
  auto* window = dynamic_cast<Window*>(owner_);
  if (event.what != evMouseDown || window == nullptr) return;
  Point m = makeLocal(event.mouse.where);
  int w = size_.x;
  bool active = window->getState(sfActive);
  // A window without an owner can be dragged only within its own bounds.
  Rect limits = window->owner() != nullptr ? window->owner()->getExtent() : window->getBounds();
  Point min, max;
  window->sizeLimits(min, max);

  // A box acts when the button is released over it.
  auto clickedBox = [&](int from, int to) {
    // The tracking loop reads further events into a copy, so the press in event stays intact.
    Event e = event;
    bool inside = true;
    while (mouseEvent(e, evMouseMove | evMouseAuto)) {
      Point p = makeLocal(e.mouse.where);
      inside = p.y == 0 && p.x >= from && p.x <= to;
    }
    // The release that ended the loop has a position of its own, which decides whether the box
    // acts.
    if (e.what == evMouseUp) {
      Point p = makeLocal(e.mouse.where);
      inside = p.y == 0 && p.x >= from && p.x <= to;
    }
    return inside;
  };
  auto sendCommand = [&](Command command) {
    Event e;
    e.what = evCommand;
    e.message.command = command;
    // The command names its window and is queued, so closing does not happen while the frame is
    // still inside this handler.
    e.message.infoPtr = window;
    putEvent(e);
  };

  if (m.y == 0) {
    // The boxes are tested before moving, since they lie on the title row too. A double click
    // zooms anywhere on that row except on the close box, and does not wait for the release. On an
    // inactive window the boxes count as title, and a press there moves it.
    if (active && (window->flags & wfClose) != 0 && m.x >= 2 && m.x <= 4) {
      if (clickedBox(2, 4)) sendCommand(cmClose);
    } else if (active && (window->flags & wfZoom) != 0 &&
               ((m.x >= w - 5 && m.x <= w - 3) || event.mouse.doubleClick)) {
      if (event.mouse.doubleClick || clickedBox(w - 5, w - 3)) sendCommand(cmZoom);
    } else if ((window->flags & wfMove) != 0) {
      window->dragView(event, dmDragMove, limits, min, max);
    }
  } else if (active && (window->flags & wfGrow) != 0 && m.y == size_.y - 1 && m.x >= w - 2) {
    window->dragView(event, dmDragGrow, limits, min, max);
  }
  // A press on the frame ends here even when it did nothing, as on the sides.
  clearEvent(event);
}

}  // namespace textui
