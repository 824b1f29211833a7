/*
 * Reads the wall clock into calendar fields of local time, unless a fixed moment is stored, which
 * now then returns unchanged.
 */
#include "platform/clock.h"

#include <sys/time.h>

#include <ctime>

namespace platform {
namespace {
std::optional<DateTime> clockOverride;
}

DateTime now() {
  if (clockOverride) return *clockOverride;
  struct timeval tv {};
  ::gettimeofday(&tv, nullptr);
  std::time_t seconds = tv.tv_sec;
  struct tm local {};
  ::localtime_r(&seconds, &local);
  DateTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec;
  // Microseconds become hundredths, cut off and not rounded: 987654 gives 98.
  t.hundredths = static_cast<int>(tv.tv_usec / 10000);
  return t;
}

void setClockOverride(std::optional<DateTime> moment) { clockOverride = moment; }

}  // namespace platform
