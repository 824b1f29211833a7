// The calendar object: at once the calendar arithmetic and a loaded calendar
// definition (names, weekend, holiday rules, file name, current date).
//
// CalendarDefinition implements what does not depend on the calendar system
// (validity, stepping, names, date texts, free days, working days, moon phases);
// GregorianCalendar supplies the arithmetic, EnglishCalendar adds substitute days.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/calendar_header.h"
#include "calendar/day_number.h"
#include "calendar/holiday_rule.h"

namespace calendar {

struct MoonPhase {
  int day = 0;    // day, month and year are 0 when the phase lies outside the range
  int month = 0;
  int year = 0;
  int hour = 0;   // Universal Time
  int minute = 0;
  friend bool operator==(const MoonPhase&, const MoonPhase&) = default;
};
// Three new moons (0-2) followed by the full moons of the same lunations (3-5).
using MoonPhases = std::array<MoonPhase, 6>;
enum class MoonPhaseKind { newMoon, fullMoon };

class CalendarDefinition {
 public:
  virtual ~CalendarDefinition();
  CalendarDefinition(const CalendarDefinition&) = delete;
  CalendarDefinition& operator=(const CalendarDefinition&) = delete;

  // ---- virtual operations
  virtual void setToday();
  virtual bool isLoaded() const { return loaded_; }
  virtual DayNumber dateToDayNumber(int day, int month, int year) const = 0;
  virtual void dayNumberToDate(DayNumber n, int& day, int& month, int& year) const = 0;
  virtual int firstYear() const = 0;
  virtual int lastYear() const = 0;
  virtual DayNumber firstDayNumber() const = 0;
  virtual DayNumber lastDayNumber() const = 0;
  virtual bool isValidYear(int year) const;
  virtual bool addYears(int delta, int& year) const;
  virtual int daysInMonth(int month, int year) const = 0;
  virtual int monthsInYear(int year) const;
  virtual std::string monthName(int month) const;
  virtual bool isLeapYear(int year) const = 0;
  virtual int weekday(int day, int month, int year) const;
  virtual int goldenNumber(int year) const = 0;
  virtual int dayOfYear(int day, int month, int year) const;
  virtual void dateOfDayOfYear(int dayOfYear, int& day, int& month, int year) const = 0;
  virtual int weekNumber(int day, int month, int year) const = 0;
  virtual int easterDayOfYear(int year) const = 0;
  virtual int firstAdventDayOfYear(int year) const = 0;
  virtual bool isFreeDay(int dayOfYear, int day, int month, int year) const;
  virtual void moonPhases(int month, int year, MoonPhases& phases) const;
  virtual int holidayDayOfYear(const HolidayRuleRecord& rule, int year) const = 0;
  virtual void initDefaults();
  // 'G' or 'E': the class of the object (the header's letter says what a file holds).
  virtual char calendarType() const = 0;

  // ---- current date
  DayNumber currentDate() const { return currentDate_; }
  void setCurrentDayNumber(DayNumber n) { currentDate_ = n; }
  void setCurrentDate(int day, int month, int year);
  void getCurrentDate(int& day, int& month, int& year) const;

  // ---- validity and stepping (bounded by the valid years)
  bool isValidMonth(int month, int year) const;
  bool isValidDay(int day, int month, int year) const;
  bool isValidDate(int day, int month, int year) const;
  bool isValidDayNumber(DayNumber n) const;
  bool nextDay(int& day, int& month, int& year) const;
  bool previousDay(int& day, int& month, int& year) const;
  bool nextMonth(int& month, int& year) const;
  bool previousMonth(int& month, int& year) const;

  // ---- names and texts (CP437)
  std::string weekdayName(int weekday) const;
  // " 5. 3. 1993": day and month right-aligned in 2, the year in 5 characters.
  std::string dateText(int day, int month, int year) const;
  // The typed-date reader; on success currentDate holds the date. Errors show
  // "Ungültiges Datum!" and leave currentDate unchanged.
  bool parseDate(std::string_view text);
  // Month whose upper-cased name contains the first word of text, or 0; text keeps
  // what follows the first blank after the word.
  int monthFromName(std::string& text) const;

