// Interactive check of the terminal backend: draws a framed screen and echoes every
// decoded event. Esc twice (or Ctrl+Q) ends it. Try it in tmux:
//   tmux send-keys -t <pane> -H 1b 5b 31 35 3b 32 7e     (Shift+F5)
#include <cstdio>
#include <string>

#include "platform/cp437.h"
#include "textui/backend/terminal_backend.h"

using namespace textui;

namespace {

std::string describe(const Event& e) {
  char buf[128];
  switch (e.what) {
    case evKeyDown:
      std::snprintf(buf, sizeof buf, "key %04X char %3u mods %u", e.key.keyCode, e.key.charCode, e.key.modifiers);
      break;
    case evMouseDown: case evMouseUp: case evMouseMove: case evMouseAuto:
      std::snprintf(buf, sizeof buf, "mouse %s at %d,%d buttons %u mods %u%s",
                    e.what == evMouseDown ? "down" : e.what == evMouseUp ? "up" : e.what == evMouseMove ? "move" : "auto",
                    e.mouse.where.x, e.mouse.where.y, e.mouse.buttons, e.mouse.modifiers,
                    e.mouse.doubleClick ? " double" : "");
      break;
    case evResize: std::snprintf(buf, sizeof buf, "resize"); break;
    default: std::snprintf(buf, sizeof buf, "event %04X", e.what); break;
  }
  return buf;
}

// Paints the whole picture afresh from the log on every call and keeps nothing between calls. It
// relies on the buffer already having the wanted size, since the frame and the number of log rows
// follow from its width and height.
void draw(ScreenBuffer& screen, const std::vector<std::string>& log) {
  const int w = screen.width(), h = screen.height();
  screen.fill(Rect(0, 0, w, h), Cell{' ', 0x1F});
  screen.at(0, 0) = Cell{0xC9, 0x1F};
  screen.at(w - 1, 0) = Cell{0xBB, 0x1F};
  screen.at(0, h - 1) = Cell{0xC8, 0x1F};
  screen.at(w - 1, h - 1) = Cell{0xBC, 0x1F};
  for (int x = 1; x < w - 1; ++x) screen.at(x, 0) = screen.at(x, h - 1) = Cell{0xCD, 0x1F};
  for (int y = 1; y < h - 1; ++y) screen.at(0, y) = screen.at(w - 1, y) = Cell{0xBA, 0x1F};
  screen.putText(2, 0, " Tastenprüfung: Esc Esc beendet "_cp, 0x1E);
  // Each value of a fills four columns and pairs background a with foreground 15 - a: a = 1 gives
  // 0x1E, a = 15 gives 0xF0. From a = 8 on, bit 7 of the attribute is set.
  for (int a = 0; a < 16; ++a) screen.putText(2 + a * 4, 1, " \x01\x02 ", static_cast<std::uint8_t>(a << 4 | (15 - a)));
  int y = 3;
  // Shows the newest h - 5 entries. With h = 25 and 30 entries, i starts at 10 and the rows 3 to
  // 22 are filled. The comparison comes first because the unsigned subtraction would wrap for a
  // short log.
  for (std::size_t i = log.size() > static_cast<std::size_t>(h - 5) ? log.size() - static_cast<std::size_t>(h - 5) : 0;
       i < log.size(); ++i)
    screen.putText(2, y++, log[i], 0x1F);
}

}  // namespace

int main() {
  std::string error;
  auto backend = TerminalBackend::open(TerminalOptions{}, &error);
  if (!backend) {
    std::fprintf(stderr, "key_echo: %s\n", error.c_str());
    return 1;
  }
  ScreenBuffer screen(backend->size().x, backend->size().y);
  std::vector<std::string> log;
  int escapes = 0;
  for (;;) {
    draw(screen, log);
    backend->flush(screen);
    Event e;
    if (!backend->pollEvent(e, 1000)) continue;
    // Must happen before the next draw, which takes its dimensions from the buffer.
    if (e.what == evResize) screen.resize(backend->size().x, backend->size().y);
    log.push_back(describe(e));
    if (e.what == evKeyDown && e.key.keyCode == kbCtrlQ) break;
    // Any other event, even a mouse move, sets the count back to 0. A poll that times out leaves
    // it alone, so the two Esc presses may lie far apart.
    escapes = e.what == evKeyDown && e.key.keyCode == kbEsc ? escapes + 1 : 0;
    if (escapes == 2) break;
  }
  return 0;
}
