/*
 * Keeps one flag per number, with number n at index n - 1, so an index is formed only for values
 * from 1 to count.
 */
#include "app/window_numbers.h"

namespace app {

int WindowNumbers::take() {
  for (int n = 1; n <= count; ++n)
    if (!taken_[static_cast<std::size_t>(n - 1)]) {
      taken_[static_cast<std::size_t>(n - 1)] = true;
      return n;
    }
  return 0;
}

void WindowNumbers::markTaken(int number) {
  if (number >= 1 && number <= count) taken_[static_cast<std::size_t>(number - 1)] = true;
}

// A number of 0 (a window without one) is ignored, so callers need not test for it.
void WindowNumbers::release(int number) {
  if (number >= 1 && number <= count) taken_[static_cast<std::size_t>(number - 1)] = false;
}

bool WindowNumbers::isTaken(int number) const {
  return number >= 1 && number <= count && taken_[static_cast<std::size_t>(number - 1)];
}

}  // namespace app
