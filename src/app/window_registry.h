// The program's windows in the order they were created or loaded, with their
// numbers 1 to 9.
//
// Windows enter when the application puts them on the desktop. Windows that reach
// the desktop another way are adopted, and windows that are gone are dropped, in
// every idle cycle (reconcile), so the registry and the numbers follow the desktop.
#pragma once

#include <vector>

#include "app/window_numbers.h"

namespace textui {
class Desktop;
class Window;
}  // namespace textui

namespace app {

class WindowRegistry {
 public:
  WindowRegistry() { entries_.reserve(20); }

  // A window without a number takes the lowest free one (none when all nine are
  // taken); a window that brings its number (loaded from the desktop file) keeps it.
  void enter(textui::Window* window);
  // A window read from the desktop file keeps its stored number, 0 too (it had
  // none); a number another window has already (a damaged file) becomes 0.
  void enterLoaded(textui::Window* window);
  // Frees the window's number.
  void leave(textui::Window* window);
  bool contains(const textui::Window* window) const;

  // Drops the windows no longer on the desktop and adopts the new ones (dialogs
  // excepted), back to front.
  void reconcile(const textui::Desktop& desktop);

  std::vector<textui::Window*> windows() const;
  const WindowNumbers& numbers() const { return numbers_; }

 private:
  struct Entry {
    textui::Window* window;
    int number;  // the number the window had when it entered
  };
  std::vector<Entry> entries_;
  WindowNumbers numbers_;
};

}  // namespace app
