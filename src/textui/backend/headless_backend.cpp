/*
 * Plays a queue of scripted steps as terminal input and keeps the cells of the last flush for
 * inspection. The push functions append steps to script_; pollEvent takes them from the front,
 * moves now_ forward and returns at the first step that yields an event or a pause. Mouse events
 * pass through trackMouse, whose held_ and nextAuto_ decide whether a later pause gives an
 * auto-repeat. flush copies the application's buffer into screen_, which line, lines and attrLines
 * turn into text, so a drawing shows up there after it is flushed.
 */
#include "textui/backend/headless_backend.h"

#include <algorithm>

#include "platform/cp437.h"

namespace textui {

HeadlessBackend::HeadlessBackend(int width, int height, ScreenKind kind)
    : screen_(width, height), visible_{width, height}, kind_(kind) {}

void HeadlessBackend::flush(const ScreenBuffer& screen) {
  ++flushCount_;
  lastChanged_ = 0;
  // Cells of buffers of different sizes cannot be compared one by one, so the whole buffer is
  // taken over and every cell counts as changed: 2000 for 80x25.
  if (screen.width() != screen_.width() || screen.height() != screen_.height()) {
    screen_ = screen;
    lastChanged_ = screen.width() * screen.height();
    return;
  }
  for (int y = 0; y < screen.height(); ++y)
    for (int x = 0; x < screen.width(); ++x)
      if (!(screen_.at(x, y) == screen.at(x, y))) {
        screen_.at(x, y) = screen.at(x, y);
        ++lastChanged_;
      }
}

void HeadlessBackend::setCursor(Point where, bool visible, bool insertShape) {
  cursor_ = where;
  cursorVisible_ = visible;
  cursorInsert_ = insertShape;
}

bool HeadlessBackend::pollEvent(Event& event, int) {
  while (!script_.empty()) {
    // The step leaves the queue before it is acted on, so an action may push further steps; they
    // land at the end of the script.
    Step step = std::move(script_.front());
    script_.pop_front();
    switch (step.kind) {
      case Step::event:
        now_ += kEventMs;
        event = step.ev;
        trackMouse(event);
        return true;
      case Step::pause:
        now_ += static_cast<std::uint64_t>(std::max(step.value, 0));
        // A pause gives at most one repeat, however long it is. After a press at 10 ms the first
        // is due at 410: a pause of 400 gives it and sets the next to 510.
        if (held_ != 0 && now_ >= nextAuto_) {
          event = Event{};
          event.what = evMouseAuto;
          event.mouse.where = mouseAt_;
          event.mouse.buttons = held_;
          nextAuto_ = now_ + kAutoRepeatMs;
          return true;
        }
        // False here does not mean the script is played out; drained() tells the two cases apart.
        event = Event{};
        return false;  // time passes without input
      case Step::resize:
        // The size changes when the step is played, not when it is pushed, so size() and evResize
        // agree for the caller.
        screen_.resize(step.size.x, step.size.y);
        visible_ = step.size;
        event = Event{};
        event.what = evResize;
        return true;
      case Step::terminalSize:
        visible_ = step.size;
        event = Event{};
        event.what = evResize;
        return true;
      case Step::action:
        // An action gives no event; the loop goes on to the next step within the same call.
        if (step.run) step.run();
        break;
    }
  }
  event = Event{};
  return false;
}

void HeadlessBackend::trackMouse(Event& event) {
  if ((event.what & (evMouseDown | evMouseUp | evMouseMove)) == 0) return;
  // With exactly one of the two buttons set, flipping both bits exchanges them. Both together stay
  // as they are.
  if (swapped_ && (event.mouse.buttons & (mbLeftButton | mbRightButton)) != 0 &&
      (event.mouse.buttons & (mbLeftButton | mbRightButton)) != (mbLeftButton | mbRightButton))
    event.mouse.buttons ^= mbLeftButton | mbRightButton;
  mouseAt_ = event.mouse.where;
  if (event.what == evMouseDown) {
    // Two presses of the same button on the same cell within the delay; a third
    // press starts anew.
    bool isDouble = event.mouse.doubleClick ||
                    (havePress_ && !lastWasDouble_ && lastButtons_ == event.mouse.buttons &&
                     lastWhere_ == event.mouse.where && now_ - lastPressAt_ <= static_cast<std::uint64_t>(doubleClickMs_));
    // Two pushClick calls on one cell at the start of a script press at 10 and 30 ms; 20 is within
    // the default delay of 440, so the second is double.
    event.mouse.doubleClick = isDouble;
    havePress_ = true;
    lastWasDouble_ = isDouble;
    lastButtons_ = event.mouse.buttons;
    lastWhere_ = event.mouse.where;
    lastPressAt_ = now_;
    held_ = event.mouse.buttons;
    nextAuto_ = now_ + kAutoFirstMs;
  } else if (event.what == evMouseUp) {
    held_ = 0;
  } else {
    // A move reports the buttons held since the press, not those it was scripted with, and puts
    // off the next auto-repeat.
    event.mouse.buttons = held_;
    if (held_ != 0) nextAuto_ = now_ + kAutoFirstMs;
  }
}

bool HeadlessBackend::requestScreenSize(Point cells) {
  if (cells.x <= 0 || cells.y <= 0) return false;
  // The resize queues behind the steps already there, so size() is still the old one when this
  // returns true.
  pushResize(cells.x, cells.y);
  return true;
}

void HeadlessBackend::pushEvent(const Event& event) {
  Step s;
  s.ev = event;
  script_.push_back(std::move(s));
}

void HeadlessBackend::pushKey(KeyCode code, std::uint8_t modifiers) {
  Event e;
  e.what = evKeyDown;
  e.key.keyCode = code;
  e.key.charCode = static_cast<std::uint8_t>(code & 0xFF);
  e.key.modifiers = modifiers;
  pushEvent(e);
}

void HeadlessBackend::pushText(std::string_view cp437) {
  for (char c : cp437) {
    Event e;
    e.what = evKeyDown;
    e.key.charCode = static_cast<std::uint8_t>(c);
    // The code is the bare byte without a scan code: 'A' gives 0x0041.
    e.key.keyCode = e.key.charCode;
    pushEvent(e);
  }
}

void HeadlessBackend::pushMouse(EventKind what, Point where, std::uint8_t buttons, bool doubleClick) {
  Event e;
  e.what = what;
  e.mouse.where = where;
  e.mouse.buttons = buttons;
  e.mouse.doubleClick = doubleClick;
  pushEvent(e);
}

void HeadlessBackend::pushClick(Point where, std::uint8_t buttons) {
  pushMouse(evMouseDown, where, buttons);
  pushMouse(evMouseUp, where, buttons);
}

void HeadlessBackend::pushDrag(Point from, Point to) {
  pushMouse(evMouseDown, from);
  Point p = from;
  // Both axes advance together until one arrives: (0,0) to (3,1) moves through (1,1), (2,1) and
  // (3,1). Equal ends give no move.
  while (p != to) {
    if (p.x != to.x) p.x += p.x < to.x ? 1 : -1;
    if (p.y != to.y) p.y += p.y < to.y ? 1 : -1;
    pushMouse(evMouseMove, p);
  }
  pushMouse(evMouseUp, to);
}

void HeadlessBackend::pushResize(int width, int height) {
  Step s;
  s.kind = Step::resize;
  s.size = {width, height};
  script_.push_back(std::move(s));
}

void HeadlessBackend::pushTerminalSize(int width, int height) {
  Step s;
  s.kind = Step::terminalSize;
  s.size = {width, height};
  script_.push_back(std::move(s));
}

void HeadlessBackend::pushPause(int ms) {
  Step s;
  s.kind = Step::pause;
  s.value = ms;
  script_.push_back(std::move(s));
}

void HeadlessBackend::pushAction(std::function<void()> action) {
  Step s;
  s.kind = Step::action;
  s.run = std::move(action);
  script_.push_back(std::move(s));
}

std::string HeadlessBackend::line(int y) const {
  std::string out;
  // A row outside the screen gives an empty string.
  if (y < 0 || y >= screen_.height()) return out;
  for (int x = 0; x < screen_.width(); ++x)
    platform::appendUtf8(out, platform::cp437ToUnicode(screen_.at(x, y).ch, platform::ControlBytes::asGlyphs));
  return out;
}

std::vector<std::string> HeadlessBackend::lines() const { return lines(Rect(0, 0, screen_.width(), screen_.height())); }

std::vector<std::string> HeadlessBackend::lines(const Rect& r) const {
  std::vector<std::string> out;
  // Clipping keeps the reads inside the buffer; a region partly off the screen gives fewer or
  // shorter rows.
  Rect c = r.intersect(Rect(0, 0, screen_.width(), screen_.height()));
  for (int y = c.a.y; y < c.b.y; ++y) {
    std::string s;
    for (int x = c.a.x; x < c.b.x; ++x)
      platform::appendUtf8(s, platform::cp437ToUnicode(screen_.at(x, y).ch, platform::ControlBytes::asGlyphs));
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace textui

namespace textui {

std::vector<std::string> HeadlessBackend::attrLines(const Rect& r) const {
  static constexpr char kHex[] = "0123456789abcdef";
  std::vector<std::string> out;
  Rect c = r.intersect(Rect(0, 0, screen_.width(), screen_.height()));
  for (int y = c.a.y; y < c.b.y; ++y) {
    std::string s;
    for (int x = c.a.x; x < c.b.x; ++x) {
      std::uint8_t a = screen_.at(x, y).attr;
      // High four bits first: attribute 0x1F becomes "1f".
      s += kHex[a >> 4];
      s += kHex[a & 15];
    }
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace textui
