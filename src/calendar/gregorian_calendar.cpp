/*
 * Does the Gregorian arithmetic: dates to day numbers and back, leap years, week numbers, Easter,
 * Advent and the day on which a holiday rule falls. The conversions count years from March, which
 * puts the leap day at the end of a year. Week numbers build on day numbers modulo 7, while the
 * movable feasts step through days until a Sunday comes. holidayDayOfYear draws on all of these
 * and returns 0 for a rule that does not fall in the year.
 */
#include "calendar/gregorian_calendar.h"

namespace calendar {

GregorianCalendar::GregorianCalendar() { initDefaults(); }

DayNumber GregorianCalendar::dateToDayNumber(int day, int month, int year) const {
  std::int32_t m = month;
  std::int32_t y = year;
  // March becomes month 0 and February month 11, so January and February belong to the year
  // before.
  if (m > 2) {
    m -= 3;
  } else {
    m += 9;
    y -= 1;
  }
  std::int32_t c = y / 100;
  std::int32_t ya = y - 100 * c;
  // 146097 days make 400 years, 1461 make 4 years and 153 make five months from March on; the
  // divisions must truncate term by term. 1 January 2000 has m = 10, c = 19, ya = 99: 693960 +
  // 36159 + 306 + 1 + 1721119 = 2451545.
  return (146097 * c) / 4 + (1461 * ya) / 4 + (153 * m + 2) / 5 + day + 1721119;
}

void GregorianCalendar::dayNumberToDate(DayNumber n, int& day, int& month, int& year) const {
  // Undoes dateToDayNumber from the largest unit down: y first holds the century, j the year
  // within it, then m the month from March and d the day. 2451545 gives j = 730426, y = 19, j =
  // 99, m = 10, d = 1, hence 1 January 2000.
  std::int32_t j = n - 1721119;
  std::int32_t y = (4 * j - 1) / 146097;
  j = 4 * j - 1 - 146097 * y;
  std::int32_t d = j / 4;
  j = (4 * d + 3) / 1461;
  d = 4 * d + 3 - 1461 * j;
  d = (d + 4) / 4;
  std::int32_t m = (5 * d - 3) / 153;
  d = 5 * d - 3 - 153 * m;
  d = (d + 5) / 5;
  y = 100 * y + j;
  if (m < 10) {
    m += 3;
  } else {
    m -= 9;
    y += 1;
  }
  day = d;
  month = m;
  year = y;
}

bool GregorianCalendar::isLeapYear(int year) const {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int GregorianCalendar::daysInMonth(int month, int year) const {
  switch (month) {
    case 2: return isLeapYear(year) ? 29 : 28;
    case 4: case 6: case 9: case 11: return 30;
    default: return 31;
  }
}

int GregorianCalendar::goldenNumber(int year) const {
  // The remainder keeps the sign of a negative year, hence the correction; 0 stands for the last
  // year of the 19-year cycle. 2024 gives 2025 % 19 = 11.
  int g = (year + 1) % 19;
  if (g < 0) g += 19;
  return g == 0 ? 19 : g;
}

void GregorianCalendar::dateOfDayOfYear(int dayOfYear, int& day, int& month, int year) const {
  int leap = isLeapYear(year) ? 1 : 0;
  int s, q;
  // True up to the end of February in both kinds of year: day 60 of a leap year gives s = 488, q =
  // 15, so 29 February.
  if (dayOfYear - leap <= 59) {
    s = dayOfYear + 428;
    q = (s * 10) / 306;
    month = q - 13;
  } else {
    s = dayOfYear - leap + 63;
    q = (s * 10) / 306;
    month = q - 1;
  }
  day = s - (q * 306) / 10;
  // The formula puts 31 January, 31 March and 31 August at day 0 of the next month: day 31 gives s
  // = 459, q = 15, month 2, day 0.
  if (day == 0) {
    day = 31;
    month -= 1;
  }
}

int GregorianCalendar::weekNumber(int day, int month, int year) const {
  DayNumber first = dateToDayNumber(1, 1, year);
  // Week 1 is the week with the year's first Thursday. 1 January 2000 is a Saturday (5), so that
  // Thursday is the 6th and week 1 starts on the 3rd.
  int firstThursday = 1 + ((3 - static_cast<int>(first % 7)) + 7) % 7;  // 1-7
  DayNumber start = first + (firstThursday - 3) - 1;                   // Monday of week 1
  DayNumber n = dateToDayNumber(day, month, year);
  DayNumber mondayOfWeek = n - n % 7;
  // Days before week 1 carry the last week number of the previous year: 1 January 2000 is in week
  // 52. The recursion goes one level deep, as 31 December never lies before week 1.
  if (mondayOfWeek < start) return weekNumber(31, 12, year - 1);
  int w = static_cast<int>((mondayOfWeek - start) / 7) + 1;
  // When the year ends on Monday to Wednesday, the first Thursday of the next year lies in this
  // same week, which is therefore its week 1.
  if (w == 53 && weekday(31, 12, year) <= wednesday) w = 1;
  return w;
}

int GregorianCalendar::easterDayOfYear(int year) const {
  // Epact of golden number 1 in the year's century (the solar and lunar equations).
  int c = year <= 1699 ? 1 : year <= 1899 ? 0 : year <= 2199 ? 29 : year <= 2299 ? 28
          : year <= 2400 ? 27 : 28;
  int g = goldenNumber(year);
  int epact = (c + 11 * (g - 1)) % 30;
  // Turns the epact into the full moon's date; the added 30 keeps the remainder positive. 2024 has
  // golden number 11 and epact 19, so p = 5: 25 March, and Easter is 31 March.
  int p = ((23 - epact) % 30 + 30) % 30 + 1;  // 1 = 21 March ... 30 = 19 April
  int day, month;
  if (p <= 11) {
    day = 20 + p;
    month = 3;
  } else {
    day = p - 11;
    month = 4;
  }
  // The two exceptions of the Gregorian computation, without which Easter could come a week late:
  // in 1981 the full moon moves from Sunday 19 to 18 April, so Easter stays on the 19th.
  if (month == 4 && day == 19) {
    day = 18;
  } else if (month == 4 && day == 18 && g > 11) {
    day = 17;
  }
  // Easter Sunday is the first Sunday strictly after the Paschal full moon.
  do {
    if (!nextDay(day, month, year)) break;
  } while (weekday(day, month, year) != sunday);
  return dayOfYear(day, month, year);
}

int GregorianCalendar::firstAdventDayOfYear(int year) const {
  // The first Sunday of Advent lies between 27 November and 3 December; the 27th itself counts.
  int day = 27, month = 11;
  while (weekday(day, month, year) != sunday && nextDay(day, month, year)) {
  }
  return dayOfYear(day, month, year);
}

int GregorianCalendar::holidayDayOfYear(const HolidayRuleRecord& rule, int year) const {
  if (!ruleInYearRange(rule.firstYear, rule.lastYear, year)) return 0;
  int leap = isLeapYear(year) ? 1 : 0;
  switch (rule.kind) {
    case holiday_kind::date:
      // The value counts days of a common year, so from 1 March on a leap year adds one: 60
      // becomes 61.
      return rule.value + ((leap && rule.value > 59) ? 1 : 0);
    case holiday_kind::weekday: {
      int v = rule.value + ((leap && rule.value > 59) ? 1 : 0);
      if (v < 1 || v > 365 + leap || rule.weekday > 6) return 0;  // damaged rule
      int day, month, y = year;
      dateOfDayOfYear(v, day, month, year);
      for (int step = 0; step < 7 && weekday(day, month, y) != rule.weekday; ++step)
        if (!nextDay(day, month, y)) return 0;
      // A search that runs into January belongs to no day of this year.
      if (y != year || weekday(day, month, y) != rule.weekday) return 0;
      return dayOfYear(day, month, y);
    }
    case holiday_kind::easter:
      return easterDayOfYear(year) + rule.value;
    case holiday_kind::advent:
      return firstAdventDayOfYear(year) + rule.value;
    case holiday_kind::leapDay:
      return leap ? 60 : 0;
    default:
      return 0;
  }
}

}  // namespace calendar
