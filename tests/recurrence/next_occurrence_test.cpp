/*
 * Checks the search for the next day of a recurrence rule, which gives a later day or 0 when there
 * is none. The rule's own calendar serves the date arithmetic and the main calendar says which
 * days are free; a null main calendar means that no day is. Tables of known dates go through one
 * fixture, kind by kind, with expected days that follow from the German holidays. Further tests
 * cover the move off free days and the choice of the rule's calendar. At the end random rules run
 * in a thread of their own, and two of the kinds are compared with slow but simple models.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <random>
#include <string>

#include "calendar/calendar_set.h"
#include "recurrence/german_calendar.h"
#include "recurrence/rule_maker.h"
#include "recurrence/next_occurrence.h"
#include "recurrence/rule_calendar.h"

namespace recurrence {
namespace {

using calendar::DayNumber;

// A plain Gregorian calendar without holidays. The expected dates are worked out with it, apart
// from the calendars handed to the function under test.
const calendar::GregorianCalendar arithmetic;

DayNumber dn(int d, int m, int y) { return arithmetic.dateToDayNumber(d, m, y); }

// Day numbers are compared as text so that a failure prints a readable date. The result 0 stands
// for no occurrence and is caught before it reaches the date conversion.
std::string dateOf(DayNumber n) {
  if (n == 0) return "0";
  int d, m, y;
  arithmetic.dayNumberToDate(n, d, m, y);
  return std::to_string(d) + "." + std::to_string(m) + "." + std::to_string(y);
}

using testing_rules::makeRule;

// Builds a rule from a calendar holiday the way the holiday dialog stores it: active flag and last
// year cleared, the distance in firstYear. The calendar's own year limits are lost by that.
// Ostersonntag with distance 3 means the Wednesday after Easter, 26 April in 2000.
RecurrenceRule holidayRule(const calendar::HolidayRule& h, int distance, int shift = 0) {
  RecurrenceRule r = makeRule(RecurrenceKind::fromHoliday, 0, 0, 0, shift);
  calendar::HolidayRuleRecord embedded = h.rule;
  embedded.active = 0;
  embedded.lastYear = 0;
  embedded.firstYear = static_cast<std::int16_t>(distance);
  r.setHolidayRule(embedded);
  return r;
}

const calendar::HolidayRule& germanHoliday(const std::string& name) {
  // Static, so the reference returned below stays valid after the call.
  static const auto holidays = testing_calendars::germanHolidays();
  for (const auto& h : holidays)
    if (h.name == name) return h;
  // A misspelt name ends the test here instead of passing on a wrong holiday. Names with umlauts
  // have to be given in code page 437, as the list holds them.
  throw std::logic_error("no holiday " + name);
}

// Weekdays count from Monday as 0, which is also the remainder of a day number divided by 7.
constexpr int mon = 0, tue = 1, wed = 2, fri = 4, sun = 6;
using K = RecurrenceKind;

// One row of a table; expected is 0 where the rule gives no further day.
struct Case {
  const char* what;
  RecurrenceRule rule;
  DayNumber from;
  DayNumber expected;
};

class NextOccurrenceInGermany : public ::testing::Test {
 protected:
  std::unique_ptr<calendar::CalendarDefinition> german = testing_calendars::makeGermanCalendar();
  // The German calendar is passed as the rule's own calendar. The main calendar is a parameter, so
  // a table can also run without one.
  void check(const Case& c, const calendar::CalendarDefinition* main) {
    EXPECT_EQ(dateOf(nextOccurrence(c.from, c.rule, *german, main)), dateOf(c.expected))
        << c.what << " from " << dateOf(c.from);
  }
};

TEST_F(NextOccurrenceInGermany, EveryNDaysAndWorkingDays) {
  // The plain kind counts calendar days and then applies the shift: two days from Thursday 13
  // January 2000 is Saturday the 15th, moved on to Monday the 17th. The working-day kind skips
  // free days while counting. From Friday 22 December 2000 the five are the 27th, 28th and 29th,
  // then 2 and 3 January, as Christmas, the weekend and New Year do not count.
  const Case cases[] = {
      {"every 3 days", makeRule(K::everyNDays, 3), dn(1, 1, 2000), dn(4, 1, 2000)},
      {"every day onto a Saturday, kept", makeRule(K::everyNDays, 1), dn(14, 1, 2000), dn(15, 1, 2000)},
      // Saturday and Sunday move back onto the Friday itself, so Monday is next.
      {"every day, working day before, from a Friday", makeRule(K::everyNDays, 1, 0, 0, -1), dn(14, 1, 2000),
       dn(17, 1, 2000)},
      {"every 2 days, working day after", makeRule(K::everyNDays, 2, 0, 0, 1), dn(13, 1, 2000), dn(17, 1, 2000)},
      {"every 7 days onto Good Friday, after", makeRule(K::everyNDays, 7, 0, 0, 1), dn(14, 4, 2000),
       dn(25, 4, 2000)},
      {"every 999 days past the range", makeRule(K::everyNDays, 999), dn(1, 12, 2399), 0},
      {"every 2 working days over a weekend", makeRule(K::everyNWorkingDays, 2), dn(14, 1, 2000), dn(18, 1, 2000)},
      {"every working day over Easter", makeRule(K::everyNWorkingDays, 1), dn(20, 4, 2000), dn(25, 4, 2000)},
      {"every 5 working days over Christmas", makeRule(K::everyNWorkingDays, 5), dn(22, 12, 2000),
       dn(3, 1, 2001)},
      {"working days past the range", makeRule(K::everyNWorkingDays, 10), dn(28, 12, 2399), 0},
  };
  for (const auto& c : cases) check(c, german.get());
}

TEST_F(NextOccurrenceInGermany, MonthlyOnDay) {
  // A positive day is looked for p1 months on, even if it still lies ahead in the current month:
  // from 5 March with an interval of 2 the 10th comes in May. A negative day counts the current
  // month as the first one while its date is ahead. From 10 April the last day every 3 months is
  // 30 June, but from 30 April the monthly one is 31 May. Days outside the month are cut to its
  // first or last day.
  const Case cases[] = {
      {"31 in a 30-day month", makeRule(K::monthlyOnDay, 1, 31), dn(31, 3, 2001), dn(30, 4, 2001)},
      {"31 in February of a leap year", makeRule(K::monthlyOnDay, 1, 31), dn(31, 1, 2000), dn(29, 2, 2000)},
      {"day 10 from the 5th: p1 months on", makeRule(K::monthlyOnDay, 2, 10), dn(5, 3, 2001), dn(10, 5, 2001)},
      {"last day, dated before it in the month", makeRule(K::monthlyOnDay, 1, -1), dn(10, 4, 2001),
       dn(30, 4, 2001)},
      {"last day, dated on it", makeRule(K::monthlyOnDay, 1, -1), dn(30, 4, 2001), dn(31, 5, 2001)},
      {"last day every 3 months, dated before it", makeRule(K::monthlyOnDay, 3, -1), dn(10, 4, 2001),
       dn(30, 6, 2001)},
      {"third-last day of February", makeRule(K::monthlyOnDay, 1, -3), dn(1, 2, 2001), dn(26, 2, 2001)},
      {"count beyond the month's start", makeRule(K::monthlyOnDay, 1, -36), dn(1, 2, 2001), dn(1, 3, 2001)},
      {"15th onto Easter Sunday, working day after", makeRule(K::monthlyOnDay, 1, 15, 0, 1), dn(15, 3, 2001),
       dn(17, 4, 2001)},
      // 1 January 2001 is free: back onto the appointment's own day, so the second
      // try starts a month later and gives February.
      {"1st moved back onto the day itself", makeRule(K::monthlyOnDay, 1, 1, 0, -1), dn(29, 12, 2000),
       dn(1, 2, 2001)},
      {"end of the range", makeRule(K::monthlyOnDay, 1, 15), dn(20, 12, 2399), 0},
      // 31 March 2001 is a Saturday, moved back to Friday the 30th: April still comes.
      {"last day moved back within its month", makeRule(K::monthlyOnDay, 1, -1, 0, -1), dn(30, 3, 2001),
       dn(30, 4, 2001)},
      {"last day moved back, every 2 months", makeRule(K::monthlyOnDay, 2, -1, 0, -1), dn(30, 3, 2001),
       dn(31, 5, 2001)},
      // 30 September 2001 is a Sunday, moved on to 1 October: October's date still comes.
      {"30th moved on into the next month", makeRule(K::monthlyOnDay, 1, 30, 0, 1), dn(1, 10, 2001),
       dn(30, 10, 2001)},
  };
  for (const auto& c : cases) check(c, german.get());
}

TEST_F(NextOccurrenceInGermany, MonthlyOnWorkingDay) {
  // Here a negative count does not use the rest of the current month, unlike the last calendar day
  // above: from 15 November the last working day is December's. For the fifth one in January 2001,
  // New Year's Day is free, the 2nd to the 5th are four, the weekend is skipped and Monday the 8th
  // is the fifth.
  const Case cases[] = {
      {"5th working day after New Year", makeRule(K::monthlyOnWorkingDay, 1, 5), dn(15, 12, 2000), dn(8, 1, 2001)},
      // December 2000 has 19 working days; the count runs out: the last working day.
      {"25th working day of December", makeRule(K::monthlyOnWorkingDay, 1, 25), dn(15, 11, 2000),
       dn(29, 12, 2000)},
      // June 2001 has 21 working days (Whit Monday on the 4th).
      {"25th working day of a 21-day month", makeRule(K::monthlyOnWorkingDay, 1, 25), dn(1, 5, 2001),
       dn(29, 6, 2001)},
      {"last working day", makeRule(K::monthlyOnWorkingDay, 1, -1), dn(15, 11, 2000), dn(29, 12, 2000)},
      {"second-last working day", makeRule(K::monthlyOnWorkingDay, 1, -2), dn(15, 11, 2000), dn(28, 12, 2000)},
      {"backward count runs out", makeRule(K::monthlyOnWorkingDay, 1, -36), dn(15, 11, 2000), dn(1, 12, 2000)},
      {"every 12 months", makeRule(K::monthlyOnWorkingDay, 12, 1), dn(3, 1, 2000), dn(2, 1, 2001)},
      {"end of the range", makeRule(K::monthlyOnWorkingDay, 1, 1), dn(15, 12, 2399), 0},
  };
  for (const auto& c : cases) check(c, german.get());
}

TEST_F(NextOccurrenceInGermany, MonthlyWeekdays) {
  // The two kinds differ. The week kind takes weeks that start on a Monday inside the month, so
  // the Sunday of February 2001's fourth week, from the 26th, is 4 March. The other kind would
  // give the fourth Sunday, 25 February. A count beyond the weekdays of the month is cut: August
  // 2001 has Mondays on the 6th, 13th, 20th and 27th, so 5 gives the 27th and -5 the 6th.
  const Case cases[] = {
      // September 2001 ends on a Sunday: its last week is the one of the 24th.
      {"Monday of the last week, month ends on Sunday", makeRule(K::monthlyWeekOfMonth, 1, -1, mon),
       dn(15, 8, 2001), dn(24, 9, 2001)},
      // October 2001 ends on a Wednesday: the last whole week starts on the 22nd.
      {"Monday of the last week, month ends midweek", makeRule(K::monthlyWeekOfMonth, 1, -1, mon),
       dn(15, 9, 2001), dn(22, 10, 2001)},
      {"Tuesday of the second week", makeRule(K::monthlyWeekOfMonth, 1, 2, tue), dn(20, 7, 2001), dn(14, 8, 2001)},
      {"Sunday of the fourth week runs into March", makeRule(K::monthlyWeekOfMonth, 1, 4, sun), dn(10, 1, 2001),
       dn(4, 3, 2001)},
      {"week -4 of February", makeRule(K::monthlyWeekOfMonth, 1, -4, mon), dn(10, 1, 2001), dn(5, 2, 2001)},
      // The Sunday of February's fourth week is 4 March; March's own follows on 1 April.
      {"from a week that ran into the next month", makeRule(K::monthlyWeekOfMonth, 1, 4, sun), dn(4, 3, 2001),
       dn(1, 4, 2001)},
      {"last Friday", makeRule(K::monthlyNthWeekday, 1, -1, fri), dn(15, 7, 2001), dn(31, 8, 2001)},
      {"fifth Monday of a month with four", makeRule(K::monthlyNthWeekday, 1, 5, mon), dn(15, 7, 2001),
       dn(27, 8, 2001)},
      {"fifth-last Monday of a month with four", makeRule(K::monthlyNthWeekday, 1, -5, mon), dn(15, 7, 2001),
       dn(6, 8, 2001)},
      {"second Wednesday every 2 months", makeRule(K::monthlyNthWeekday, 2, 2, wed), dn(1, 1, 2001),
       dn(14, 3, 2001)},
      // The first Monday of January 2001 is New Year's Day and moves back onto the
      // appointment's own Friday: the second try gives February.
      {"first Monday moved back onto the day itself", makeRule(K::monthlyNthWeekday, 1, 1, mon, -1),
       dn(29, 12, 2000), dn(5, 2, 2001)},
      {"weekday out of range", makeRule(K::monthlyNthWeekday, 1, 1, 7), dn(1, 1, 2001), 0},
  };
  for (const auto& c : cases) check(c, german.get());
}

TEST_F(NextOccurrenceInGermany, Yearly) {
  // The date of the current year is taken if it is still ahead, otherwise the one p3 years on. The
  // day comes from the rule and not from the last occurrence, so 29 February becomes the 28th in a
  // common year and returns to the 29th in 2004.
  const Case cases[] = {
      {"24 December, dated on it", makeRule(K::yearly, 24, 12, 1), dn(24, 12, 2000), dn(24, 12, 2001)},
      {"24 December, dated before it", makeRule(K::yearly, 24, 12, 1), dn(1, 12, 2000), dn(24, 12, 2000)},
      {"24 December every 2 years", makeRule(K::yearly, 24, 12, 2), dn(24, 12, 2000), dn(24, 12, 2002)},
      {"29 February into a common year", makeRule(K::yearly, 29, 2, 1), dn(29, 2, 2000), dn(28, 2, 2001)},
      {"29 February, from the 28th of a common year", makeRule(K::yearly, 29, 2, 1), dn(28, 2, 2001),
       dn(28, 2, 2002)},
      {"29 February back in a leap year", makeRule(K::yearly, 29, 2, 1), dn(28, 2, 2003), dn(29, 2, 2004)},
      {"29 February every 4 years", makeRule(K::yearly, 29, 2, 4), dn(29, 2, 2000), dn(29, 2, 2004)},
      // 24 December 2005 is a Saturday: back to Friday the 23rd; from there the
      // date of this year gives the same day again, so the next year is taken.
      {"24 December on a Saturday, working day before", makeRule(K::yearly, 24, 12, 1, -1), dn(23, 12, 2005),
       dn(22, 12, 2006)},
      {"past the last year", makeRule(K::yearly, 24, 12, 1), dn(24, 12, 2399), 0},
      {"month 13", makeRule(K::yearly, 1, 13, 1), dn(1, 1, 2000), 0},
  };
  for (const auto& c : cases) check(c, german.get());
}

TEST_F(NextOccurrenceInGermany, WeeklyAndDateOnWeekday) {
  // The weekly kind first goes forward to the weekday, staying if it is already there, and then
  // adds p1 weeks: Thursday 6 January 2000 goes to Monday the 10th and from there to the 17th. A
  // day that was itself moved on needs its original Monday, or 13 June would lead to the 26th. The
  // date kind starts with the following month, so from 1 October 2000 the 13th of that month is
  // passed over.
  const Case cases[] = {
      {"Monday, weekly on Wednesday", makeRule(K::weekly, 1, wed), dn(3, 1, 2000), dn(12, 1, 2000)},
      {"Wednesday, every 2 weeks on Wednesday", makeRule(K::weekly, 2, wed), dn(5, 1, 2000), dn(19, 1, 2000)},
      {"Thursday, weekly on Monday", makeRule(K::weekly, 1, mon), dn(6, 1, 2000), dn(17, 1, 2000)},
      {"weekly past the range", makeRule(K::weekly, 1, mon), dn(28, 12, 2399), 0},
      // Whit Monday 12 June 2000 moved on to Tuesday: the next Monday is 19 June.
      {"weekly from a Monday moved on to Tuesday", makeRule(K::weekly, 1, mon, 0, 1), dn(13, 6, 2000),
       dn(19, 6, 2000)},
      {"weekly from a Monday moved back to Friday", makeRule(K::weekly, 1, mon, 0, -1), dn(9, 6, 2000),
       dn(19, 6, 2000)},
      // Friday 13 October 2000: the next Friday the 13th is in April 2001.
      {"Friday the 13th", makeRule(K::dateOnWeekday, 13, fri), dn(13, 10, 2000), dn(13, 4, 2001)},
      {"Friday the 13th, from the 1st of its month", makeRule(K::dateOnWeekday, 13, fri), dn(1, 10, 2000),
       dn(13, 4, 2001)},
      // 13 April 2001 is Good Friday: over Easter to Tuesday.
      {"Friday the 13th, working day after", makeRule(K::dateOnWeekday, 13, fri, 0, 1), dn(13, 10, 2000),
       dn(17, 4, 2001)},
      {"31st on a Monday skips short months", makeRule(K::dateOnWeekday, 31, mon), dn(1, 1, 2001), dn(31, 12, 2001)},
      // Sunday 1 February 2026 moves back onto Friday 30 January; the search goes on
      // right after February, and 1 March 2026 is a Sunday again.
      {"1st on a Sunday moved back onto the day", makeRule(K::dateOnWeekday, 1, sun, 0, -1), dn(30, 1, 2026),
       dn(27, 2, 2026)},
      {"day 32", makeRule(K::dateOnWeekday, 32, mon), dn(1, 1, 2001), 0},
  };
  for (const auto& c : cases) check(c, german.get());
}

TEST_F(NextOccurrenceInGermany, FromHoliday) {
  // The distance is added to the holiday of a year, and the result has to lie after the start day.
  // Easter 2000 is 23 April, which gives the 26th; from the 26th itself the next is 15 April 2001
  // plus 3. With the leap day, years that lack it are passed over, and from 1896 that takes eight
  // years because 1900 has none.
  const Case cases[] = {
      {"3 days after Easter", holidayRule(germanHoliday("Ostersonntag"), 3), dn(1, 1, 2000), dn(26, 4, 2000)},
      {"3 days after Easter, from that day", holidayRule(germanHoliday("Ostersonntag"), 3), dn(26, 4, 2000),
       dn(18, 4, 2001)},
      {"2 days before Christmas", holidayRule(germanHoliday("1. Weihnachtstag"), -2), dn(24, 12, 2000),
       dn(23, 12, 2001)},
      {"the leap day skips common years", holidayRule(germanHoliday("Schalttag"), 0), dn(1, 3, 2000),
       dn(29, 2, 2004)},
      {"the day after the leap day", holidayRule(germanHoliday("Schalttag"), 1), dn(2, 3, 1896),
       dn(1, 3, 1904)},
      // The calendar ends this holiday in 1994; the copy in the rule has open years.
      {"Day of Prayer and Repentance after its last year",
       holidayRule(germanHoliday(std::string("Buß- und Bettag"_cp)), 0), dn(1, 1, 2000), dn(22, 11, 2000)},
      {"Christmas on a Sunday, working day after", holidayRule(germanHoliday("1. Weihnachtstag"), 0, 1),
       dn(1, 1, 2005), dn(27, 12, 2005)},
      {"never falls", holidayRule(germanHoliday("Neujahr"), 0), 0, 0},
  };
  for (const auto& c : cases) check(c, german.get());
  // No holiday in the German list uses this kind letter. The search over the years has to end with
  // 0 and must not run on.
  calendar::HolidayRule never = testing_calendars::holiday("nie", 'X', 0);
  check({"a holiday that never falls", holidayRule(never, 0), dn(1, 1, 2000), 0}, german.get());
}

TEST_F(NextOccurrenceInGermany, WithoutMainCalendarNoDayIsFree) {
  // Weekends count like other days here. Saturday 15 January is kept despite its shift, the 25th
  // working day of December is the 25th, and the last one is the 31st, a Sunday.
  const Case cases[] = {
      {"every day, working day before", makeRule(K::everyNDays, 1, 0, 0, -1), dn(14, 1, 2000), dn(15, 1, 2000)},
      {"every 2 working days", makeRule(K::everyNWorkingDays, 2), dn(14, 1, 2000), dn(16, 1, 2000)},
      {"25th working day of December", makeRule(K::monthlyOnWorkingDay, 1, 25), dn(15, 11, 2000), dn(25, 12, 2000)},
      {"last working day of December", makeRule(K::monthlyOnWorkingDay, 1, -1), dn(15, 11, 2000), dn(31, 12, 2000)},
  };
  for (const auto& c : cases) check(c, nullptr);
}

// Counting working days back from the month's end uses the rule's own calendar; every
// other free day is the main calendar's. In the English calendar Monday 27 December
// 2004 is a substitute day for Christmas on the Saturday.
TEST_F(NextOccurrenceInGermany, BackwardWorkingDayCountUsesTheRuleCalendar) {
  auto english = testing_calendars::makeGermanCalendar<calendar::EnglishCalendar>("C:\\ENGLAND.CX3");
  const DayNumber from = dn(15, 11, 2004);
  RecurrenceRule back5 = makeRule(K::monthlyOnWorkingDay, 1, -5);
  // Counted back from Friday 31 December, the days 31, 30, 29 and 28 are four. The fifth is Monday
  // the 27th in the German calendar; in the English one that day is free, and the count goes on
  // over the weekend to Friday the 24th.
  EXPECT_EQ(dateOf(nextOccurrence(from, back5, *english, german.get())), dateOf(dn(24, 12, 2004)));
  EXPECT_EQ(dateOf(nextOccurrence(from, back5, *german, german.get())), dateOf(dn(27, 12, 2004)));
  // The forward count goes the other way round. December 2004 has 18 German working days up to the
  // 24th, so the 19th is the 27th. With the English calendar as the main one that day is free and
  // the 28th follows, whichever calendar the rule has.
  RecurrenceRule forward19 = makeRule(K::monthlyOnWorkingDay, 1, 19);
  EXPECT_EQ(dateOf(nextOccurrence(from, forward19, *english, german.get())), dateOf(dn(27, 12, 2004)));
  EXPECT_EQ(dateOf(nextOccurrence(from, forward19, *german, english.get())), dateOf(dn(28, 12, 2004)));
}

// Input without a sensible next day gives 0: the kinds on either side of the valid 1 to 10, a
// start of 0 or in 1581, and intervals of 0 or below, which would not lead forward.
TEST_F(NextOccurrenceInGermany, NoOccurrence) {
  EXPECT_EQ(nextOccurrence(dn(1, 1, 2000), makeRule(K::none, 1), *german, german.get()), 0);
  EXPECT_EQ(nextOccurrence(dn(1, 1, 2000), makeRule(static_cast<K>(11), 1), *german, german.get()), 0);
  EXPECT_EQ(nextOccurrence(0, makeRule(K::everyNDays, 1), *german, german.get()), 0);
  EXPECT_EQ(nextOccurrence(dn(31, 12, 1581), makeRule(K::everyNDays, 1), *german, german.get()), 0);
  EXPECT_EQ(nextOccurrence(dn(1, 1, 2000), makeRule(K::everyNDays, 0), *german, german.get()), 0);
  EXPECT_EQ(nextOccurrence(dn(1, 1, 2000), makeRule(K::everyNWorkingDays, -3), *german, german.get()), 0);
}

TEST(ShiftOffFreeDay, MovesOverRunsOfFreeDaysWithinTheRange) {
  auto german = testing_calendars::makeGermanCalendar();
  struct ShiftCase { DayNumber d; int shift; DayNumber expected; };
  // The move goes a day at a time in the direction of the shift until a working day is reached,
  // however long the run of free days. From Easter Monday 2000 back it passes Sunday, Saturday and
  // Good Friday and stops on Thursday the 20th.
  const ShiftCase cases[] = {
      {dn(25, 12, 2004), 1, dn(27, 12, 2004)},   // Saturday, 1st and 2nd Christmas day
      {dn(25, 12, 2004), -1, dn(24, 12, 2004)},
      {dn(24, 4, 2000), -1, dn(20, 4, 2000)},    // Easter Monday back over Easter to Thursday
      {dn(24, 4, 2000), 0, dn(24, 4, 2000)},
      {dn(18, 1, 2000), 1, dn(18, 1, 2000)},     // a working day stays
      {dn(31, 12, 2399), 1, dn(31, 12, 2399)},   // a Saturday at the end of the range stays
  };
  for (const auto& c : cases) {
    // The kind and interval have no part in this; the shift is what counts.
    RecurrenceRule r = makeRule(K::everyNDays, 1, 0, 0, c.shift);
    EXPECT_EQ(dateOf(shiftOffFreeDay(c.d, r, german.get())), dateOf(c.expected)) << dateOf(c.d) << " " << c.shift;
  }
  // Christmas 2004 falls on a Saturday, but without a main calendar it stays where it is.
  EXPECT_EQ(shiftOffFreeDay(dn(25, 12, 2004), makeRule(K::everyNDays, 1, 0, 0, 1), nullptr), dn(25, 12, 2004));
}

TEST(RuleCalendar, LoadedOfTheLetterElseTemporaryGregorianOrEnglish) {
  calendar::CalendarSet set;
  RecurrenceRule r = makeRule(K::everyNWorkingDays, 1);
  r.calendarLetter = 'E';
  {
    // The set is still empty, so a calendar is made for the letter and belongs to the returned
    // object. The block ends its life before the loaded calendars are added.
    RuleCalendar none = calendarForRule(r, set);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none.isTemporary());
    EXPECT_EQ(none->calendarType(), 'E');
  }
  auto* german = set.addCalendar(testing_calendars::makeGermanCalendar());
  // Added after the German one, which makes it the main calendar for the checks below.
  auto* english = set.addCalendar(testing_calendars::makeGermanCalendar<calendar::EnglishCalendar>("C:\\ENGLAND.CX3"));
  // Comparing pointers shows that the loaded calendar itself is used and no copy is made.
  EXPECT_EQ(calendarForRule(r, set).get(), english);
  r.calendarLetter = 'G';
  EXPECT_EQ(calendarForRule(r, set).get(), german);
  r.calendarLetter = 'X';
  // There is no calendar class for this letter, so the result is empty, and the search built on it
  // gives 0.
  EXPECT_FALSE(calendarForRule(r, set));
  EXPECT_EQ(nextOccurrenceIn(dn(14, 1, 2000), r, set), 0);
  // The free days are the main calendar's (the English one, added last): Christmas
  // 2004 on a Saturday makes Monday the 27th a substitute day there.
  r.calendarLetter = 'G';
  // From Friday the 24th the next working day skips the weekend and the substitute Monday,
  // although the rule's own German calendar has no such day.
  EXPECT_EQ(dateOf(nextOccurrenceIn(dn(24, 12, 2004), r, set)), dateOf(dn(28, 12, 2004)));
  // The German calendar is now the main one. The rule has not changed, but Monday the 27th is an
  // ordinary working day again.
  set.removeCalendar(english);
  EXPECT_EQ(dateOf(nextOccurrenceIn(dn(24, 12, 2004), r, set)), dateOf(dn(27, 12, 2004)));
}

// Independent brute-force models for kinds without a move off free days.
DayNumber modelNthWeekday(DayNumber a, int p1, int p2, int p3) {
  int d, m, y;
  arithmetic.dayNumberToDate(a, d, m, y);
  // The result lies p1 months on, whatever the day of the start date; running past the end of the
  // calendar gives 0.
  for (int i = 0; i < p1; ++i)
    if (!arithmetic.nextMonth(m, y)) return 0;
  std::vector<int> days;
  for (int day = 1; day <= arithmetic.daysInMonth(m, y); ++day)
    if (arithmetic.weekday(day, m, y) == p3) days.push_back(day);
  int n = static_cast<int>(days.size());
  // Cuts the count to the n weekdays found. With four Mondays, 5 gives index 3 and -5 gives index
  // 0. p2 must not be 0, as that would give index n, one past the end; the caller draws from 1 to
  // 5 with either sign.
  int index = p2 > 0 ? std::min(p2, n) - 1 : n - std::min(-p2, n);
  return dn(days[index], m, y);
}

DayNumber modelDateOnWeekday(DayNumber a, int p1, int p2) {
  // Tries day after day, which is slow but leaves little room for mistakes. The month has to be a
  // later one than the start's, so years and months are joined into one number: December 2000 is
  // 24012 and January 2001 is 24013.
  for (DayNumber n = a + 1; n <= arithmetic.lastDayNumber(); ++n) {
    int d, m, y, ad, am, ay;
    arithmetic.dayNumberToDate(n, d, m, y);
    arithmetic.dayNumberToDate(a, ad, am, ay);
    if (d == p1 && (n % 7) == p2 && (y * 12 + m) > (ay * 12 + am)) return n;
  }
  return 0;
}

TEST(NextOccurrenceProperty, AlwaysZeroOrAValidLaterDayAndNeverHangs) {
  // Runs in a second thread so that the test can notice a search that does not end.
  auto work = std::async(std::launch::async, [] {
    auto german = testing_calendars::makeGermanCalendar();
    // A fixed seed, so a failure comes back with the same rules and dates in the next run.
    std::mt19937 random(20261222);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const DayNumber first = german->firstDayNumber(), last = german->lastDayNumber();
    int failures = 0;
    auto expectAdvance = [&](const RecurrenceRule& r, DayNumber a, const calendar::CalendarDefinition* main) {
      DayNumber n = nextOccurrence(a, r, *german, main);
      // The counter goes up for a wrong result alone, because it stands last in the condition. The
      // first nine are described and later ones are just counted, so a broken search does not
      // flood the output.
      if (n != 0 && (n <= a || !german->isValidDayNumber(n)) && ++failures < 10)
        ADD_FAILURE() << "kind " << int(r.kind) << " p " << r.p1 << "," << r.p2 << "," << r.p3 << " shift "
                      << r.holidayShift << " from " << dateOf(a) << " gave " << dateOf(n);
      return n;
    };
    for (int kind = 1; kind <= 10; ++kind) {
      for (int i = 0; i < 3000; ++i) {
        RecurrenceRule r;
        r.calendarLetter = 'G';
        r.kind = static_cast<std::uint8_t>(kind);
        r.holidayShift = static_cast<std::int16_t>(uniform(-1, 1));
        // Every fourth rule. In these p() ignores its limits and draws from the full 16-bit range,
        // which is why the calls with 0, 0 further down still give arbitrary values.
        bool wild = i % 4 == 3;  // any bytes at all, as a damaged file may hold
        auto p = [&](int lo, int hi) { return static_cast<std::int16_t>(wild ? uniform(-32768, 32767) : uniform(lo, hi)); };
        // Draws the size first and then the sign, so that 0 does not occur; the dialogs refuse it
        // for these fields too.
        auto signedP = [&](int maxAbs) { int v = uniform(1, maxAbs); return static_cast<std::int16_t>(uniform(0, 1) ? v : -v); };
        // Fills the fields that the kind uses, within the limits the dialogs accept.
        switch (kind) {
          case 1: case 2: r.p1 = p(1, 999); break;
          case 3: case 4: r.p1 = p(1, 999); r.p2 = wild ? p(0, 0) : signedP(36); break;
          case 5: r.p1 = p(1, 999); r.p2 = wild ? p(0, 0) : signedP(4); r.p3 = p(0, 6); break;
          case 6: r.p1 = p(1, 999); r.p2 = wild ? p(0, 0) : signedP(5); r.p3 = p(0, 6); break;
          case 7: r.p1 = p(1, 31); r.p2 = p(1, 12); r.p3 = p(1, 99); break;
          case 8: r.p1 = p(1, 999); r.p2 = p(0, 6); break;
          case 9: r.p1 = p(1, 31); r.p2 = p(0, 6); break;
          case 10: {
            const auto& rules = german->holidayRules();
            calendar::HolidayRuleRecord h = rules[static_cast<std::size_t>(uniform(0, int(rules.size()) - 1))].rule;
            // For a holiday rule this field is the distance in days.
            h.firstYear = p(-99, 99);
            h.lastYear = 0;
            h.active = 0;
            r.setHolidayRule(h);
            if (wild) r.p2 = p(0, 0);
            break;
          }
        }
        if (wild) r.holidayShift = p(0, 0);
        // About one start in 21 is taken from the last 400 days, where the search runs into the
        // end of the range. Drawn evenly over the centuries, such starts would be rare.
        DayNumber a = uniform(0, 20) == 0 ? uniform(last - 400, last) : uniform(first, last);
        // Every fifth rule runs without a main calendar.
        const calendar::CalendarDefinition* main = i % 5 == 4 ? nullptr : german.get();
        // A short chain of occurrences must advance at every step.
        for (int step = 0; step < 4 && a != 0; ++step) a = expectAdvance(r, a, main);
      }
    }
    // The exact kinds against the brute-force models.
    for (int i = 0; i < 2000; ++i) {
      // The models and the search need room ahead. Keeping 40000 days, more than a century, before
      // the end leaves space for 30 months and for rare pairs such as a 31st on a given weekday.
      DayNumber a = uniform(first, last - 40000);
      int p1 = uniform(1, 30), p2 = uniform(0, 1) ? uniform(1, 5) : -uniform(1, 5), p3 = uniform(0, 6);
      RecurrenceRule r = makeRule(K::monthlyNthWeekday, p1, p2, p3);
      // The rule has no shift, since the model does not know about free days.
      if (nextOccurrence(a, r, *german, german.get()) != modelNthWeekday(a, p1, p2, p3) && ++failures < 10)
        ADD_FAILURE() << "kind 6 " << p1 << "," << p2 << "," << p3 << " from " << dateOf(a);
      int day = uniform(1, 31), wd = uniform(0, 6);
      r = makeRule(K::dateOnWeekday, day, wd);
      if (nextOccurrence(a, r, *german, german.get()) != modelDateOnWeekday(a, day, wd) && ++failures < 10)
        ADD_FAILURE() << "kind 9 " << day << "," << wd << " from " << dateOf(a);
    }
    return failures;
  });
  // The future of std::async waits for its thread when it is destroyed. A failed assertion would
  // therefore hang just like the search, so the process is ended at once, and the message goes to
  // stderr by hand.
  if (work.wait_for(std::chrono::seconds(60)) == std::future_status::timeout) {
    std::fprintf(stderr, "nextOccurrence did not finish within 60 s: a loop does not end\n");
    std::_Exit(1);
  }
  // Hands over the number of failures and would also rethrow an exception from the thread.
  EXPECT_EQ(work.get(), 0);
}

}  // namespace
}  // namespace recurrence
