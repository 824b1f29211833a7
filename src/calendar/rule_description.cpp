// The one-line German description of a holiday rule, shown in the rule editor.
#include <cstdlib>

#include "calendar/calendar_definition.h"
#include "platform/cp437.h"

namespace calendar {

namespace {
std::string distanceText(int value) {
  if (value == 0) return {};
  int a = std::abs(value);
  std::string s = std::to_string(a) + " Tag";
  if (a != 1) s += "e";
  s += value < 0 ? " vor " : " nach ";
  return s;
}
}  // namespace

int CalendarDefinition::commonYearNear(int year) const {
  while (isLeapYear(year)) {
    if (!addYears(1, year) && !addYears(-1, year)) break;
  }
  return year;
}

std::string CalendarDefinition::describeRule(int ruleIndex) const {
  if (ruleIndex < 0 || static_cast<std::size_t>(ruleIndex) >= holidayRules_.size()) return {};
  const HolidayRuleRecord& r = holidayRules_[static_cast<std::size_t>(ruleIndex)].rule;

  // Dates are shown in a common year: the current one, or the nearest one after it.
  int d, m, y;
  getCurrentDate(d, m, y);
  const int commonYear = commonYearNear(y);
  auto dayMonth = [&](int value) {
    int day, month;
    dateOfDayOfYear(value, day, month, commonYear);
    return dateText(day, month, commonYear).substr(0, 6);
  };

  switch (r.kind) {
    case 'A':
      return r.value == 0 ? std::string("1. Advent") : distanceText(r.value) + "dem 1. Advent";
    case 'O':
      return distanceText(r.value) + "Ostersonntag";
    case 'D': case 'F': case 'H': case 'M':
      return "am " + dayMonth(r.value);
    case 'W':
      return "am 1. " + weekdayName(r.weekday) + " ab dem " + dayMonth(r.value);
    case 'S':
      return std::string("In Schaltjahren ") +
             (r.value == 0 ? std::string("am Schalttag") : "am " + std::to_string(r.value) + ". Schalttag");
    default:
      return {};
  }
}

}  // namespace calendar
