#include "recurrence/next_occurrence.h"

#include <algorithm>

namespace recurrence {

using calendar::CalendarDefinition;
using calendar::DayNumber;

namespace {

// The occurrence a stands for: the date it was due on and the month (or, kind 8, the
// week) it belongs to. An occurrence moved off free days (also into a neighbouring
// month), or one of a week that runs over the month's end, still counts for its own
// month, so the next one is found from there.
struct Base {
  DayNumber due;
  int month, year;
};

bool isWeekday(int w) { return w >= 0 && w <= 6; }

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
  // a's day of the month in the month after the base month (the last day when that
  // month is shorter), where a second try starts; 0 at the end of the range.
  DayNumber sameDayNextMonth(DayNumber a, const Base& base) const {
    int d, m, y;
    cal_.dayNumberToDate(a, d, m, y);
    m = base.month;
    y = base.year;
    if (!cal_.nextMonth(m, y)) return 0;
    return day(std::min(d, cal_.daysInMonth(m, y)), m, y);
  }
  DayNumber retry(DayNumber from) const { return from == 0 ? 0 : compute(from, true); }

  // The unmoved date of the rule in a month (kinds 3, 5, 6, 9), 0 when it has none.
  DayNumber dueInMonth(int m, int y) const;
  DayNumber dayOfMonthDue(int m, int y) const;
  DayNumber weekOfMonthDue(int m, int y) const;
  DayNumber nthWeekdayDue(int m, int y) const;
  Base baseOf(DayNumber a, bool secondTry) const;

  DayNumber everyNDays(DayNumber a) const;
  DayNumber everyNWorkingDays(DayNumber a) const;
  DayNumber monthlyOnDay(DayNumber a, const Base& base, bool secondTry) const;
  DayNumber monthlyOnWorkingDay(int m, int y) const;
  DayNumber monthlyWeekOfMonth(DayNumber a, const Base& base, bool secondTry) const;
  DayNumber monthlyNthWeekday(DayNumber a, const Base& base, bool secondTry) const;
  DayNumber yearly(DayNumber a, int d, int m, int y, bool secondTry) const;
  DayNumber weekly(const Base& base) const;
  DayNumber dateOnWeekday(DayNumber a, const Base& base, bool secondTry) const;
  DayNumber fromHoliday(DayNumber a, int y) const;

