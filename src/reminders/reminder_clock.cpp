#include "reminders/reminder_clock.h"

#include <ctime>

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

Instant localInstant(calendar::DayNumber day, int hour, int minute) {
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
  // Shown twice (the change back): mktime may pick either; the earlier is meant.
  const std::time_t summer = moment(1);
  if (summer != static_cast<std::time_t>(-1) && summer < chosen) {
    std::tm check{};
    ::localtime_r(&summer, &check);
    if (check.tm_hour == hour && check.tm_min == minute && check.tm_mday == d) return summer;
  }
  return static_cast<Instant>(chosen);
}

calendar::DayNumber localDay(Instant moment) {
  const std::time_t t = static_cast<std::time_t>(moment);
  std::tm local{};
  ::localtime_r(&t, &local);
  return gregorian().dateToDayNumber(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
}

}  // namespace reminders
