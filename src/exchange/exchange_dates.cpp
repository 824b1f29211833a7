/*
 * Converts between day numbers and Gregorian dates through one shared calendar object, created on
 * first use. Both directions check validity before converting, so a refused day number leaves the
 * caller's date unchanged.
 */
#include "exchange/exchange_dates.h"

#include "calendar/gregorian_calendar.h"

namespace exchange {

namespace {

const calendar::GregorianCalendar& gregorian() {
  static const calendar::GregorianCalendar g;
  return g;
}

}  // namespace

calendar::DayNumber dayOfDate(int day, int month, int year) {
  const calendar::GregorianCalendar& g = gregorian();
  if (!g.isValidDate(day, month, year)) return calendar::noDate;
  return g.dateToDayNumber(day, month, year);
}

bool dateOfDay(calendar::DayNumber n, CivilDate& date) {
  const calendar::GregorianCalendar& g = gregorian();
  if (!g.isValidDayNumber(n)) return false;
  g.dayNumberToDate(n, date.day, date.month, date.year);
  return true;
}

// The second remainder keeps negative day numbers in 0 to 6: -1 gives -1 + 7 = 6, the day before
// day 0.
int weekdayOf(calendar::DayNumber n) { return static_cast<int>(((n % 7) + 7) % 7); }

int daysInMonth(int month, int year) { return gregorian().daysInMonth(month, year); }

}  // namespace exchange
