#include "reminders/reminder_clock.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <unordered_map>

#include "calendar/gregorian_calendar.h"

namespace reminders {

namespace {
const calendar::GregorianCalendar& gregorian() {
  static const calendar::GregorianCalendar g;
  return g;
}
}  // namespace

Instant SystemClock::now() const {
  timespec t{};
  ::clock_gettime(CLOCK_REALTIME, &t);
  return static_cast<Instant>(t.tv_sec);
}

namespace {

// The moment as the C library makes it. Slow: mktime works by search.
Instant convertedInstant(calendar::DayNumber day, int hour, int minute) {
  int d = 1, m = 1, y = 1970;
  gregorian().dayNumberToDate(day, d, m, y);
  auto moment = [&](int isDst) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = m - 1;
    t.tm_mday = d;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = isDst;
    return std::mktime(&t);
  };
  const std::time_t chosen = moment(-1);
  // Shown twice (the change back): mktime may pick either; the earlier is meant. A
  // zone without summer time (daylight 0 after mktime's tzset) has no such hour.
  if (daylight == 0) return static_cast<Instant>(chosen);
  const std::time_t summer = moment(1);
  if (summer != static_cast<std::time_t>(-1) && summer < chosen) {
    std::tm check{};
    ::localtime_r(&summer, &check);
    if (check.tm_hour == hour && check.tm_min == minute && check.tm_mday == d) return summer;
  }
  return static_cast<Instant>(chosen);
}

long utcOffsetAt(Instant moment) {
  const std::time_t t = static_cast<std::time_t>(moment);
  std::tm local{};
  ::localtime_r(&t, &local);
  return local.tm_gmtoff;
}

// A day's start, and whether the clock keeps one offset all day (no change of summer
// time on it): then every time of the day is its start plus the hours and minutes.
// Kept per day for the time zone in TZ; a plan of a large file asks for the same days
// over and over (each thread its own).
struct DayFrame {
  Instant start = 0;
  bool uniform = false;
};

struct DayFrames {
  std::unordered_map<calendar::DayNumber, DayFrame> frames;
  std::string zone;  // the TZ they were made for
};
DayFrames& dayFrames() {
  thread_local DayFrames kept;
  return kept;
}

DayFrame frameOf(calendar::DayNumber day) {
  auto& [frames, zone] = dayFrames();
  const char* tz = std::getenv("TZ");
  if (zone != (tz != nullptr ? tz : "")) {
    frames.clear();
    zone = tz != nullptr ? tz : "";
  }
  if (const auto found = frames.find(day); found != frames.end()) return found->second;
  if (frames.size() > 10'000) frames.clear();
  DayFrame f;
  f.start = convertedInstant(day, 0, 0);
  const Instant next = convertedInstant(day + 1, 0, 0);
  f.uniform = next - f.start == secondsPerDay && utcOffsetAt(f.start) == utcOffsetAt(next - 1);
  frames.emplace(day, f);
  return f;
}

}  // namespace

void forgetLocalTimes() {
  dayFrames().frames.clear();
  // The C library reads the zone's file again only when TZ differs from what it was
  // at its last reading: a zone set anew (/etc/localtime replaced, TZ unchanged)
  // takes a reading under another TZ first.
  const char* tz = std::getenv("TZ");
  const std::optional<std::string> was = tz != nullptr ? std::optional<std::string>(tz) : std::nullopt;
  ::setenv("TZ", "UTC0", 1);
  ::tzset();
  if (was)
    ::setenv("TZ", was->c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
}

Instant localInstant(calendar::DayNumber day, int hour, int minute) {
  const DayFrame f = frameOf(day);
  if (f.uniform && hour >= 0 && hour < 24 && minute >= 0 && minute < 60) return f.start + hour * 3600 + minute * 60;
  return convertedInstant(day, hour, minute);
}

calendar::DayNumber localDay(Instant moment) {
  const std::time_t t = static_cast<std::time_t>(moment);
  std::tm local{};
  ::localtime_r(&t, &local);
  return gregorian().dateToDayNumber(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
}

}  // namespace reminders
