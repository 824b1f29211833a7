// The window numbers 1 to 9: a new window takes the lowest free one (0, no number,
// when all are taken); a loaded window keeps its stored number; a closed one frees it.
#pragma once

#include <array>

namespace app {

class WindowNumbers {
 public:
  static constexpr int count = 9;

  // The lowest free number, now taken, or 0 when all nine are in use.
  int take();
  // Marks a stored number as taken (a window loaded from the desktop file);
  // numbers outside 1 to 9 are ignored.
  void markTaken(int number);
  void release(int number);
  bool isTaken(int number) const;

 private:
  std::array<bool, count> taken_{};
};

}  // namespace app
