// The fields of the holiday-definition dialog and the rule record they stand for:
// a rule record shown as texts (kind, years, active flag, distance, date, weekday)
// and the texts checked and turned back into a record. Errors are shown through the
// common Prompter, so the check runs without a screen.
#pragma once

#include <string>
#include <string_view>

#include "calendar/calendar_definition.h"
#include "calendar/holiday_rule.h"

namespace calendar {

// The kinds in the order of the dialog's radio buttons.
enum class RuleKindChoice { advent = 0, easter = 1, date = 2, weekday = 3, leapDay = 4 };

struct HolidayRuleForm {
  RuleKindChoice kind = RuleKindChoice::date;
  std::string firstYear;  // "0": no lower limit
  std::string lastYear;   // "0": no upper limit
  bool active = false;
  std::string distance;   // days from Advent or Easter
  std::string date;       // day and month: "16.11." (" 5.12." for one-digit days)
  int weekday = 0;        // 0 = Monday
};

// The longest texts the inputs take.
inline constexpr std::size_t yearFieldLength = 5;
inline constexpr std::size_t distanceFieldLength = 4;  // room for "-299"
inline constexpr std::size_t dateFieldLength = 10;

// The furthest a holiday may lie from Easter Sunday or the first Sunday of Advent.
inline constexpr int maxHolidayDistance = 299;

// The fields a rule starts the dialog with. A date or weekday rule shows its day of
// the year as a date of a common year; a rule of no known kind shows "Datum" with
// an empty date.
HolidayRuleForm formOfRule(const CalendarDefinition& calendar, const HolidayRuleRecord& rule);

// The typed date made ready for the date reader: everything before the first digit
// goes, the character after the first run of digits becomes ".", the non-digits
// after it and at the end go ("am 16. Nov 11." gives "16.11").
std::string normaliseRuleDate(std::string_view text);

// Checks the fields and gives the rule they describe; `rule` comes in as it was
// (the reserved word is kept, and the weekday unless the kind is "Wochentag"). A
// wrong field shows its message ("1. Jahr ungültig!", "Letztes Jahr ungültig!",
// "Abstand ungültig!", "Ungültiges Datum!") and leaves `rule` unchanged. The
// calendar's current date is the same afterwards.
bool acceptRuleForm(CalendarDefinition& calendar, const HolidayRuleForm& form, HolidayRuleRecord& rule);

// "Alte Einstellung: (aktiv)   Jedes Jahr" or "... (nicht aktiv) ...".
std::string oldSettingText(const HolidayRuleRecord& rule);

}  // namespace calendar
