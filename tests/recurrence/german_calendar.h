// A German calendar built in memory for the recurrence and placeholder tests: the
// national holidays (free), a few named days (not free), Saturday and Sunday free.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "calendar/calendar_definition.h"
#include "calendar/english_calendar.h"
#include "calendar/gregorian_calendar.h"
#include "platform/cp437.h"

namespace testing_calendars {

// Day of the year of a date in a common year, as "D" and "W" rules store it.
inline std::int16_t commonDay(int day, int month) {
  calendar::GregorianCalendar cal;
  return static_cast<std::int16_t>(cal.dayOfYear(day, month, 2001));
}

inline calendar::HolidayRule holiday(std::string name, char kind, int value, bool active = true,
                                     int firstYear = 0, int lastYear = 0, int weekday = 0) {
  calendar::HolidayRule r;
  r.name = std::move(name);
  r.rule.active = active ? 1 : 0;
  r.rule.kind = kind;
  r.rule.value = static_cast<std::int16_t>(value);
  r.rule.firstYear = static_cast<std::int16_t>(firstYear);
  r.rule.lastYear = static_cast<std::int16_t>(lastYear);
  r.rule.weekday = static_cast<std::uint8_t>(weekday);
  return r;
}

inline std::vector<calendar::HolidayRule> germanHolidays() {
  return {
      holiday("Neujahr", 'D', 1),
      holiday(std::string("Heilige Drei Könige"_cp), 'D', 6, false),
      holiday("Karfreitag", 'O', -2),
      holiday("Ostersonntag", 'O', 0),
      holiday("Ostermontag", 'O', 1),
      holiday("Maifeiertag", 'D', commonDay(1, 5)),
      holiday("Christi Himmelfahrt", 'O', 39),
      holiday("Pfingstsonntag", 'O', 49),
      holiday("Pfingstmontag", 'O', 50),
      holiday("Tag der Deutschen Einheit", 'D', commonDay(3, 10), true, 1990),
      holiday(std::string("Buß- und Bettag"_cp), 'W', commonDay(16, 11), true, 0, 1994, calendar::wednesday),
      holiday("1. Advent", 'A', 0, false),
      holiday("Heiligabend", 'D', commonDay(24, 12), false),
      holiday("1. Weihnachtstag", 'D', commonDay(25, 12)),
      holiday("2. Weihnachtstag", 'D', commonDay(26, 12)),
      holiday("Silvester", 'D', commonDay(31, 12), false),
      holiday("Schalttag", 'S', 1, false),
  };
}

inline std::vector<std::string> germanWeekdays() {
  return {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};
}

inline std::vector<std::string> germanMonths() {
  return {"Januar", "Februar", std::string("März"_cp), "April", "Mai", "Juni", "Juli",
          "August", "September", "Oktober", "November", "Dezember"};
}

// A loaded calendar of the class (GregorianCalendar or EnglishCalendar) with the German
// definition, its file name and current date as given.
template <class Calendar = calendar::GregorianCalendar>
std::unique_ptr<calendar::CalendarDefinition> makeGermanCalendar(std::string fileName = "C:\\DEUTSCH.CX3") {
  auto cal = std::make_unique<Calendar>();
  calendar::CalendarHeader header;
  header.typeLetter = cal->calendarType();
  auto rules = germanHolidays();
  header.holidayCount = static_cast<std::int16_t>(rules.size());
  cal->assignDefinition(header, germanWeekdays(), germanMonths(), std::move(rules));
  cal->setFileName(std::move(fileName));
  cal->setLoaded(true);
  return cal;
}

}  // namespace testing_calendars
