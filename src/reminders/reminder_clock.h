// The clock the reminders are timed by, and local times of day numbers. Moments are
// seconds since 1970 (UTC); days and times of day are local, through the C library's
// time zone (TZ), so that daylight saving moves them as it moves the wall clock.
#pragma once

#include <cstdint>

#include "calendar/day_number.h"

namespace reminders {

using Instant = std::int64_t;

inline constexpr Instant secondsPerDay = 24 * 60 * 60;

// Handed to the watcher, so that tests decide what time it is.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual Instant now() const = 0;
};

// The system's clock (the one `date` shows).
class SystemClock final : public Clock {
 public:
  Instant now() const override;
};

// The moment the local wall clock shows hour:minute on the day. A time that a
// change to daylight saving leaves out is read as the C library reads it (02:30
// becomes 03:30); a time that the change back shows twice is its first showing.
Instant localInstant(calendar::DayNumber day, int hour, int minute);
// The day starts localInstant keeps are made again, and the system's time zone
// (/etc/localtime, when TZ does not name one) is read again: after the zone changed.
void forgetLocalTimes();
// The start of the local day (00:00).
inline Instant dayStart(calendar::DayNumber day) { return localInstant(day, 0, 0); }
// The local day a moment falls on.
calendar::DayNumber localDay(Instant moment);

}  // namespace reminders
