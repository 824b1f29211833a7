// Mouse reports become framework mouse events: which buttons are held, the double
// click (two presses of one button on one cell within the double-click delay), the
// left-handed button swap and the auto-repeat events while a button is held (for
// backends that are asked for them; the terminal's decoder leaves auto-repeat to the
// application's event loop). Pure: the time is passed in.
#pragma once

#include <cstdint>

#include "textui/event.h"

namespace textui {

class MouseClicks {
 public:
  using Millis = std::int64_t;

  // The PC timer tick; the double-click delay is configured in ticks.
  static constexpr int kTickMs = 55;
  static constexpr int kDefaultDoubleClickTicks = 8;
  static constexpr int kAutoFirstMs = 400;   // first auto-repeat after a press
  static constexpr int kAutoRepeatMs = 100;  // then one per interval while held

  static constexpr int ticksToMs(int ticks) { return ticks * kTickMs; }

  void setDoubleClickDelay(int ms) { doubleClickMs_ = ms < 0 ? 0 : ms; }
  int doubleClickDelay() const { return doubleClickMs_; }
  void setButtonsSwapped(bool swapped) { swapped_ = swapped; }
  bool buttonsSwapped() const { return swapped_; }

  // One xterm SGR report: the button code (0 left, 1 middle, 2 right, 3 none,
  // +4 Shift, +8 Alt, +16 Ctrl, +32 motion, +64 wheel), the cell (0-based) and
  // whether it was a release. Returns false when the report gives no event
  // (wheel, middle button).
  bool report(int buttonCode, Point where, bool release, Millis now, Event& out);

  // An evMouseAuto event when a button is held and its time has come.
  bool autoRepeat(Millis now, Event& out);
  // Milliseconds from `now` until the next auto-repeat, or -1 when no button is held.
  int nextDeadline(Millis now) const;

  std::uint8_t held() const { return held_; }
  // Forgets held buttons (after the terminal was handed to another program).
  void reset();

 private:
  std::uint8_t buttonBit(int low) const;

  int doubleClickMs_ = ticksToMs(kDefaultDoubleClickTicks);
  bool swapped_ = false;
  std::uint8_t held_ = 0;
  Point where_;
  std::uint8_t modifiers_ = 0;
  Millis nextAuto_ = 0;
  // The last press, for double clicks.
  bool havePress_ = false;
  bool lastWasDouble_ = false;
  std::uint8_t lastButton_ = 0;
  Point lastWhere_;
  Millis lastTime_ = 0;
};

}  // namespace textui
