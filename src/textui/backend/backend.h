// What the framework needs from a screen and its input, behind one interface:
// Terminal (ncursesw) for the real program, Headless (cell buffer and scripted events)
// for tests. Views never talk to a backend; the application flushes the one screen
// buffer here.
#pragma once

#include <memory>

#include "textui/event.h"
#include "textui/screen_buffer.h"

namespace textui {

enum class ScreenKind { color, blackWhite, monochrome };

class Backend {
 public:
  virtual ~Backend() = default;

  // The size of the screen the views are laid out on.
  virtual Point size() const = 0;
  // The part of it the terminal shows (its real size), and the smallest size the
  // screen is laid out for; a terminal smaller than that shows only part of the screen.
  virtual Point visibleSize() const { return size(); }
  virtual Point smallestSize() const { return size(); }
  virtual ScreenKind screenKind() const = 0;

  // Shows the buffer; only cells that differ from the last flush are sent.
  virtual void flush(const ScreenBuffer& screen) = 0;
  // insertShape: the block cursor (a view's sfCursorIns state); false gives the
  // normal underline cursor. Takes effect at once and is kept across flushes.
  virtual void setCursor(Point where, bool visible, bool insertShape) = 0;

  // Waits at most timeoutMs (0: do not wait, negative: no limit) for the next key,
  // mouse or resize event. After evResize, size() tells the new size and the next
  // flush repaints everything.
  virtual bool pollEvent(Event& event, int timeoutMs) = 0;

  // Hands the terminal to another program and takes it back afterwards.
  virtual void suspend() = 0;
  virtual void resume() = 0;

  virtual void beep() {}

  // Mouse settings: the longest interval between the two presses of a double click,
  // and the left-handed swap of the buttons.
  virtual void setDoubleClickDelay(int /*ms*/) {}
  virtual void setMouseButtonsSwapped(bool /*swapped*/) {}
  // Asks the terminal to change its size (the 43/50-line mode); false when it cannot.
  virtual bool requestScreenSize(Point /*cells*/) { return false; }
};

}  // namespace textui
