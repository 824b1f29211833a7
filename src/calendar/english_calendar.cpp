#include "calendar/english_calendar.h"

namespace calendar {

// An arithmetic-only English calendar says 'E' in its header too (a file read into
// it replaces the header).
EnglishCalendar::EnglishCalendar() { header_.typeLetter = 'E'; }

// A working day is free when a free holiday fell on a weekend day of the run of
// free days just before it (the substitute day for that holiday).
bool EnglishCalendar::isFreeDay(int dayOfYear, int day, int month, int year) const {
  if (isFreeDayBase(dayOfYear, day, month, year)) return true;
  bool found = false;
  int d = day, m = month, y = year;
  for (;;) {
    if (!previousDay(d, m, y)) return false;  // nothing before the first valid day
    int doy = this->dayOfYear(d, m, y);
    bool weekend = isWeekendDay(weekday(d, m, y));
    bool holiday = hasActiveHoliday(doy, y);
    if (weekend && holiday) found = true;
    if (!weekend && !holiday) return found;  // the base test calls it a working day
  }
}

}  // namespace calendar
