// The Gregorian calendar (type letter 'G'), applied throughout 1582-2399, also
// before the historical reform of October 1582.
#pragma once

#include "calendar/calendar_definition.h"

namespace calendar {

class GregorianCalendar : public CalendarDefinition {
 public:
  // An arithmetic-only calendar: no names, no holiday rules, loaded.
  GregorianCalendar();

  DayNumber dateToDayNumber(int day, int month, int year) const override;
  void dayNumberToDate(DayNumber n, int& day, int& month, int& year) const override;
  int firstYear() const override { return 1582; }
  int lastYear() const override { return 2399; }
  DayNumber firstDayNumber() const override { return 2298874; }
  DayNumber lastDayNumber() const override { return 2597641; }
  int daysInMonth(int month, int year) const override;
  bool isLeapYear(int year) const override;
  int goldenNumber(int year) const override;
  void dateOfDayOfYear(int dayOfYear, int& day, int& month, int year) const override;
  int weekNumber(int day, int month, int year) const override;
  int easterDayOfYear(int year) const override;
  int firstAdventDayOfYear(int year) const override;
  int holidayDayOfYear(const HolidayRuleRecord& rule, int year) const override;
  char calendarType() const override { return 'G'; }
};

}  // namespace calendar
