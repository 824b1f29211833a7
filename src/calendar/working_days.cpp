// Working-day counts: a day is a working day when isFreeDay says it is not free.
#include "calendar/calendar_definition.h"

namespace calendar {

int CalendarDefinition::workingDayOfMonth(int day, int month, int year) const {
  int firstOfMonth = dayOfYear(1, month, year);
  if (isFreeDay(firstOfMonth + day - 1, day, month, year)) return 0;
  int count = 0;
  for (int d = 1; d <= day; ++d)
    if (!isFreeDay(firstOfMonth + d - 1, d, month, year)) ++count;
  return count;
}

// The number of working days from 1 January through the day inclusive.
int CalendarDefinition::workingDayOfYear(int day, int month, int year) const {
  int count = 0;
  int doy = 1;
  for (int m = 1; m <= month; ++m) {
    int last = m == month ? day : daysInMonth(m, year);
    for (int d = 1; d <= last; ++d, ++doy)
      if (!isFreeDay(doy, d, m, year)) ++count;
  }
  return count;
}

// The working days after a up to and including b (a and b swapped when b < a).
std::int32_t CalendarDefinition::workingDaysBetween(DayNumber a, DayNumber b) const {
  if (b < a) std::swap(a, b);
  int da, ma, ya, db, mb, yb;
  dayNumberToDate(a, da, ma, ya);
  dayNumberToDate(b, db, mb, yb);
  if (ya == yb) return workingDayOfYear(db, mb, yb) - workingDayOfYear(da, ma, ya);
  std::int32_t total = workingDayOfYear(31, 12, ya) - workingDayOfYear(da, ma, ya);
  int y = ya;
  while (addYears(1, y) && y < yb) total += workingDayOfYear(31, 12, y);
  return total + workingDayOfYear(db, mb, yb);
}

}  // namespace calendar
