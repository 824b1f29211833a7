// A backend without a terminal: a cell buffer that receives every flush, and a
// script of key, mouse, resize and pause steps played back as input. Tests feed the
// script, run the application and read the screen as UTF-8 text lines and
// attributes. When the script is played out, pollEvent reports no event and
// drained() is true; the application then ends its loops. Mouse presses, moves and
// releases pass the same double-click and auto-repeat logic as on a terminal,
// on the script's own clock.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "textui/backend/backend.h"

namespace textui {

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(int width = 80, int height = 25, ScreenKind kind = ScreenKind::color);

  Point size() const override { return Point{screen_.width(), screen_.height()}; }
  Point visibleSize() const override { return visible_; }
  ScreenKind screenKind() const override { return kind_; }
  void flush(const ScreenBuffer& screen) override;
  void setCursor(Point where, bool visible, bool insertShape) override;
  bool pollEvent(Event& event, int timeoutMs) override;
  void suspend() override { ++suspendCount_; suspended_ = true; }
  void resume() override { ++resumeCount_; suspended_ = false; }
  void beep() override { ++beepCount_; }
  void setDoubleClickDelay(int ms) override { doubleClickMs_ = ms < 0 ? 0 : ms; }
  void setMouseButtonsSwapped(bool swapped) override { swapped_ = swapped; }
  bool requestScreenSize(Point cells) override;

  // The script.
  void pushEvent(const Event& event);
  // A key by its code; the character is the low byte of the code unless given.
  void pushKey(KeyCode code, std::uint8_t modifiers = 0);
  void pushKeys(std::initializer_list<KeyCode> codes) {
    for (KeyCode c : codes) pushKey(c);
  }
  // Typed characters (CP437), one key event each.
  void pushText(std::string_view cp437);
  void pushMouse(EventKind what, Point where, std::uint8_t buttons = mbLeftButton, bool doubleClick = false);
  void pushClick(Point where, std::uint8_t buttons = mbLeftButton);
  // Press at `from`, moves cell by cell to `to`, release there.
  void pushDrag(Point from, Point to);
  void pushResize(int width, int height);
  // The terminal shrinks below the screen's size or grows back: the screen keeps
  // its size and only the visible part changes, as on a terminal smaller than the
  // smallest layout (pushResize makes both the same again).
  void pushTerminalSize(int width, int height);
  // Lets script time pass (for double clicks and mouse auto-repeat); each scripted
  // event takes kEventMs. A pause while a button is held may give an evMouseAuto.
  void pushPause(int ms);
  static constexpr int kEventMs = 10;
  static constexpr int kAutoFirstMs = 400, kAutoRepeatMs = 100;
  // Runs a check or an action when the script reaches this point; the screen shows
  // everything drawn up to then.
  void pushAction(std::function<void()> action);
  bool drained() const { return script_.empty(); }
  std::uint64_t nowMs() const { return now_; }

  // The screen as last flushed.
  const ScreenBuffer& screen() const { return screen_; }
  std::string line(int y) const;  // UTF-8, control bytes shown as their glyphs
  std::vector<std::string> lines() const;
  std::vector<std::string> lines(const Rect& r) const;
  Cell cell(int x, int y) const { return screen_.at(x, y); }
  std::uint8_t attr(int x, int y) const { return screen_.at(x, y).attr; }
  // The attributes of a region, two hex digits per cell, one string per row.
  std::vector<std::string> attrLines(const Rect& r) const;
  Point cursorPos() const { return cursor_; }
  bool cursorVisible() const { return cursorVisible_; }
  bool cursorInsert() const { return cursorInsert_; }

  int flushCount() const { return flushCount_; }
  int lastChangedCells() const { return lastChanged_; }
  int suspendCount() const { return suspendCount_; }
  int resumeCount() const { return resumeCount_; }
  bool suspended() const { return suspended_; }
  int beepCount() const { return beepCount_; }
  int doubleClickDelay() const { return doubleClickMs_; }
  bool buttonsSwapped() const { return swapped_; }

 private:
  struct Step {
    enum Kind { event, pause, resize, terminalSize, action } kind = event;
    Event ev;
    int value = 0;
    Point size;
    std::function<void()> run;
  };
  void trackMouse(Event& event);

  std::deque<Step> script_;
  // Mouse state for double clicks and auto-repeat.
  int doubleClickMs_ = 440;
  bool swapped_ = false;
  std::uint8_t held_ = 0;
  Point mouseAt_;
  bool havePress_ = false;
  bool lastWasDouble_ = false;
  std::uint8_t lastButtons_ = 0;
  Point lastWhere_;
  std::uint64_t lastPressAt_ = 0;
  std::uint64_t nextAuto_ = 0;
  ScreenBuffer screen_;
  Point visible_;
  ScreenKind kind_;
  Point cursor_;
  bool cursorVisible_ = false;
  bool cursorInsert_ = false;
  std::uint64_t now_ = 0;
  int flushCount_ = 0;
  int lastChanged_ = 0;
  int suspendCount_ = 0;
  int resumeCount_ = 0;
  bool suspended_ = false;
  int beepCount_ = 0;
};

}  // namespace textui
