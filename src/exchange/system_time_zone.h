// The system's time zone by its name in the time zone database ("Europe/Berlin"):
// from TZ when it names a zone, else from the link /etc/localtime, else from
// /etc/timezone. Empty when none can be told.
#pragma once

#include <cstdint>
#include <string>

namespace exchange {

std::string systemTimeZoneName();

// Local civil time of the system for a moment (seconds since 1970 UTC), and back.
struct LocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};
LocalTime localTimeOf(std::int64_t seconds);
std::int64_t secondsOfLocalTime(const LocalTime& t);

}  // namespace exchange
