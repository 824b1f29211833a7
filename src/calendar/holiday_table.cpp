// Which holidays fall on a day, and which days are free.
#include <new>

#include "calendar/calendar_definition.h"

namespace calendar {

// A year of 0 or one outside the calendar is replaced by the year of the current date;
// getCurrentDate writes it into the parameter, which both calls below then use.
DayNumber CalendarDefinition::holidayDayNumber(const HolidayRuleRecord& rule, int year) const {
  if (year == 0 || !isValidYear(year)) {
    int d, m;
    getCurrentDate(d, m, year);
  }
  return dayNumberOfDayOfYear(holidayDayOfYear(rule, year), year);
}

// Keeps the tables of two years, so that views alternating between neighbouring years do not
// rebuild one each time. With 2023 and 2024 held and 2024 used last, asking for 2025 overwrites
// 2023. The returned pointer refers to a table that later calls may refill, so it should be used
// at once. Null means that the calendar has no table.
const CalendarDefinition::YearTable* CalendarDefinition::tableFor(int year) const {
  if (!hasTable_) return nullptr;
  for (int i = 0; i < 2; ++i) {
    if (tables_[static_cast<std::size_t>(i)].year == year && year != 0) {
      newestTable_ = i;
      return &tables_[static_cast<std::size_t>(i)];
    }
  }
  // Replace the older of the two tables.
  newestTable_ = 1 - newestTable_;
  buildHolidayTable(year);
  return &tables_[static_cast<std::size_t>(newestTable_)];
}

void CalendarDefinition::buildHolidayTable(int year) const {
  if (!hasTable_) return;
  YearTable& t = tables_[static_cast<std::size_t>(newestTable_)];
  t.days.assign(holidayTableDays, HolidaySlots{});
  // Year 0 marks a table as unusable, and tableFor never matches it. The real year is set after
  // the last rule, so a half-filled table is not taken for a finished one.
  t.year = 0;
  for (std::size_t i = 0; i < holidayRules_.size(); ++i) {
    // Inactive rules are entered as well; hasActiveHoliday looks at the flag later. A rule whose
    // day lies outside the table is skipped for this year.
    int d = holidayDayOfYear(holidayRules_[i].rule, year);
    if (d < 1 || d > holidayTableDays) continue;
    // The rule takes the first free slot, so used slots stand at the front in list order and
    // readers can stop at the first negative index.
    for (auto& slot : t.days[static_cast<std::size_t>(d - 1)].index) {
      if (slot < 0) {
        slot = static_cast<std::int16_t>(i);
        break;
      }
    }  // a fifth holiday on one day is left out
  }
  t.year = year;
}

// Copies the slots out, so the caller's result survives a later rebuild of the table. A day
// outside the table or a calendar without one gives empty slots.
void CalendarDefinition::holidaysOfDay(int dayOfYear, int year, HolidaySlots& slots) const {
  slots = HolidaySlots{};
  if (dayOfYear < 1 || dayOfYear > holidayTableDays) return;
  const YearTable* t = tableFor(year);
  if (t == nullptr) return;
  slots = t->days[static_cast<std::size_t>(dayOfYear - 1)];
}

HolidaySlots CalendarDefinition::holidaysOfDay(int dayOfYear, int year) const {
  HolidaySlots s;
  holidaysOfDay(dayOfYear, year, s);
  return s;
}

bool CalendarDefinition::isWeekendDay(int weekday) const {
  for (const auto& slot : header_.weekend)
    if (slot.enabled && slot.weekday == weekday) return true;
  return false;
}

bool CalendarDefinition::hasActiveHoliday(int dayOfYear, int year) const {
  HolidaySlots slots;
  holidaysOfDay(dayOfYear, year, slots);
  for (std::int16_t i : slots.index) {
    if (i < 0) break;
    // An index past the end of the rule list is passed over instead of being read.
    if (static_cast<std::size_t>(i) < holidayRules_.size() &&
        holidayRules_[static_cast<std::size_t>(i)].rule.active)
      return true;
  }
  return false;
}

bool CalendarDefinition::isFreeDayBase(int dayOfYear, int day, int month, int year) const {
  // The holiday table is consulted only when the weekday alone does not make the day free.
  return isWeekendDay(weekday(day, month, year)) || hasActiveHoliday(dayOfYear, year);
}

bool CalendarDefinition::isFreeDay(int dayOfYear, int day, int month, int year) const {
  return isFreeDayBase(dayOfYear, day, month, year);
}

bool CalendarDefinition::isFreeDayNumber(DayNumber n) const {
  if (!isValidDayNumber(n)) return false;
  int d, m, y;
  dayNumberToDate(n, d, m, y);
  return isFreeDay(dayOfYear(d, m, y), d, m, y);
}

// Appends to lines without clearing them and lists inactive holidays too. When memory runs out the
// result is false, and lines added up to then remain.
bool CalendarDefinition::listHolidaysOfMonth(std::vector<std::string>& lines) const {
  int day, month, year;
  getCurrentDate(day, month, year);
  try {
    int last = daysInMonth(month, year);
    for (int d = 1; d <= last; ++d) {
      HolidaySlots slots;
      holidaysOfDay(dayOfYear(d, month, year), year, slots);
      for (std::int16_t i : slots.index) {
        if (i < 0) break;
        if (static_cast<std::size_t>(i) >= holidayRules_.size()) continue;
        std::string line = dateText(d, month, year).substr(0, 6);
        line += ": ";
        line += holidayRules_[static_cast<std::size_t>(i)].name;
        lines.push_back(std::move(line));
      }
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace calendar
