/*
 * Pairs window pointers with the number each window had on entry and keeps the number table in
 * step with that list. Both enter methods claim a number, leave gives it back, and reconcile
 * compares the list with the desktop, using enter for newcomers. The registry does not own the
 * windows.
 */
#include "app/window_registry.h"

#include <algorithm>

#include "textui/desktop.h"
#include "textui/dialog.h"
#include "textui/window.h"

namespace app {

void WindowRegistry::enter(textui::Window* window) {
  if (window == nullptr || contains(window)) return;
  // If 5 is stored in the window but already in use, the window gets the lowest free number
  // instead.
  if (window->number >= 1 && window->number <= WindowNumbers::count && !numbers_.isTaken(window->number))
    numbers_.markTaken(window->number);
  else
    window->number = numbers_.take();
  entries_.push_back({window, window->number});
}

void WindowRegistry::enterLoaded(textui::Window* window) {
  if (window == nullptr || contains(window)) return;
  if (window->number >= 1 && window->number <= WindowNumbers::count && !numbers_.isTaken(window->number))
    numbers_.markTaken(window->number);
  else
    window->number = 0;
  entries_.push_back({window, window->number});
}

void WindowRegistry::leave(textui::Window* window) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.window == window; });
  if (it == entries_.end()) return;
  // Uses the recorded number, since the window's own field may have changed since entry.
  numbers_.release(it->number);
  entries_.erase(it);
}

bool WindowRegistry::contains(const textui::Window* window) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.window == window; });
}

void WindowRegistry::reconcile(const textui::Desktop& desktop) {
  std::vector<textui::View*> onDesktop = desktop.windows();
  auto present = [&](const textui::Window* w) {
    return std::find(onDesktop.begin(), onDesktop.end(), w) != onDesktop.end();
  };
  // Gone: no longer on the desktop, or another window now lives at that address.
  for (std::size_t i = entries_.size(); i-- > 0;) {
    const Entry& e = entries_[i];
    // Presence is tested first because a window that has gone may no longer be readable.
    if (!present(e.window) || e.window->number != e.number) {
      // The release must precede erase, as e refers into the vector. Walking from the back keeps
      // the remaining indices valid.
      numbers_.release(e.number);
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  for (auto it = onDesktop.rbegin(); it != onDesktop.rend(); ++it) {
    auto* w = dynamic_cast<textui::Window*>(*it);
    if (w == nullptr || dynamic_cast<textui::Dialog*>(w) != nullptr || contains(w)) continue;
    enter(w);
  }
}

std::vector<textui::Window*> WindowRegistry::windows() const {
  std::vector<textui::Window*> out;
  out.reserve(entries_.size());
  for (const auto& e : entries_) out.push_back(e.window);
  return out;
}

}  // namespace app
