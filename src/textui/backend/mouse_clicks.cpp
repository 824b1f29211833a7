/*
 * Turns decoded mouse reports into press, release, move and auto-repeat events. Each accepted
 * report refreshes the shared position and modifiers, which auto-repeat events later copy because
 * they have no report of their own. The held-button mask decides whether anything repeats, and
 * presses and drags set when.
 */
#include "textui/backend/mouse_clicks.h"

namespace textui {

std::uint8_t MouseClicks::buttonBit(int low) const {
  std::uint8_t bit = low == 0 ? mbLeftButton : low == 2 ? mbRightButton : 0;
  // Swapping happens before anything is stored, so the held mask and the double-click test both
  // work with swapped buttons.
  if (swapped_ && bit != 0) bit = bit == mbLeftButton ? mbRightButton : mbLeftButton;
  return bit;
}

bool MouseClicks::report(int buttonCode, Point where, bool release, Millis now, Event& out) {
  if (buttonCode < 0 || (buttonCode & 64) != 0 || (buttonCode & 128) != 0) return false;  // wheel, extra buttons
  std::uint8_t modifiers = 0;
  if (buttonCode & 4) modifiers |= kbShiftMask;
  if (buttonCode & 8) modifiers |= kbAltMask;
  if (buttonCode & 16) modifiers |= kbCtrlMask;
  const bool motion = (buttonCode & 32) != 0;
  const std::uint8_t bit = buttonBit(buttonCode & 3);

  out = Event{};
  out.mouse.where = where;
  out.mouse.modifiers = modifiers;
  where_ = where;
  modifiers_ = modifiers;

  if (release) {
    // A release of a button we never saw pressed still tells the views it is up.
    if (bit == 0 && held_ == 0) return false;
    std::uint8_t released = bit != 0 ? bit : held_;
    held_ = static_cast<std::uint8_t>(held_ & ~released);
    out.what = evMouseUp;
    out.mouse.buttons = released;
    return true;
  }
  if (motion) {
    if (bit != 0) held_ |= bit;  // a drag whose press we missed
    out.what = evMouseMove;
    out.mouse.buttons = held_;
    if (held_ != 0) nextAuto_ = now + kAutoFirstMs;
    return true;
  }
  if (bit == 0) return false;  // the middle button
  held_ |= bit;
  out.what = evMouseDown;
  out.mouse.buttons = held_;
  // A double click cannot begin another: with the default 440 ms, presses on one cell at 0, 200,
  // 400 and 600 ms give single, double, single, double.
  const bool isDouble = havePress_ && !lastWasDouble_ && lastButton_ == bit && lastWhere_ == where &&
                        now - lastTime_ <= doubleClickMs_ && now >= lastTime_;
  out.mouse.doubleClick = isDouble;
  havePress_ = true;
  lastWasDouble_ = isDouble;
  lastButton_ = bit;
  lastWhere_ = where;
  lastTime_ = now;
  nextAuto_ = now + kAutoFirstMs;
  return true;
}

bool MouseClicks::autoRepeat(Millis now, Event& out) {
  if (held_ == 0 || now < nextAuto_) return false;
  out = Event{};
  out.what = evMouseAuto;
  out.mouse.where = where_;
  out.mouse.buttons = held_;
  out.mouse.modifiers = modifiers_;
  // Counted from now, not from the missed due time, so a late caller gets one event instead of a
  // burst.
  nextAuto_ = now + kAutoRepeatMs;
  return true;
}

int MouseClicks::nextDeadline(Millis now) const {
  if (held_ == 0) return -1;
  return nextAuto_ <= now ? 0 : static_cast<int>(nextAuto_ - now);
}

// Dropping the remembered press also keeps the next one from completing a double click begun
// before the reset.
void MouseClicks::reset() {
  held_ = 0;
  havePress_ = false;
}

}  // namespace textui
