#include "recurrence/next_occurrence.h"

#include <algorithm>

namespace recurrence {

using calendar::CalendarDefinition;
using calendar::DayNumber;

namespace {

class NextDate {
 public:
  NextDate(const RecurrenceRule& rule, const CalendarDefinition& cal, const CalendarDefinition* main)
      : rule_(rule), cal_(cal), main_(main) {}

  DayNumber compute(DayNumber a, bool secondTry) const;

 private:
  DayNumber shift(DayNumber d) const { return shiftOffFreeDay(d, rule_, main_); }
  bool freeInMain(DayNumber n) const { return main_ != nullptr && main_->isFreeDayNumber(n); }
  DayNumber day(int d, int m, int y) const { return cal_.dateToDayNumber(d, m, y); }
  // Steps the month n times; false when the calendar's range ends.
  bool addMonths(int n, int& m, int& y) const {
    for (int i = 0; i < n; ++i)
      if (!cal_.nextMonth(m, y)) return false;
    return true;
  }
  // The same day of the month in the month after a's (the last day when the month is
  // shorter), where a second try starts; 0 at the end of the range.
  DayNumber sameDayNextMonth(DayNumber a) const {
    int d, m, y;
    cal_.dayNumberToDate(a, d, m, y);
    if (!cal_.nextMonth(m, y)) return 0;
    return day(std::min(d, cal_.daysInMonth(m, y)), m, y);
  }
  DayNumber retry(DayNumber from) const { return from == 0 ? 0 : compute(from, true); }

  DayNumber everyNDays(DayNumber a) const;
  DayNumber everyNWorkingDays(DayNumber a) const;
  DayNumber monthlyOnDay(DayNumber a, int d, int m, int y, bool secondTry) const;
  DayNumber monthlyOnWorkingDay(int m, int y) const;
  DayNumber monthlyWeekOfMonth(DayNumber a, int m, int y, bool secondTry) const;
  DayNumber monthlyNthWeekday(DayNumber a, int m, int y, bool secondTry) const;
  DayNumber yearly(DayNumber a, int d, int m, int y, bool secondTry) const;
  DayNumber weekly(DayNumber a) const;
  DayNumber dateOnWeekday(DayNumber a, int m, int y, bool secondTry) const;
  DayNumber fromHoliday(DayNumber a, int y) const;

