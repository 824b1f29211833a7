// System date and time in local time, with a settable override so that tests (and
// anything that must agree on "today") can fix the clock.
#pragma once

#include <optional>

namespace platform {

struct DateTime {
  int year = 0;
  int month = 0;   // 1-12
  int day = 0;     // 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

// The local date and time now, or the override when one is set.
DateTime now();
// Fixes the clock at a moment (it does not run on); nothing = the real clock again.
void setClockOverride(std::optional<DateTime> moment);

// Fixes the clock for the lifetime of the object.
class ScopedClock {
 public:
  explicit ScopedClock(const DateTime& moment) { setClockOverride(moment); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;
  ~ScopedClock() { setClockOverride(std::nullopt); }
};

}  // namespace platform
