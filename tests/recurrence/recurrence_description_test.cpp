/*
 * Checks the German wording that describeRecurrence gives a recurrence rule, and the date lines
 * that previewLines lists for one, against exact strings. The rules come from two small builders
 * and run through tables with decreasing help: a calendar with names and holidays, one with
 * arithmetic only, then no calendar for the rule at all. The last calendar argument matters when
 * the rule's own is missing, since it can still turn a day of the year into a date. The overload
 * taking a CalendarSet finds its calendars itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "calendar/calendar_set.h"
#include "platform/cp437.h"
#include "recurrence/german_calendar.h"
#include "recurrence/rule_maker.h"
#include "recurrence/preview_lines.h"
#include "recurrence/recurrence_description.h"

namespace recurrence {
namespace {

using K = RecurrenceKind;

// makeRule fixes the letter G and an endless count, so both are set again here. A count of -1 is
// described as ∞, while 0 stays a number and reads "0 Mal".
RecurrenceRule rule(K kind, int p1, int p2, int p3, int shift, int count, char letter = 'G') {
  RecurrenceRule r = testing_rules::makeRule(kind, p1, p2, p3, shift);
  r.calendarLetter = letter;
  r.count = static_cast<std::int16_t>(count);
  return r;
}

// The distance in days travels in firstYear, because setHolidayRule puts that field where the rule
// keeps its distance: -2 with day 359 reads "2 Tage vor 1. Weihnachtstag". The kind has to be set
// separately, which the call of rule() does.
RecurrenceRule fromHoliday(char kind, int value, int distance, int weekday = 0, char letter = 'G') {
  RecurrenceRule r = rule(K::fromHoliday, 0, 0, 0, 0, -1, letter);
  calendar::HolidayRuleRecord h;
  h.kind = kind;
  h.value = static_cast<std::int16_t>(value);
  h.firstYear = static_cast<std::int16_t>(distance);
  h.weekday = static_cast<std::uint8_t>(weekday);
  r.setHolidayRule(h);
  return r;
}

// Expectations with ∞ or ä need this: the descriptions are in code page 437, whose bytes for these
// characters differ from UTF-8. Plain ASCII expectations are the same in both.
std::string cp(std::string_view s) { return std::string(s); }

struct Case {
  const char* what;
  RecurrenceRule rule;
  std::string expected;
};

TEST(DescribeRecurrence, EveryKindWithNamesAndEndings) {
  auto german = testing_calendars::makeGermanCalendar();
  // Day 61 tells the two years apart: it is 2 March in 2001 but would be 1 March in 2000.
  german->setCurrentDate(1, 6, 2000);  // a leap year: dates are shown for 2001
  // Weekdays count from 0 for Monday, and a position of -1 counts from the end ("1. letzten").
  // Where the calendar has no name for a moved holiday the name stays empty but its blank remains,
  // hence the leading blank in " (7 Tage vor 1. Advent)" and the doubled one after "1 Tage nach".
  const Case cases[] = {
      {"none", RecurrenceRule{}, "Keine Wiedervorlage"},
      {"every second working day", rule(K::everyNWorkingDays, 2, 0, 0, 1, 3),
       "Jeden 2. Werktag (Wt. danach)  3 Mal G"},
      {"every day", rule(K::everyNDays, 1, 0, 0, -1, 12), "Jeden 1. Tag (Wt. vorher)  12 Mal G"},
      {"last day of the month", rule(K::monthlyOnDay, 1, -1, 0, 0, -1), cp("Jeden 1. Mon. am 1.letzten  (exakt)   ∞ G"_cp)},
      {"15th every 3 months", rule(K::monthlyOnDay, 3, 15, 0, 0, 0), "Jeden 3. Mon. am 15. (exakt)  0 Mal G"},
      {"working day 5", rule(K::monthlyOnWorkingDay, 1, 5, 0, 0, -1), cp("Jeden 1. Mon. am 5.Werktag (exakt)   ∞ G"_cp)},
      {"last working day", rule(K::monthlyOnWorkingDay, 2, -1, 0, 1, 4),
       "Jeden 2. Mon. am 1.letzten Werktag (Wt. danach)  4 Mal G"},
      {"Monday of week 2", rule(K::monthlyWeekOfMonth, 1, 2, 0, 0, 5), "Jeden 1. Mon. i. d. 2. Woche Mo. (exakt)  5 Mal G"},
      {"Friday of the last week", rule(K::monthlyWeekOfMonth, 1, -1, 4, 0, 5),
       "Jeden 1. Mon. i. d. 1. letzten Woche Fr. (exakt)  5 Mal G"},
      {"second Tuesday", rule(K::monthlyNthWeekday, 1, 2, 1, 0, 5), "Jeden 1. Mon. am 2. Di. (exakt)  5 Mal G"},
      {"last Sunday", rule(K::monthlyNthWeekday, 6, -1, 6, 0, 5), "Jeden 6. Mon. am 1. letzten So. (exakt)  5 Mal G"},
      {"24 December yearly", rule(K::yearly, 24, 12, 1, 0, -1), cp("Jedes 1. Jahr am 24. 12. (exakt)   ∞ G"_cp)},
      {"every 2 weeks on Wednesday", rule(K::weekly, 2, 2, 0, 0, 5), "Alle 2 Wochen Mittwoch. (exakt)  5 Mal G"},
      {"weekday names cut to 10", rule(K::weekly, 1, 3, 0, 0, 5), "Alle 1 Wochen Donnerstag. (exakt)  5 Mal G"},
      {"Friday the 13th", rule(K::dateOnWeekday, 13, 4, 0, 0, -1), cp("Wenn Freitag auf den 13. fällt (exakt)   ∞ G"_cp)},
      {"3 days after Easter, unnamed", fromHoliday('O', 0, 3), cp("3 Tage nach Ostersonntag (exakt)   ∞ G"_cp)},
      {"named holiday", fromHoliday('O', 1, 0), cp("Ostermontag (exakt)   ∞ G"_cp)},
      {"2 days before a named holiday", fromHoliday('D', 359, -2), cp("2 Tage vor 1. Weihnachtstag (exakt)   ∞ G"_cp)},
      {"Advent with a distance, unnamed", fromHoliday('A', -7, 0), cp(" (7 Tage vor 1. Advent) (exakt)   ∞ G"_cp)},
      {"Easter with a distance, unnamed", fromHoliday('O', 3, 1), cp("1 Tage nach  (3 Tage nach Ostersonntag) (exakt)   ∞ G"_cp)},
      {"date, unnamed", fromHoliday('D', 5, 0), cp(" 5. 1. (exakt)   ∞ G"_cp)},
      {"date after 1 March, unnamed", fromHoliday('D', 61, 0), cp(" 2. 3. (exakt)   ∞ G"_cp)},
      {"leap day by rule, unnamed", fromHoliday('S', 2, 0), cp("Schalttag (exakt)   ∞ G"_cp)},
      {"first Thursday from 1 November", fromHoliday('W', 305, 0, 3),
       cp("dem ersten Donnerstag ab dem  1.11. (exakt)   ∞ G"_cp)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(describeRecurrence(c.rule, german.get(), german.get()), c.expected) << c.what;
}

TEST(DescribeRecurrence, WithoutNamesOrWithoutCalendar) {
  calendar::GregorianCalendar plain;  // arithmetic only: no names, no holidays
  plain.setCurrentDate(1, 1, 2001);
  // Without weekday names a number stands in, and its base depends on the kind: the two monthly
  // kinds show it plus one (0 gives Tag1, 6 gives Tag7), the others show it as stored (2 gives
  // Tag2).
  const Case withPlain[] = {
      {"week of month", rule(K::monthlyWeekOfMonth, 1, 2, 0, 0, 5), "Jeden 1. Mon. i. d. 2. Woche Tag1 (exakt)  5 Mal G"},
      {"nth weekday", rule(K::monthlyNthWeekday, 1, -2, 6, 0, 5), "Jeden 1. Mon. am 2. letzten Tag7 (exakt)  5 Mal G"},
      {"weekly", rule(K::weekly, 1, 2, 0, 0, 5), "Alle 1 Wochen Tag2 (exakt)  5 Mal G"},
      {"date on weekday", rule(K::dateOnWeekday, 13, 4, 0, 0, 5), cp("Wenn Tag4 auf den 13. fällt (exakt)  5 Mal G"_cp)},
      {"holiday named in no calendar", fromHoliday('O', 1, 0), cp(" (1 Tage nach Ostersonntag) (exakt)   ∞ G"_cp)},
      {"date", fromHoliday('D', 359, 0), cp("25.12. (exakt)   ∞ G"_cp)},
      {"weekday from a date", fromHoliday('W', 320, 0, 2), cp("dem ersten Tag2 ab dem 16.11. (exakt)   ∞ G"_cp)},
  };
  for (const auto& c : withPlain) EXPECT_EQ(describeRecurrence(c.rule, &plain, nullptr), c.expected) << c.what;

  const Case withoutCalendar[] = {
      {"date of another system", fromHoliday('D', 359, 0, 0, 'X'), cp("chr. 359. Tag (exakt)   ∞ X"_cp)},
      {"date of another system, Gregorian loaded", fromHoliday('D', 359, 0, 0, 'X'), cp("chr. 25.12. (exakt)   ∞ X"_cp)},
      {"leap day of a calendar F", fromHoliday('S', 2, 0, 0, 'F'), cp("2. Schalttag (exakt)   ∞ F"_cp)},
      {"weekday from a date", fromHoliday('W', 320, 0, 2, 'X'), cp("dem ersten Tag2 ab dem 320. Tag d. J. (exakt)   ∞ X"_cp)},
      {"another kind letter", fromHoliday('M', 40, 0, 0, 'X'), cp("40. Tag (exakt)   ∞ X"_cp)},
  };
  // The first two rows hold the same rule and differ in the calendar passed, so they are checked
  // singly. With none, day 359 can only be given by its number; a Gregorian one makes it 25.12.
  EXPECT_EQ(describeRecurrence(withoutCalendar[0].rule, nullptr, nullptr), withoutCalendar[0].expected);
  EXPECT_EQ(describeRecurrence(withoutCalendar[1].rule, nullptr, &plain), withoutCalendar[1].expected);
  // Letter J keeps the day number even with a Gregorian calendar at hand, and goes without the
  // "chr." that letter X gets.
  EXPECT_EQ(describeRecurrence(fromHoliday('D', 359, 0, 0, 'J'), nullptr, &plain), cp("359. Tag (exakt)   ∞ J"_cp));
  // The bounds are written out: rows 0 and 1 were checked above, and 5 is the table's length, so a
  // row added to the table needs a higher limit.
  for (int i = 2; i < 5; ++i)
    EXPECT_EQ(describeRecurrence(withoutCalendar[i].rule, nullptr, nullptr), withoutCalendar[i].expected)
        << withoutCalendar[i].what;
}

TEST(DescribeRecurrence, TakesTheRuleCalendarFromTheSet) {
  calendar::CalendarSet set;
  // No calendar loaded: a temporary Gregorian one, without weekday names.
  EXPECT_EQ(describeRecurrence(rule(K::weekly, 1, 2, 0, 0, 5), set), "Alle 1 Wochen Tag2 (exakt)  5 Mal G");
  // The same rule now finds its weekday name, so the set is searched anew at each call.
  set.addCalendar(testing_calendars::makeGermanCalendar());
  EXPECT_EQ(describeRecurrence(rule(K::weekly, 1, 2, 0, 0, 5), set), "Alle 1 Wochen Mittwoch. (exakt)  5 Mal G");
  EXPECT_EQ(describeRecurrence(fromHoliday('D', 359, 0, 0, 'X'), set), cp("chr. 25.12. (exakt)   ∞ X"_cp));
}

TEST(PreviewLines, DatesWeekdaysHolidaysAndErrorsAtTheRangeEnd) {
  auto german = testing_calendars::makeGermanCalendar();
  RecurrenceRule weekly = rule(K::weekly, 1, 0, 0, 0, -1);  // Mondays
  // 10 April 2000 is itself a Monday but is not listed: the preview begins after the start day,
  // with 17 April.
  auto lines = previewLines(german->dateToDayNumber(10, 4, 2000), weekly, *german, german.get());
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "17. 4. 2000 (Montag)");
  EXPECT_EQ(lines[1], "24. 4. 2000 (Montag) (Ostermontag)");
  EXPECT_EQ(lines[9], "19. 6. 2000 (Montag)");
  EXPECT_EQ(lines[6], "29. 5. 2000 (Montag)");

  RecurrenceRule yearly = rule(K::yearly, 24, 12, 1, 0, -1);
  lines = previewLines(german->dateToDayNumber(1, 1, 2392), yearly, *german, german.get());
  EXPECT_EQ(lines[0], "24.12. 2392 (Donnerstag) (Heiligabend)");
  EXPECT_EQ(lines[7], "24.12. 2399 (Freitag) (Heiligabend)");
  EXPECT_EQ(lines[8], "Fehler!");
  EXPECT_EQ(lines[9], "Fehler!");

  calendar::GregorianCalendar plain;
  lines = previewLines(plain.dateToDayNumber(10, 4, 2000), weekly, plain, nullptr);
  EXPECT_EQ(lines[1], "24. 4. 2000");
}

}  // namespace
}  // namespace recurrence