  // ---- derived quantities
  int dayNumberOfDayOfYear(int dayOfYear, int year) const;  // 0 for day of year 0
  static std::int32_t julianYear(DayNumber n);
  static int indiction(std::int32_t julianYear);
  int workingDayOfMonth(int day, int month, int year) const;
  int workingDayOfYear(int day, int month, int year) const;
  std::int32_t workingDaysBetween(DayNumber a, DayNumber b) const;
  std::string moonPhaseText(int month, MoonPhaseKind which, const MoonPhases& phases) const;

  // ---- holidays
  DayNumber holidayDayNumber(const HolidayRuleRecord& rule, int year) const;
  void buildHolidayTable(int year) const;
  void holidaysOfDay(int dayOfYear, int year, HolidaySlots& slots) const;
  HolidaySlots holidaysOfDay(int dayOfYear, int year) const;
  bool isWeekendDay(int weekday) const;
  bool isFreeDayNumber(DayNumber n) const;
  std::string describeRule(int ruleIndex) const;
  // The year when it is a common year, else the next one (the one before at the end
  // of the range): the year in which the dates of date and weekday rules are shown
  // and typed, so that a day of the year means the same date in every year.
  int commonYearNear(int year) const;
  // Lines " 6. 1.: name" for the holidays of the current date's month.
  bool listHolidaysOfMonth(std::vector<std::string>& lines) const;

  // ---- definition data
  const CalendarHeader& header() const { return header_; }
  const std::string& fileName() const { return fileName_; }
  void setFileName(std::string name) { fileName_ = std::move(name); }
  int maxWeekRow() const { return maxWeekRow_; }
  const std::vector<std::string>& weekdayNames() const { return weekdayNames_; }
  const std::vector<std::string>& monthNames() const { return monthNames_; }
  const std::vector<HolidayRule>& holidayRules() const { return holidayRules_; }
  bool isModified() const { return modified_; }
  void setModified(bool modified) { modified_ = modified; }
  bool hasHolidayTable() const { return hasTable_; }

  // Editing; every change marks the calendar modified and forgets the holiday table.
  void setWeekdayName(int weekday, std::string name);
  void setMonthName(int month, std::string name);
  void setWeekend(int slot, int weekday, bool enabled);
  void insertRule(std::size_t position, HolidayRule rule);
  void appendRule(HolidayRule rule);
  void replaceRule(std::size_t position, HolidayRule rule);
  void removeRule(std::size_t position);
  void moveRule(std::size_t from, std::size_t to);

  // Replaces the whole definition (used by the file reader and the calendar builder).
  void assignDefinition(const CalendarHeader& header, std::vector<std::string> weekdayNames,
                        std::vector<std::string> monthNames, std::vector<HolidayRule> rules);
  void setLoaded(bool loaded) { loaded_ = loaded; }
  // A new, empty definition: names "1".."7" and "1".."12", the placeholder rule
  // "unbenutzt", Saturday and Sunday as weekend.
  void makeEmptyDefinition();

 protected:
  CalendarDefinition() = default;
  bool isFreeDayBase(int dayOfYear, int day, int month, int year) const;
  bool hasActiveHoliday(int dayOfYear, int year) const;
  void forgetHolidayTable() const;
  void ruleListChanged();

  bool modified_ = false;
  CalendarHeader header_;
  std::string fileName_;
  int maxWeekRow_ = 6;
  DayNumber currentDate_ = noDate;
  std::vector<std::string> weekdayNames_;
  std::vector<std::string> monthNames_;
  std::vector<HolidayRule> holidayRules_;
  bool loaded_ = false;

 private:
  // The holiday table of the year asked for last, and the one before it, so that
  // work across a year end does not rebuild at every step.
  struct YearTable {
    int year = 0;
    std::vector<HolidaySlots> days;  // index 0 = day of year 1
  };
  const YearTable* tableFor(int year) const;
  mutable std::array<YearTable, 2> tables_;
  mutable int newestTable_ = 0;
  bool hasTable_ = false;
};

}  // namespace calendar