  const RecurrenceRule& rule_;
  const CalendarDefinition& cal_;
  const CalendarDefinition* main_;
};

bool isWeekday(int w) { return w >= 0 && w <= 6; }

DayNumber NextDate::compute(DayNumber a, bool secondTry) const {
  if (!cal_.isValidDayNumber(a)) return 0;
  int d, m, y;
  cal_.dayNumberToDate(a, d, m, y);
  switch (static_cast<RecurrenceKind>(rule_.kind)) {
    case RecurrenceKind::everyNDays: return everyNDays(a);
    case RecurrenceKind::everyNWorkingDays: return everyNWorkingDays(a);
    case RecurrenceKind::monthlyOnDay: return monthlyOnDay(a, d, m, y, secondTry);
    case RecurrenceKind::monthlyOnWorkingDay: return monthlyOnWorkingDay(m, y);
    case RecurrenceKind::monthlyWeekOfMonth: return monthlyWeekOfMonth(a, m, y, secondTry);
    case RecurrenceKind::monthlyNthWeekday: return monthlyNthWeekday(a, m, y, secondTry);
    case RecurrenceKind::yearly: return yearly(a, d, m, y, secondTry);
    case RecurrenceKind::weekly: return weekly(a);
    case RecurrenceKind::dateOnWeekday: return dateOnWeekday(a, m, y, secondTry);
    case RecurrenceKind::fromHoliday: return fromHoliday(a, y);
    default: return 0;
  }
}

// a + k * p1 for k = 1, 2, ..., each moved off free days; the first that lies after a
// (moving back can land on a or before it again).
DayNumber NextDate::everyNDays(DayNumber a) const {
  if (rule_.p1 < 1) return 0;
  for (DayNumber candidate = a + rule_.p1; cal_.isValidDayNumber(candidate); candidate += rule_.p1) {
    DayNumber r = shift(candidate);
    if (r > a) return r;
  }
  return 0;
}

DayNumber NextDate::everyNWorkingDays(DayNumber a) const {
  if (rule_.p1 < 1) return 0;
  DayNumber r = a;
  for (int count = 0; count < rule_.p1;) {
    ++r;
    if (!cal_.isValidDayNumber(r)) return 0;
    if (!freeInMain(r)) ++count;
  }
  return shift(r);
}

DayNumber NextDate::monthlyOnDay(DayNumber a, int d, int m, int y, bool secondTry) const {
  const int p1 = rule_.p1, p2 = rule_.p2;
  int dd = 0, mm = m, yy = y;
  if (p2 > 0) {
    if (!addMonths(p1, mm, yy)) return 0;
    dd = std::min(p2, cal_.daysInMonth(mm, yy));
  } else {
    // Day |p2| counted back from the month's end; a count beyond the month's start
    // ends on its first day.
    auto fromEnd = [&](int month, int year) {
      int cd = cal_.daysInMonth(month, year), cm = month, cy = year;
      for (int i = 0; i < -p2 - 1 && cm == month; ++i)
        if (!cal_.previousDay(cd, cm, cy)) break;
      if (cm != month) cd = 1;
      return cd;
    };
    int months = fromEnd(m, y) > d ? p1 - 1 : p1;
    if (!addMonths(months, mm, yy)) return 0;
    dd = fromEnd(mm, yy);
  }
  DayNumber r = shift(day(dd, mm, yy));
  if (r > a || secondTry) return r;
  return retry(sameDayNextMonth(a));
}

// The p2-th working day of the month p1 months on (from the end when p2 < 0). A count
// that runs out of the month gives its last (first) working day.
DayNumber NextDate::monthlyOnWorkingDay(int m, int y) const {
  int mm = m, yy = y;
  if (!addMonths(rule_.p1, mm, yy)) return 0;
  const int last = cal_.daysInMonth(mm, yy);
  auto worksInMain = [&](int d) { return !freeInMain(day(d, mm, yy)); };
  if (rule_.p2 > 0) {
    int n = 0;
    for (int d = 1; d <= last; ++d)
      if (worksInMain(d) && ++n >= rule_.p2) return day(d, mm, yy);
    for (int d = last; d >= 1; --d)
      if (worksInMain(d)) return day(d, mm, yy);
    return day(last, mm, yy);
  }
  // Counting backwards the free days are the rule calendar's own.
  auto counts = [&](int d) { return main_ == nullptr || !cal_.isFreeDayNumber(day(d, mm, yy)); };
  const int target = -rule_.p2;
  int n = 0;
  for (int d = last; d >= 1; --d)
    if (counts(d) && ++n >= target) return day(d, mm, yy);
  for (int d = 1; d <= last; ++d)
    if (worksInMain(d)) return day(d, mm, yy);
  return day(1, mm, yy);
}

// Weeks are counted by their Mondays; weekday p3 of that week may fall in the next month.
DayNumber NextDate::monthlyWeekOfMonth(DayNumber a, int m, int y, bool secondTry) const {
  if (!isWeekday(rule_.p3)) return 0;
  int mm = m, yy = y;
  if (!addMonths(rule_.p1, mm, yy)) return 0;
  const int last = cal_.daysInMonth(mm, yy);
  const int lastWeekday = cal_.weekday(last, mm, yy);
  int monday;
  if (rule_.p2 > 0) {
    monday = 1 + (7 - cal_.weekday(1, mm, yy)) % 7;
    for (int i = 1; i < std::min<int>(rule_.p2, 6); ++i)
      if (monday + 7 <= last) monday += 7;
  } else {
    const int lastMonday = last - lastWeekday;
    monday = lastWeekday == calendar::sunday ? lastMonday : lastMonday - 7;
    for (int i = 1; i < std::min(-rule_.p2, 6); ++i) monday -= 7;
    while (monday < 1) monday += 7;
  }
  DayNumber r = shift(day(monday, mm, yy) + rule_.p3);
  if (r <= a && !secondTry) return retry(sameDayNextMonth(a));
  return r;
}

DayNumber NextDate::monthlyNthWeekday(DayNumber a, int m, int y, bool secondTry) const {
  if (!isWeekday(rule_.p3)) return 0;
  int mm = m, yy = y;
  if (!addMonths(rule_.p1, mm, yy)) return 0;
  const int last = cal_.daysInMonth(mm, yy);
  int d;
  if (rule_.p2 > 0) {
    d = 1 + (rule_.p3 - cal_.weekday(1, mm, yy) + 7) % 7;
    for (int i = 1; i < std::min<int>(rule_.p2, 6); ++i)
      if (d + 7 <= last) d += 7;
  } else {
    d = last - (cal_.weekday(last, mm, yy) - rule_.p3 + 7) % 7;
    for (int i = 1; i < std::min(-rule_.p2, 6); ++i)
      if (d - 7 >= 1) d -= 7;
  }
  DayNumber r = shift(day(d, mm, yy));
  if (r <= a && !secondTry) return retry(sameDayNextMonth(a));
  return r;
}

// Day p1 of month p2 every p3 years: this year when a lies before that date, else the
// next; then p3 - 1 more years. A day the month lacks (29 February) becomes the month's
// last day in the year reached.
DayNumber NextDate::yearly(DayNumber a, int d, int m, int y, bool secondTry) const {
  const int p1 = rule_.p1, p2 = rule_.p2;
  if (p2 < 1 || p2 > cal_.monthsInYear(y) || p1 < 1 || p1 > 31) return 0;
  int yy = y;
  const bool beforeThisYear = m < p2 || (m == p2 && d < p1);
  if (!beforeThisYear && !cal_.addYears(1, yy)) return 0;
  for (int i = 1; i < rule_.p3; ++i)
    if (!cal_.addYears(1, yy)) return 0;
  DayNumber r = shift(day(std::min(p1, cal_.daysInMonth(p2, yy)), p2, yy));
  if (r <= a && !secondTry) {
    if (!cal_.isValidYear(y + 1)) return 0;
    return retry(day(std::min(d, cal_.daysInMonth(m, y + 1)), m, y + 1));
  }
  return r;
}

// The next day with weekday p2 (a itself when it has it), p1 weeks on.
DayNumber NextDate::weekly(DayNumber a) const {
  if (!isWeekday(rule_.p2)) return 0;
  int d, m, y;
  cal_.dayNumberToDate(a, d, m, y);
  DayNumber onWeekday = a + (rule_.p2 - cal_.weekday(d, m, y) + 7) % 7;
  return shift(onWeekday + 7 * rule_.p1);
}

// The first month after a's in which day p1 exists and falls on weekday p2.
DayNumber NextDate::dateOnWeekday(DayNumber a, int m, int y, bool secondTry) const {
  const int p1 = rule_.p1, p2 = rule_.p2;
  if (p1 < 1 || p1 > 31 || !isWeekday(p2)) return 0;
  int mm = m, yy = y;
  do {
    if (!cal_.nextMonth(mm, yy)) return 0;
  } while (!cal_.isValidDate(p1, mm, yy) || cal_.weekday(p1, mm, yy) != p2);
  const DayNumber found = day(p1, mm, yy);
  DayNumber r = shift(found);
  // Moved back onto a: the search goes on after the month found.
  if (r <= a && !secondTry) return retry(found);
  return r;
}

// The embedded holiday (year limits open) plus the distance, in the first year from a's
// on where it falls after a.
DayNumber NextDate::fromHoliday(DayNumber a, int y) const {
  calendar::HolidayRuleRecord holiday = rule_.holidayRule();
  const int distance = holiday.firstYear;
  holiday.firstYear = 0;
  holiday.lastYear = 0;
  int yy = y;
  for (;;) {
    int h = cal_.holidayDayOfYear(holiday, yy);
    if (h != 0) {
      DayNumber r = shift(cal_.dayNumberOfDayOfYear(h, yy) + distance);
      if (r > a) return r;
    }
    if (!cal_.addYears(1, yy)) return 0;
  }
}

}  // namespace

DayNumber shiftOffFreeDay(DayNumber d, const RecurrenceRule& rule, const CalendarDefinition* mainCalendar) {
  if (rule.holidayShift == 0 || mainCalendar == nullptr) return d;
  while (mainCalendar->isValidDayNumber(d + rule.holidayShift) && mainCalendar->isFreeDayNumber(d))
    d += rule.holidayShift;
  return d;
}

DayNumber nextOccurrence(DayNumber a, const RecurrenceRule& rule, const CalendarDefinition& calendar,
                         const CalendarDefinition* mainCalendar) {
  DayNumber r = NextDate(rule, calendar, mainCalendar).compute(a, false);
  // Callers step from result to result: a date that does not advance ends the series.
  if (r != 0 && (!calendar.isValidDayNumber(r) || r <= a)) return 0;
  return r;
}

}  // namespace recurrence
