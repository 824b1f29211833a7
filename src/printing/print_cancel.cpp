/*
 * Takes pending input from the current application until an Esc turns up, which is used up;
 * without an application the answer is false.
 */
#include "printing/print_cancel.h"

#include <chrono>

#include "textui/application.h"
#include "textui/keys.h"

namespace printing {

bool escapePressed() {
  using Clock = std::chrono::steady_clock;
  static Clock::time_point lastLook;
  textui::Application* app = textui::Application::current();
  if (app == nullptr) return false;
  const Clock::time_point now = Clock::now();
  if (now - lastLook < std::chrono::milliseconds(50)) return false;
  // Set before the polling, so the next look waits its 50 ms whatever this one finds.
  lastLook = now;
  textui::Event event;
  while (app->backend().pollEvent(event, 0)) {
    if (event.what == textui::evKeyDown && event.key.keyCode == textui::kbEsc) return true;
    app->putEvent(event);
  }
  return false;
}

}  // namespace printing
