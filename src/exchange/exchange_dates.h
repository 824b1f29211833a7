// Dates in the exchanged files are always Gregorian, whatever calendars are loaded:
// a day, month and year of the Gregorian system, which covers 1582 to 2399.
#pragma once

#include "calendar/day_number.h"

namespace exchange {

struct CivilDate {
  int day = 0;
  int month = 0;
  int year = 0;
};

// The day number of a Gregorian date, or noDate when the date is not valid or lies
// outside the range the system covers.
calendar::DayNumber dayOfDate(int day, int month, int year);
// The date of a day number; false when the system does not cover the day.
bool dateOfDay(calendar::DayNumber n, CivilDate& date);
// Weekday of a day number, 0 = Monday ... 6 = Sunday.
int weekdayOf(calendar::DayNumber n);
int daysInMonth(int month, int year);

}  // namespace exchange
