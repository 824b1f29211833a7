/*
 * Turns a recurrence rule into one line of German text. describeRecurrence first writes the part
 * that depends on the kind, then appends the holiday shift, the count and the calendar letter.
 * Weekdays, holiday names and dates come from the calendars passed in, and the helpers fall back
 * to plain numbers when a calendar is null or has no name. The overload for a calendar set looks
 * up both calendars and then calls the other one.
 */
#include "recurrence/recurrence_description.h"

#include <cstdio>
#include <cstdlib>

#include "platform/cp437.h"
#include "recurrence/rule_calendar.h"

namespace recurrence {

using calendar::CalendarDefinition;

namespace {

constexpr std::size_t maxText = 255;

std::string num(int v) { return std::to_string(v); }

bool hasWeekdayNames(const CalendarDefinition* cal) { return cal != nullptr && !cal->weekdayNames().empty(); }

// The weekday's name cut to `length`, or empty when the calendar has no name for it.
std::string weekdayName(const CalendarDefinition* cal, int weekday, std::size_t length) {
  // Both bounds are tested because the weekday comes from a stored rule and may not fit this
  // calendar's list of names.
  if (!hasWeekdayNames(cal) || weekday < 0 || weekday >= static_cast<int>(cal->weekdayNames().size()))
    return {};
  return cal->weekdayNames()[static_cast<std::size_t>(weekday)].substr(0, length);
}

// "Mo." from the calendar's names, else "Tag" and the number given.
std::string shortWeekday(const CalendarDefinition* cal, int weekday, int numberWithoutNames) {
  std::string name = weekdayName(cal, weekday, 2);
  return name.empty() ? "Tag" + num(numberWithoutNames) : name + ".";
}

// Like shortWeekday but with up to ten characters, which just holds "Donnerstag" before the dot.
std::string longWeekday(const CalendarDefinition* cal, int weekday, int numberWithoutNames) {
  std::string name = weekdayName(cal, weekday, 10);
  return name.empty() ? "Tag" + num(numberWithoutNames) : name + ".";
}

// Day of year v of a common year (the first from the calendar's current year on) as
// day and month right-aligned in two characters each: "25.12.", " 6. 1.".
std::string commonYearDate(const CalendarDefinition& cal, int v) {
  // A common year is needed because a leap day shifts all later dates: in the Gregorian calendar
  // day 359 is 25.12. in a common year but 24.12. in a leap year.
  int d, m, y;
  cal.dayNumberToDate(cal.currentDate(), d, m, y);
  if (!cal.isValidYear(y)) y = cal.firstYear();
  // Also ends when addYears reports failure, so a calendar without a later year cannot loop
  // forever.
  while (cal.isLeapYear(y) && cal.addYears(1, y)) {
  }
  cal.dateOfDayOfYear(v, d, m, y);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%2d.%2d.", d, m);
  return buf;
}

// The sign becomes the word: -3 gives "3 Tage vor " and 3 gives "3 Tage nach ". Callers leave out
// a distance of 0.
std::string distanceText(int v) { return num(std::abs(v)) + " Tage " + (v < 0 ? "vor " : "nach "); }

std::string describeHoliday(const RecurrenceRule& rule, const CalendarDefinition* cal,
                            const CalendarDefinition* gregorian) {
  // In the holiday record of a recurrence, firstYear holds the distance in days from the holiday,
  // not a year; HolidayDialog stores it there.
  const calendar::HolidayRuleRecord h = rule.holidayRule();
  std::string text;
  if (h.firstYear != 0) text += distanceText(h.firstYear);
  if (cal != nullptr) {
    // A holiday the calendar knows is shown by its name; the texts built from kind and value below
    // serve only for those without a match.
    for (const auto& named : cal->holidayRules())
      if (rule.namesHoliday(named.rule)) return text + named.name;
  }
  const int v = h.value;
  switch (h.kind) {
    case 'A':
    case 'O':
      if (v != 0) text += " (" + distanceText(v);
      text += h.kind == 'A' ? "1. Advent" : "Ostersonntag";
      if (v != 0) text += ")";
      break;
    case 'D':
    case 'F':
    case 'H':
    case 'M': {
      const CalendarDefinition* dates = cal;
      const char letter = rule.calendarLetter;
      // For a 'D' holiday under any other calendar letter the date is taken from the Gregorian
      // calendar and marked "chr. ", since the rule's own calendar would give a different day and
      // month.
      if (h.kind == 'D' && letter != 'G' && letter != 'J' && letter != 'E') {
        text += "chr. ";
        dates = gregorian;
      }
      text += dates != nullptr ? commonYearDate(*dates, v) : num(v) + ". Tag";
      break;
    }
    case 'S':
      if (rule.calendarLetter == 'F') text += num(v) + ". ";
      text += "Schalttag";
      break;
    case 'W': {
      std::string name = weekdayName(cal, h.weekday, std::string::npos);
      text += "dem ersten " + (name.empty() ? "Tag" + num(h.weekday) : name) + " ab dem ";
      text += cal != nullptr ? commonYearDate(*cal, v) : num(v) + ". Tag d. J.";
      break;
    }
    default:
      break;
  }
  return text;
}

}  // namespace

std::string describeRecurrence(const RecurrenceRule& rule, const CalendarDefinition* cal,
                               const CalendarDefinition* gregorian) {
  if (!rule.hasRecurrence()) return "Keine Wiedervorlage";
  // Signs are dropped from the numbers and a negative p2 adds "letzten ". With p1 = 2, p2 = -1, p3
  // = 0 and no calendar, the monthly n-th weekday reads "Jeden 2. Mon. am 1. letzten Tag1".
  const std::string n = num(std::abs(rule.p1));
  const std::string w = num(std::abs(rule.p2));
  const std::string last = rule.p2 < 0 ? "letzten " : "";
  std::string text;
  switch (static_cast<RecurrenceKind>(rule.kind)) {
    case RecurrenceKind::everyNDays: text = "Jeden " + n + ". Tag"; break;
    case RecurrenceKind::everyNWorkingDays: text = "Jeden " + n + ". Werktag"; break;
    case RecurrenceKind::monthlyOnDay: text = "Jeden " + n + ". Mon. am " + w + "." + last; break;
    case RecurrenceKind::monthlyOnWorkingDay: text = "Jeden " + n + ". Mon. am " + w + "." + last + "Werktag"; break;
    case RecurrenceKind::monthlyWeekOfMonth:
      text = "Jeden " + n + ". Mon. i. d. " + w + ". " + last + "Woche " + shortWeekday(cal, rule.p3, rule.p3 + 1);
      break;
    case RecurrenceKind::monthlyNthWeekday:
      text = "Jeden " + n + ". Mon. am " + w + ". " + last + shortWeekday(cal, rule.p3, rule.p3 + 1);
      break;
    case RecurrenceKind::yearly: text = "Jedes " + num(rule.p3) + ". Jahr am " + n + ". " + w + "."; break;
    case RecurrenceKind::weekly: text = "Alle " + n + " Wochen " + longWeekday(cal, rule.p2, std::abs(rule.p2)); break;
    case RecurrenceKind::dateOnWeekday: {
      std::string name = weekdayName(cal, rule.p2, 10);
      text = "Wenn " + (name.empty() ? "Tag" + w : name) + " auf den " + n + std::string(". fällt"_cp);
      break;
    }
    case RecurrenceKind::fromHoliday: text = describeHoliday(rule, cal, gregorian); break;
    default: break;
  }
  // Any other shift value adds nothing. These suffixes follow even when an unknown kind has left
  // the text empty.
  if (rule.holidayShift == 0) text += " (exakt)";
  else if (rule.holidayShift == -1) text += " (Wt. vorher)";
  else if (rule.holidayShift == 1) text += " (Wt. danach)";
  text += "  ";
  text += rule.count == -1 ? std::string(" ∞"_cp) : num(rule.count) + " Mal";
  if (rule.calendarLetter != 0) {
    text += ' ';
    text += rule.calendarLetter;
  }
  // Holiday names have no length limit here, so the cut comes last and covers the suffixes too.
  if (text.size() > maxText) text.resize(maxText);
  return text;
}

std::string describeRecurrence(const RecurrenceRule& rule, const calendar::CalendarSet& calendars) {
  // Kept in a local so that the calendar it gives access to stays available while the text is
  // built. An empty result passes null and yields numbers.
  RuleCalendar cal = calendarForRule(rule, calendars);
  return describeRecurrence(rule, cal.get(), calendars.calendarByType('G'));
}

}  // namespace recurrence
