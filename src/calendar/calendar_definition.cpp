/*
 * Holds one calendar definition in memory and does the date work that can be built on a few
 * virtual operations such as dateToDayNumber, daysInMonth and the first and last year. Stepping
 * passes from days to months to years, and a step beyond the valid years returns false with its
 * arguments unchanged. Edits to the rules or the weekend set modified_ and mark both cached year
 * tables as empty. A whole definition comes in through assignDefinition, which leaves modified_ to
 * its caller. The tables get their storage in initDefaults.
 */
#include "calendar/calendar_definition.h"

#include <algorithm>
#include <new>

#include "platform/clock.h"

namespace calendar {

CalendarDefinition::~CalendarDefinition() = default;

// Calls the virtual dateToDayNumber, which is pure in this class, so it must not run from this
// class's constructor or destructor.
void CalendarDefinition::setToday() {
  platform::DateTime today = platform::now();
  currentDate_ = dateToDayNumber(today.day, today.month, today.year);
}

void CalendarDefinition::initDefaults() {
  setToday();
  header_.monthCount = 12;
  header_.weekdayCount = 7;
  maxWeekRow_ = 6;
  hasTable_ = false;
  try {
    for (auto& t : tables_) {
      t.year = 0;
      t.days.assign(holidayTableDays, HolidaySlots{});
    }
    // Reached only when both tables have their storage; loadContents later copies this flag into
    // loaded_, so a calendar without tables does not count as loaded.
    hasTable_ = true;
    loaded_ = true;
  } catch (const std::bad_alloc&) {
    // Without a table every day has no holidays; the object is not marked loaded.
    for (auto& t : tables_) t.days.clear();
  }
}

bool CalendarDefinition::isValidYear(int year) const {
  return firstYear() <= year && year <= lastYear();
}

// On failure year keeps its value; the month and day steps rely on this to fail without side
// effects.
bool CalendarDefinition::addYears(int delta, int& year) const {
  if (!isValidYear(year + delta)) return false;
  year += delta;
  return true;
}

int CalendarDefinition::monthsInYear(int) const { return header_.monthCount; }

std::string CalendarDefinition::monthName(int month) const {
  if (month < 1 || static_cast<std::size_t>(month) > monthNames_.size()) return {};
  return monthNames_[static_cast<std::size_t>(month - 1)];
}

int CalendarDefinition::weekday(int day, int month, int year) const {
  return static_cast<int>(dateToDayNumber(day, month, year) % 7);
}

int CalendarDefinition::dayOfYear(int day, int month, int year) const {
  // Integer division stands in for a table of month lengths: January has 4284 / 10 - 428 = 0 days
  // before it, February 4590 / 10 - 428 = 31.
  if (month <= 2) return ((month + 13) * 306) / 10 - 428 + day;
  // From March on the leap day counts: 1 March is 1224 / 10 - 63 + 0 + 1 = 60 in a common year and
  // 61 in a leap year.
  return ((month + 1) * 306) / 10 - 63 + (isLeapYear(year) ? 1 : 0) + day;
}

void CalendarDefinition::setCurrentDate(int day, int month, int year) {
  currentDate_ = dateToDayNumber(day, month, year);
}

void CalendarDefinition::getCurrentDate(int& day, int& month, int& year) const {
  dayNumberToDate(currentDate_, day, month, year);
}

bool CalendarDefinition::isValidMonth(int month, int year) const {
  return 1 <= month && month <= monthsInYear(year);
}

bool CalendarDefinition::isValidDay(int day, int month, int year) const {
  return 1 <= day && day <= daysInMonth(month, year);
}

bool CalendarDefinition::isValidDate(int day, int month, int year) const {
  // The order matters: daysInMonth is asked only about a year and month already found valid.
  return isValidYear(year) && isValidMonth(month, year) && isValidDay(day, month, year);
}

bool CalendarDefinition::isValidDayNumber(DayNumber n) const {
  return firstDayNumber() <= n && n <= lastDayNumber();
}

bool CalendarDefinition::nextMonth(int& month, int& year) const {
  if (isValidMonth(month + 1, year)) {
    month += 1;
    return true;
  }
  if (addYears(1, year)) {
    month = 1;
    return true;
  }
  return false;
}

bool CalendarDefinition::previousMonth(int& month, int& year) const {
  if (isValidMonth(month - 1, year)) {
    month -= 1;
    return true;
  }
  if (addYears(-1, year)) {
    // addYears has already moved year back, so this is the last month of the new year.
    month = monthsInYear(year);
    return true;
  }
  return false;
}

bool CalendarDefinition::nextDay(int& day, int& month, int& year) const {
  if (day < daysInMonth(month, year)) {
    day += 1;
    return true;
  }
  if (nextMonth(month, year)) {
    day = 1;
    return true;
  }
  return false;
}

bool CalendarDefinition::previousDay(int& day, int& month, int& year) const {
  if (day > 1) {
    day -= 1;
    return true;
  }
  if (previousMonth(month, year)) {
    // month and year already name the earlier month here, so 1 March 1993 becomes 28 February.
    day = daysInMonth(month, year);
    return true;
  }
  return false;
}

std::string CalendarDefinition::weekdayName(int weekday) const {
  if (weekday < 0 || static_cast<std::size_t>(weekday) >= weekdayNames_.size()) return {};
  return weekdayNames_[static_cast<std::size_t>(weekday)];
}

int CalendarDefinition::dayNumberOfDayOfYear(int dayOfYear, int year) const {
  // Zero means "no such day", so it cannot stand for 31 December of the year before, although -1
  // does yield 30 December.
  if (dayOfYear == 0) return noDate;
  // The same as converting dateOfDayOfYear, continued across the year ends.
  return dateToDayNumber(1, 1, year) + dayOfYear - 1;
}

// Years of 365.25 days in whole numbers, counted from 1: n = 365 still gives 1, n = 366 gives 2.
std::int32_t CalendarDefinition::julianYear(DayNumber n) { return (n * 100) / 36525 + 1; }

int CalendarDefinition::indiction(std::int32_t julianYear) {
  // The argument counts years from 4713 before year 0, as julianYear does for Julian day numbers:
  // 6706 (1993) gives 1996 % 15 = 1.
  int r = static_cast<int>((julianYear - 4713 + 3) % 15);
  // The remainder is negative for a negative dividend; the shift brings it into 0 to 14, and 0
  // then stands for 15, the last year of the cycle.
  if (r < 0) r += 15;
  return r == 0 ? 15 : r;
}

// ---- editing

void CalendarDefinition::forgetHolidayTable() const {
  // Only the year marks go back to 0, the value initDefaults sets; the day vectors keep their
  // storage.
  for (auto& t : tables_) t.year = 0;
}

void CalendarDefinition::ruleListChanged() {
  modified_ = true;
  // The cast cannot overflow after an edit that adds a rule, because insertRule stops at 32767.
  header_.holidayCount = static_cast<std::int16_t>(holidayRules_.size());
  forgetHolidayTable();
}

void CalendarDefinition::setWeekdayName(int weekday, std::string name) {
  if (weekday < 0 || static_cast<std::size_t>(weekday) >= weekdayNames_.size()) return;
  // The file stores a name behind a single length byte, so 255 characters is the most it can hold.
  if (name.size() > 255) name.resize(255);
  weekdayNames_[static_cast<std::size_t>(weekday)] = std::move(name);
  modified_ = true;
}

void CalendarDefinition::setMonthName(int month, std::string name) {
  if (month < 1 || static_cast<std::size_t>(month) > monthNames_.size()) return;
  if (name.size() > 255) name.resize(255);
  monthNames_[static_cast<std::size_t>(month - 1)] = std::move(name);
  modified_ = true;
}

void CalendarDefinition::setWeekend(int slot, int weekday, bool enabled) {
  if (slot < 0 || slot > 1) return;
  header_.weekend[static_cast<std::size_t>(slot)] =
      WeekendSlot{static_cast<std::uint8_t>(weekday), static_cast<std::uint8_t>(enabled ? 1 : 0)};
  modified_ = true;
  forgetHolidayTable();
}

void CalendarDefinition::insertRule(std::size_t position, HolidayRule rule) {
  // The header keeps the count as a signed 16-bit number; a rule beyond that is dropped silently
  // and nothing is marked modified.
  if (holidayRules_.size() >= 32767) return;
  if (rule.name.size() > 255) rule.name.resize(255);
  // A position past the end appends.
  position = std::min(position, holidayRules_.size());
  holidayRules_.insert(holidayRules_.begin() + static_cast<std::ptrdiff_t>(position), std::move(rule));
  ruleListChanged();
}

void CalendarDefinition::appendRule(HolidayRule rule) {
  insertRule(holidayRules_.size(), std::move(rule));
}

void CalendarDefinition::replaceRule(std::size_t position, HolidayRule rule) {
  if (position >= holidayRules_.size()) return;
  if (rule.name.size() > 255) rule.name.resize(255);
  holidayRules_[position] = std::move(rule);
  ruleListChanged();
}

void CalendarDefinition::removeRule(std::size_t position) {
  if (position >= holidayRules_.size()) return;
  holidayRules_.erase(holidayRules_.begin() + static_cast<std::ptrdiff_t>(position));
  ruleListChanged();
}

void CalendarDefinition::moveRule(std::size_t from, std::size_t to) {
  if (from >= holidayRules_.size() || to >= holidayRules_.size()) return;
  HolidayRule rule = std::move(holidayRules_[from]);
  holidayRules_.erase(holidayRules_.begin() + static_cast<std::ptrdiff_t>(from));
  // "to" is the index in the finished list: moving 0 to 2 in A B C D gives B C A D. After the
  // erase the largest allowed value is just the end, so the insert stays valid.
  holidayRules_.insert(holidayRules_.begin() + static_cast<std::ptrdiff_t>(to), std::move(rule));
  ruleListChanged();
}

void CalendarDefinition::assignDefinition(const CalendarHeader& header,
                                          std::vector<std::string> weekdayNames,
                                          std::vector<std::string> monthNames,
                                          std::vector<HolidayRule> rules) {
  header_ = header;
  weekdayNames_ = std::move(weekdayNames);
  monthNames_ = std::move(monthNames);
  holidayRules_ = std::move(rules);
  // The counts always describe the lists, so that a written file reads back whole.
  header_.weekdayCount = static_cast<std::uint8_t>(weekdayNames_.size());
  header_.monthCount = static_cast<std::uint8_t>(monthNames_.size());
  header_.holidayCount = static_cast<std::int16_t>(holidayRules_.size());
  forgetHolidayTable();
}

void CalendarDefinition::makeEmptyDefinition() {
  CalendarHeader h;
  h.typeLetter = calendarType();
  h.weekdayCount = 7;
  h.monthCount = 12;
  h.holidayCount = 1;
  h.weekend[1] = WeekendSlot{static_cast<std::uint8_t>(h.weekdayCount - 1), 1};
  // Derived from slot 1, which must be set first: 7 - 1 = 6, then 6 - 1 = 5.
  h.weekend[0] = WeekendSlot{static_cast<std::uint8_t>(h.weekend[1].weekday - 1), 1};
  std::vector<std::string> weekdays, months;
  for (int i = 1; i <= 7; ++i) weekdays.push_back(std::to_string(i));
  for (int i = 1; i <= 12; ++i) months.push_back(std::to_string(i));
  std::vector<HolidayRule> rules{HolidayRule{HolidayRuleRecord{}, "unbenutzt"}};
  assignDefinition(h, std::move(weekdays), std::move(months), std::move(rules));
}

}  // namespace calendar