  const RecurrenceRule& rule_;
  const CalendarDefinition& cal_;
  const CalendarDefinition* main_;
};

DayNumber NextDate::compute(DayNumber a, bool secondTry) const {
  if (!cal_.isValidDayNumber(a)) return 0;
  int d, m, y;
  cal_.dayNumberToDate(a, d, m, y);
  const Base base = baseOf(a, secondTry);
  switch (static_cast<RecurrenceKind>(rule_.kind)) {
    case RecurrenceKind::everyNDays: return everyNDays(a);
    case RecurrenceKind::everyNWorkingDays: return everyNWorkingDays(a);
    case RecurrenceKind::monthlyOnDay: return monthlyOnDay(a, base, secondTry);
    case RecurrenceKind::monthlyOnWorkingDay: return monthlyOnWorkingDay(m, y);
    case RecurrenceKind::monthlyWeekOfMonth: return monthlyWeekOfMonth(a, base, secondTry);
    case RecurrenceKind::monthlyNthWeekday: return monthlyNthWeekday(a, base, secondTry);
    case RecurrenceKind::yearly: return yearly(a, d, m, y, secondTry);
    case RecurrenceKind::weekly: return weekly(base);
    case RecurrenceKind::dateOnWeekday: return dateOnWeekday(a, base, secondTry);
    case RecurrenceKind::fromHoliday: return fromHoliday(a, y);
    default: return 0;
  }
}

DayNumber NextDate::dueInMonth(int m, int y) const {
  switch (static_cast<RecurrenceKind>(rule_.kind)) {
    case RecurrenceKind::monthlyOnDay: return dayOfMonthDue(m, y);
    case RecurrenceKind::monthlyWeekOfMonth: return isWeekday(rule_.p3) ? weekOfMonthDue(m, y) : 0;
    case RecurrenceKind::monthlyNthWeekday: return isWeekday(rule_.p3) ? nthWeekdayDue(m, y) : 0;
    case RecurrenceKind::dateOnWeekday:
      if (!cal_.isValidDate(rule_.p1, m, y) || cal_.weekday(rule_.p1, m, y) != rule_.p2) return 0;
      return day(rule_.p1, m, y);
    default: return 0;
  }
}

Base NextDate::baseOf(DayNumber a, bool secondTry) const {
  int d, m, y;
  cal_.dayNumberToDate(a, d, m, y);
  Base own{a, m, y};
  if (secondTry) return own;
  const auto kind = static_cast<RecurrenceKind>(rule_.kind);
  if (kind == RecurrenceKind::weekly) {
    if (rule_.holidayShift == 0 || !isWeekday(rule_.p2)) return own;
    int back = (cal_.weekday(d, m, y) - rule_.p2 + 7) % 7;
    if (back == 0) return own;
    DayNumber before = a - back, after = a + (7 - back);
    if (rule_.holidayShift > 0 && shift(before) == a) return Base{before, m, y};
    if (rule_.holidayShift < 0 && shift(after) == a) return Base{after, m, y};
    return own;
  }
  if (kind != RecurrenceKind::monthlyOnDay && kind != RecurrenceKind::monthlyWeekOfMonth &&
      kind != RecurrenceKind::monthlyNthWeekday && kind != RecurrenceKind::dateOnWeekday)
    return own;
  auto belongsTo = [&](int month, int year) {
    DayNumber due = dueInMonth(month, year);
    return due != 0 && cal_.isValidDayNumber(due) && shift(due) == a ? due : DayNumber{0};
  };
  // Moved within its own month (the base date then still lies ahead of a).
  if (rule_.holidayShift != 0)
    if (DayNumber due = belongsTo(m, y)) return Base{due, m, y};
  int pm = m, py = y;
  if (cal_.previousMonth(pm, py))
    if (DayNumber due = belongsTo(pm, py)) return Base{due, pm, py};
  int nm = m, ny = y;
  if (rule_.holidayShift < 0 && cal_.nextMonth(nm, ny))
    if (DayNumber due = belongsTo(nm, ny)) return Base{due, nm, ny};
  return own;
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

// Day p2 of the month (the month's last day when it is shorter), or day |p2| counted
// back from its end, where a count beyond the month's start ends on its first day.
DayNumber NextDate::dayOfMonthDue(int m, int y) const {
  const int last = cal_.daysInMonth(m, y);
  if (rule_.p2 > 0) return day(std::min<int>(rule_.p2, last), m, y);
  int cd = last, cm = m, cy = y;
  for (int i = 0; i < -rule_.p2 - 1 && cm == m; ++i)
    if (!cal_.previousDay(cd, cm, cy)) break;
  return day(cm != m ? 1 : cd, m, y);
}

DayNumber NextDate::monthlyOnDay(DayNumber a, const Base& base, bool secondTry) const {
  int mm = base.month, yy = base.year;
  // From the end of the month: the base month's date still counts when it lies ahead.
  const bool thisMonth = rule_.p2 <= 0 && rule_.p1 >= 1 && dueInMonth(mm, yy) > base.due;
  if (!addMonths(thisMonth ? rule_.p1 - 1 : rule_.p1, mm, yy)) return 0;
  DayNumber r = shift(dayOfMonthDue(mm, yy));
  if (r > a || secondTry) return r;
  // This month's date was moved back onto a: the next one is p1 months on.
  if (thisMonth) return retry(dueInMonth(base.month, base.year));
  return retry(sameDayNextMonth(a, base));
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
DayNumber NextDate::weekOfMonthDue(int m, int y) const {
  const int last = cal_.daysInMonth(m, y);
  const int lastWeekday = cal_.weekday(last, m, y);
  int monday;
  if (rule_.p2 > 0) {
    monday = 1 + (7 - cal_.weekday(1, m, y)) % 7;
    for (int i = 1; i < std::min<int>(rule_.p2, 6); ++i)
      if (monday + 7 <= last) monday += 7;
  } else {
    const int lastMonday = last - lastWeekday;
    monday = lastWeekday == calendar::sunday ? lastMonday : lastMonday - 7;
    for (int i = 1; i < std::min(-rule_.p2, 6); ++i) monday -= 7;
    while (monday < 1) monday += 7;
  }
  return day(monday, m, y) + rule_.p3;
}

DayNumber NextDate::monthlyWeekOfMonth(DayNumber a, const Base& base, bool secondTry) const {
  if (!isWeekday(rule_.p3)) return 0;
  int mm = base.month, yy = base.year;
  if (!addMonths(rule_.p1, mm, yy)) return 0;
  DayNumber r = shift(weekOfMonthDue(mm, yy));
  if (r <= a && !secondTry) return retry(sameDayNextMonth(a, base));
  return r;
}

DayNumber NextDate::nthWeekdayDue(int m, int y) const {
  const int last = cal_.daysInMonth(m, y);
  int d;
  if (rule_.p2 > 0) {
    d = 1 + (rule_.p3 - cal_.weekday(1, m, y) + 7) % 7;
    for (int i = 1; i < std::min<int>(rule_.p2, 6); ++i)
      if (d + 7 <= last) d += 7;
  } else {
    d = last - (cal_.weekday(last, m, y) - rule_.p3 + 7) % 7;
    for (int i = 1; i < std::min(-rule_.p2, 6); ++i)
      if (d - 7 >= 1) d -= 7;
  }
  return day(d, m, y);
}

DayNumber NextDate::monthlyNthWeekday(DayNumber a, const Base& base, bool secondTry) const {
  if (!isWeekday(rule_.p3)) return 0;
  int mm = base.month, yy = base.year;
  if (!addMonths(rule_.p1, mm, yy)) return 0;
  DayNumber r = shift(nthWeekdayDue(mm, yy));
  if (r <= a && !secondTry) return retry(sameDayNextMonth(a, base));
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
DayNumber NextDate::weekly(const Base& base) const {
  if (!isWeekday(rule_.p2)) return 0;
  int d, m, y;
  cal_.dayNumberToDate(base.due, d, m, y);
  DayNumber onWeekday = base.due + (rule_.p2 - cal_.weekday(d, m, y) + 7) % 7;
  return shift(onWeekday + 7 * rule_.p1);
}

// The first month after a's in which day p1 exists and falls on weekday p2.
DayNumber NextDate::dateOnWeekday(DayNumber a, const Base& base, bool secondTry) const {
  const int p1 = rule_.p1, p2 = rule_.p2;
  if (p1 < 1 || p1 > 31 || !isWeekday(p2)) return 0;
  int mm = base.month, yy = base.year;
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
