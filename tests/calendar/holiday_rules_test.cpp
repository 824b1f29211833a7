/*
 * Checks how holiday rules become days of a year and how free days and working days follow from
 * them. Most tests prepare a calendar with defineWeekdays, append rules made by rule(), and then
 * ask for the slots of a day, whether it is free, or a count of working days. Rules are referred
 * to by their position in the calendar's list, so the order of appending matters to the expected
 * values. The last test counts rule evaluations through an overridden method, to show that the
 * tables behind these answers are kept and when they are built again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/english_calendar.h"
#include "calendar/gregorian_calendar.h"
#include "platform/clock.h"
#include "platform/cp437.h"

namespace calendar {
namespace {

// Day of the year of a date in a common year, as "D" and "W" rules store it.
std::int16_t commonDay(int day, int month) {
  GregorianCalendar cal;
  // 2001 is a common year, so a date after February gets the same number whatever year a test is
  // about: 25 December is 359, although it is day 360 of 2024.
  return static_cast<std::int16_t>(cal.dayOfYear(day, month, 2001));
}

// By default the rule is active and has no year limits, as 0 in either year means none. An
// inactive rule still names its day but does not make it free.
HolidayRule rule(const char* name, char kind, int value, bool active = true, int first = 0, int last = 0,
                 int weekday = 0) {
  HolidayRule r;
  r.name = name;
  r.rule.active = active ? 1 : 0;
  r.rule.kind = kind;
  r.rule.value = static_cast<std::int16_t>(value);
  r.rule.firstYear = static_cast<std::int16_t>(first);
  r.rule.lastYear = static_cast<std::int16_t>(last);
  r.rule.weekday = static_cast<std::uint8_t>(weekday);
  return r;
}

// Gives the calendar German weekday names, Monday at index 0, and an empty rule list. The
// placeholder has to go, or the first rule a test appends would have index 1 instead of 0.
template <class Calendar>
void defineWeekdays(Calendar& cal) {
  cal.makeEmptyDefinition();
  const char* names[] = {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};
  for (int i = 0; i < 7; ++i) cal.setWeekdayName(i, names[i]);
  cal.removeRule(0);  // the placeholder "unbenutzt"
}

// Needs a day that lies in the given year; callers must sort out the 0 of a rule that does not
// fall beforehand.
std::array<int, 2> dateOf(const CalendarDefinition& cal, int dayOfYear, int year) {
  int d, m;
  cal.dateOfDayOfYear(dayOfYear, d, m, year);
  return {d, m};
}

TEST(HolidayKinds, FallOnTheirDays) {
  GregorianCalendar cal;
  struct Case {
    const char* what;
    HolidayRule r;
    int year;
    std::array<int, 2> date;  // {0, 0}: does not fall
  };
  // The start date of a 'W' rule counts itself: 16 November 1994 is a Wednesday and is the
  // holiday, while in 2024 it is a Saturday and the rule moves on to the 20th. Easter 2024 is 31
  // March, so -2 gives 29 March and +49 gives 19 May. Year limits are inclusive, and one given as
  // 0 leaves that side open.
  const Case cases[] = {
      {"D 1 March, leap year", rule("", 'D', 60), 2000, {1, 3}},
      {"D 1 March, common year", rule("", 'D', 60), 1999, {1, 3}},
      {"D 28 February, leap year", rule("", 'D', 59), 2000, {28, 2}},
      {"D 25 December, leap year", rule("", 'D', commonDay(25, 12)), 2024, {25, 12}},
      {"W Wednesday from 16 November", rule("", 'W', commonDay(16, 11), true, 0, 0, wednesday), 1994, {16, 11}},
      {"W Wednesday from 16 November, leap", rule("", 'W', commonDay(16, 11), true, 0, 0, wednesday), 2024, {20, 11}},
      {"W Wednesday from 16 November, 2023", rule("", 'W', commonDay(16, 11), true, 0, 0, wednesday), 2023, {22, 11}},
      {"W Monday from 25 May", rule("", 'W', commonDay(25, 5), true, 0, 0, monday), 2024, {27, 5}},
      {"W Sunday from 28 December beyond the year", rule("", 'W', commonDay(28, 12), true, 0, 0, sunday), 2026, {0, 0}},
      {"W Sunday from 28 December", rule("", 'W', commonDay(28, 12), true, 0, 0, sunday), 2025, {28, 12}},
      {"S in 2000", rule("", 'S', 1), 2000, {29, 2}},
      {"S in 2004", rule("", 'S', 1), 2004, {29, 2}},
      {"S not in 1900", rule("", 'S', 1), 1900, {0, 0}},
      {"S not in 2001", rule("", 'S', 1), 2001, {0, 0}},
      {"O -2 Good Friday", rule("", 'O', -2), 2024, {29, 3}},
      {"O +49 Whit Sunday", rule("", 'O', 49), 2024, {19, 5}},
      {"O +60 Corpus Christi", rule("", 'O', 60), 2024, {30, 5}},
      {"A -7 Sunday before Advent", rule("", 'A', -7), 2024, {24, 11}},
      {"A 0 first Advent", rule("", 'A', 0), 2024, {1, 12}},
      {"from 1995, in 1995", rule("", 'D', 1, true, 1995, 0), 1995, {1, 1}},
      {"from 1995, in 1994", rule("", 'D', 1, true, 1995, 0), 1994, {0, 0}},
      {"up to 1994, in 1995", rule("", 'D', 1, true, 0, 1994), 1995, {0, 0}},
      {"one year only", rule("", 'D', 1, true, 2020, 2020), 2020, {1, 1}},
      {"no limits, early", rule("", 'D', 1, true, 0, 0), 1582, {1, 1}},
      {"zero kind never falls", rule("", 0, 0), 2024, {0, 0}},
      {"unknown kind never falls", rule("", 'Q', 10), 2024, {0, 0}},
  };
  for (const auto& c : cases) {
    // The record goes straight to the calculation without being in the calendar's list, so neither
    // a definition nor a table is needed here.
    int n = cal.holidayDayOfYear(c.r.rule, c.year);
    if (c.date[0] == 0) {
      EXPECT_EQ(n, 0) << c.what;
    } else {
      // Stops the test at 0 before dateOf would try to turn it into a date.
      ASSERT_GT(n, 0) << c.what;
      EXPECT_EQ(dateOf(cal, n, c.year), c.date) << c.what;
    }
  }
}

TEST(HolidayKinds, DistancesBeyondTheYearAreReportedButNotShown) {
  GregorianCalendar cal;
  defineWeekdays(cal);
  cal.appendRule(rule("weit", 'A', 299));
  HolidayRuleRecord r = cal.holidayRules()[0].rule;
  int n = cal.holidayDayOfYear(r, 2024);
  // First Advent 2024 is day 336, so the result is 635, more than the year has. A distance rule
  // reports such a day, whereas a 'W' rule that leaves the year gives 0.
  EXPECT_EQ(n, cal.dayOfYear(1, 12, 2024) + 299);
  DayNumber date = cal.holidayDayNumber(r, 2024);
  int d, m, y;
  cal.dayNumberToDate(date, d, m, y);
  // 635 - 366 = 269, which is 26 September in 2025.
  EXPECT_EQ((std::array{d, m, y}), (std::array{26, 9, 2025}));
  // The day beyond the year is dropped from the table of 2024 and not carried into that of 2025,
  // where the same rule again lands too late.
  for (int doy = 1; doy <= holidayTableDays; ++doy) {
    EXPECT_EQ(cal.holidaysOfDay(doy, 2024).index[0], -1);
    EXPECT_EQ(cal.holidaysOfDay(doy, 2025).index[0], -1);
  }
  // Year 0 or an invalid year: the year of the current date.
  cal.setCurrentDate(1, 1, 2024);
  EXPECT_EQ(cal.holidayDayNumber(r, 0), date);
  EXPECT_EQ(cal.holidayDayNumber(r, 3000), date);
  // A rule that does not fall in the year gives day number 0, here the leap day in 2023.
  EXPECT_EQ(cal.holidayDayNumber(rule("", 'S', 1).rule, 2023), 0);
}

TEST(HolidayTable, KeepsFourHolidaysPerDayInListOrder) {
  GregorianCalendar cal;
  defineWeekdays(cal);
  // Six rules on one day, two more than it has slots. They are inactive, which does not keep them
  // out of the table.
  for (int i = 0; i < 6; ++i) cal.appendRule(rule("x", 'D', commonDay(24, 12), false));
  cal.appendRule(rule("other", 'D', commonDay(25, 12), false));
  HolidaySlots s = cal.holidaysOfDay(cal.dayOfYear(24, 12, 2024), 2024);
  // The slots hold positions in the rule list, filled from the front; rules 4 and 5 find no room.
  // Unused slots hold -1, as the next check shows.
  EXPECT_EQ(s.index, (std::array<std::int16_t, 4>{0, 1, 2, 3}));
  s = cal.holidaysOfDay(cal.dayOfYear(25, 12, 2024), 2024);
  EXPECT_EQ(s.index, (std::array<std::int16_t, 4>{6, -1, -1, -1}));
  // Days outside the table, 0 below and 387 above, give empty slots instead of an error.
  EXPECT_EQ(cal.holidaysOfDay(0, 2024).index[0], -1);
  EXPECT_EQ(cal.holidaysOfDay(387, 2024).index[0], -1);
}

TEST(HolidayTable, ChangesToTheRulesAreSeenAtOnce) {
  GregorianCalendar cal;
  defineWeekdays(cal);
  // Preparing the calendar may have set the flag already; cleared here, it can show that
  // appendRule sets it.
  cal.setModified(false);
  int doy = cal.dayOfYear(3, 10, 2024);  // a Thursday
  EXPECT_FALSE(cal.isFreeDay(doy, 3, 10, 2024));
  cal.appendRule(rule("Einheit", 'D', commonDay(3, 10)));
  EXPECT_TRUE(cal.isModified());
  EXPECT_EQ(cal.header().holidayCount, 1);
  EXPECT_TRUE(cal.isFreeDay(doy, 3, 10, 2024));
  // The rule keeps its day but is now inactive, so the day turns back into a working day without
  // any explicit refresh.
  cal.replaceRule(0, rule("Einheit", 'D', commonDay(3, 10), false));
  EXPECT_FALSE(cal.isFreeDay(doy, 3, 10, 2024));
  cal.appendRule(rule("Frei", 'D', commonDay(3, 10)));
  EXPECT_TRUE(cal.isFreeDay(doy, 3, 10, 2024));
  // "Frei" moves ahead of the inactive "Einheit", so that removing rule 0 below takes away the one
  // that makes the day free.
  cal.moveRule(1, 0);
  EXPECT_EQ(cal.holidaysOfDay(doy, 2024).index[0], 0);
  EXPECT_EQ(cal.holidayRules()[0].name, "Frei");
  cal.removeRule(0);
  EXPECT_FALSE(cal.isFreeDay(doy, 3, 10, 2024));
  EXPECT_EQ(cal.header().holidayCount, 1);
  // Slot 0 held Saturday. Giving it to Thursday frees 3 October 2024 without any active holiday
  // and makes Saturday a working day.
  cal.setWeekend(0, 3, true);  // Thursday instead of Saturday
  EXPECT_TRUE(cal.isFreeDay(doy, 3, 10, 2024));
  EXPECT_FALSE(cal.isFreeDay(cal.dayOfYear(5, 10, 2024), 5, 10, 2024));  // Saturday
}

TEST(FreeDays, WeekendAndActiveHolidays) {
  GregorianCalendar cal;
  defineWeekdays(cal);
  cal.appendRule(rule("Neujahr", 'D', 1));
  cal.appendRule(rule("Heiligabend", 'D', commonDay(24, 12), false));
  struct Case { int d, m, y; bool free; };
  // 24 December is a Tuesday in 2024 and stays a working day, as its rule is inactive; in 2023 it
  // is a Sunday and free because of the weekend.
  const Case cases[] = {{1, 1, 2024, true},   {2, 1, 2024, false}, {6, 1, 2024, true},  {7, 1, 2024, true},
                        {24, 12, 2024, false}, {24, 12, 2023, true}, {8, 1, 2024, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(cal.isFreeDay(cal.dayOfYear(c.d, c.m, c.y), c.d, c.m, c.y), c.free) << c.d << "." << c.m << "." << c.y;
    // Asks again by day number, since both ways of asking must agree.
    EXPECT_EQ(cal.isFreeDayNumber(cal.dateToDayNumber(c.d, c.m, c.y)), c.free);
  }
  EXPECT_FALSE(cal.isFreeDayNumber(cal.firstDayNumber() - 1));  // outside the range
  EXPECT_FALSE(cal.isFreeDayNumber(0));
  EXPECT_TRUE(cal.isWeekendDay(saturday));
  EXPECT_TRUE(cal.isWeekendDay(sunday));
  EXPECT_FALSE(cal.isWeekendDay(monday));
  // The slot still names Sunday but is switched off, so the day no longer counts as weekend.
  cal.setWeekend(1, sunday, false);
  EXPECT_FALSE(cal.isWeekendDay(sunday));
}

TEST(FreeDays, EnglishSubstituteDays) {
  EnglishCalendar cal;
  defineWeekdays(cal);
  cal.appendRule(rule("New Year's Day", 'D', 1));
  cal.appendRule(rule("Christmas Day", 'D', commonDay(25, 12)));
  cal.appendRule(rule("Boxing Day", 'D', commonDay(26, 12)));
  cal.appendRule(rule("Named only", 'D', commonDay(4, 7), false));
  struct Case { const char* what; int d, m, y; bool free; };
  // An active holiday on a weekend day frees a following weekday: New Year 2023 is a Sunday, so
  // Monday the 2nd is free. In 2022 Christmas is a Sunday and Boxing Day already takes the Monday,
  // so the substitute is Tuesday the 27th. An inactive holiday has no such effect: 4 July 2026 is
  // a Saturday, and Monday the 6th is a working day.
  const Case cases[] = {
      {"New Year on Sunday: Monday 2nd free", 2, 1, 2023, true},
      {"... Tuesday 3rd a working day", 3, 1, 2023, false},
      {"New Year on Saturday: Monday 3rd free", 3, 1, 2022, true},
      {"Christmas Saturday: Monday 27th free", 27, 12, 2021, true},
      {"Christmas Saturday: Tuesday 28th works", 28, 12, 2021, false},
      {"Christmas Sunday, Boxing Day Monday: Tuesday 27th free", 27, 12, 2022, true},
      {"... Wednesday 28th works", 28, 12, 2022, false},
      {"Christmas on a weekday: 27th works", 27, 12, 2023, false},
      {"a Monday after a plain weekend works", 8, 1, 2024, false},
      {"an inactive holiday on Saturday frees nothing", 6, 7, 2026, false},
      {"Boxing Day itself", 26, 12, 2022, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cal.isFreeDay(cal.dayOfYear(c.d, c.m, c.y), c.d, c.m, c.y), c.free) << c.what;
  // The Gregorian class frees no substitute days.
  GregorianCalendar plain;
  defineWeekdays(plain);
  plain.appendRule(rule("New Year's Day", 'D', 1));
  // The arguments are the day of the year, then day, month and year: Monday 2 January 2023, which
  // the English calendar above does free.
  EXPECT_FALSE(plain.isFreeDay(2, 2, 1, 2023));
}

TEST(WorkingDays, CountsOfMonthYearAndBetween) {
  GregorianCalendar cal;
  defineWeekdays(cal);
  cal.appendRule(rule("Neujahr", 'D', 1));
  cal.appendRule(rule("Karfreitag", 'O', -2));
  // January 2024: Monday 1 (holiday) ... 31.
  EXPECT_EQ(cal.workingDayOfMonth(6, 1, 2024), 0);   // Saturday
  EXPECT_EQ(cal.workingDayOfMonth(1, 1, 2024), 0);   // holiday
  EXPECT_EQ(cal.workingDayOfMonth(2, 1, 2024), 1);
  // January 2024 has 23 weekdays, and New Year's Day takes one. A free day asked for by itself
  // gives 0 in the month count, unlike in the year count below, which gives the working days up to
  // the date.
  EXPECT_EQ(cal.workingDayOfMonth(31, 1, 2024), 22);
  EXPECT_EQ(cal.workingDayOfYear(1, 1, 2024), 0);
  EXPECT_EQ(cal.workingDayOfYear(7, 1, 2024), 4);    // Sunday: the days before it count
  // 2024 starts on a Monday: 52 weeks of 5 days plus Monday and Tuesday make 262 weekdays, less
  // New Year's Day and Good Friday. In 2023 the odd day is a Sunday, so 260 remain and only Good
  // Friday is taken off.
  EXPECT_EQ(cal.workingDayOfYear(31, 12, 2024), 262 - 2);
  EXPECT_EQ(cal.workingDayOfYear(31, 12, 2023), 260 - 1);  // New Year on a Sunday
  DayNumber a = cal.dateToDayNumber(29, 12, 2023), b = cal.dateToDayNumber(3, 1, 2024);
  EXPECT_EQ(cal.workingDaysBetween(a, b), 2);  // 2 and 3 January; a itself not counted
  // Swapping the ends gives the same positive count.
  EXPECT_EQ(cal.workingDaysBetween(b, a), 2);
  EXPECT_EQ(cal.workingDaysBetween(a, a), 0);
  // Against a plain count over several years.
  a = cal.dateToDayNumber(15, 3, 1998);
  b = cal.dateToDayNumber(2, 2, 2003);
  int brute = 0;
  // Starts at a + 1 because the first day is not counted, while the last one is.
  for (DayNumber n = a + 1; n <= b; ++n) brute += cal.isFreeDayNumber(n) ? 0 : 1;
  EXPECT_EQ(cal.workingDaysBetween(a, b), brute);
}

// Compares the count over the calendar's full range with a day-by-day one, so that an error at a
// year boundary or at either end of the range shows up as a difference.
TEST(WorkingDays, WholeRangeEqualsAPlainCount) {
  GregorianCalendar cal;
  defineWeekdays(cal);
  cal.appendRule(rule("Neujahr", 'D', 1));
  cal.appendRule(rule("Ostermontag", 'O', 1));
  cal.appendRule(rule("Weihnachten", 'D', commonDay(25, 12)));
  std::int32_t brute = 0;
  for (DayNumber n = cal.firstDayNumber() + 1; n <= cal.lastDayNumber(); ++n)
    brute += cal.isFreeDayNumber(n) ? 0 : 1;
  EXPECT_EQ(cal.workingDaysBetween(cal.firstDayNumber(), cal.lastDayNumber()), brute);
}

TEST(RuleDescription, GermanTexts) {
  // Fixes today's date in a leap year. Day 359 would be 24 December there, so the expected "am
  // 25.12." shows that stored days are read as days of a common year.
  platform::ScopedClock clock(platform::DateTime{2024, 3, 1, 0, 0, 0, 0});  // a leap year
  GregorianCalendar cal;
  defineWeekdays(cal);
  cal.appendRule(rule("", 'A', 0));
  cal.appendRule(rule("", 'A', -7));
  cal.appendRule(rule("", 'A', 1));
  cal.appendRule(rule("", 'O', 0));
  cal.appendRule(rule("", 'O', 1));
  cal.appendRule(rule("", 'O', -2));
  cal.appendRule(rule("", 'D', commonDay(25, 12)));
  cal.appendRule(rule("", 'D', 1));
  cal.appendRule(rule("", 'W', commonDay(16, 11), true, 0, 0, wednesday));
  cal.appendRule(rule("", 'S', 0));
  cal.appendRule(rule("", 'S', 1));
  cal.appendRule(rule("", 0, 0));
  cal.appendRule(rule("", 'H', commonDay(1, 3)));
  // A distance of 1 takes the singular "Tag", and 0 names the feast itself. The leap day is
  // numbered only if its value is not 0. Kind 'H' is described like a date, and a zero kind gives
  // no text.
  const char* expected[] = {
      "1. Advent", "7 Tage vor dem 1. Advent", "1 Tag nach dem 1. Advent", "Ostersonntag",
      "1 Tag nach Ostersonntag", "2 Tage vor Ostersonntag", "am 25.12.", "am  1. 1.",
      "am 1. Mittwoch ab dem 16.11.", "In Schaltjahren am Schalttag", "In Schaltjahren am 1. Schalttag", "",
      "am  1. 3.",
  };
  for (int i = 0; i < static_cast<int>(std::size(expected)); ++i) EXPECT_EQ(cal.describeRule(i), expected[i]) << i;
  // An index past the end of the list gives an empty text.
  EXPECT_EQ(cal.describeRule(99), "");
}

TEST(ListHolidays, LinesOfTheCurrentMonthInDayAndSlotOrder) {
  GregorianCalendar cal;
  defineWeekdays(cal);
  cal.appendRule(rule("Silvester", 'D', commonDay(31, 12), false));
  cal.appendRule(rule(platform::utf8ToCp437("Heilige Drei Könige").c_str(), 'D', 6, false));
  cal.appendRule(rule("Neujahr", 'D', 1));
  cal.appendRule(rule("Zweiter", 'D', 6));
  cal.setCurrentDate(15, 1, 2024);
  std::vector<std::string> lines;
  ASSERT_TRUE(cal.listHolidaysOfMonth(lines));
  // Lines follow the days first, so "Neujahr" comes before the two rules of 6 January although it
  // was appended after one of them; on the same day the list order decides. Inactive holidays are
  // listed too, and "Silvester" is left out as it belongs to December.
  std::vector<std::string> expected{" 1. 1.: Neujahr", platform::utf8ToCp437(" 6. 1.: Heilige Drei Könige"),
                                    " 6. 1.: Zweiter"};
  EXPECT_EQ(lines, expected);
  lines.clear();
  cal.setCurrentDate(1, 2, 2024);
  // A month without holidays is still a success; it just yields no lines.
  ASSERT_TRUE(cal.listHolidaysOfMonth(lines));
  EXPECT_TRUE(lines.empty());
}

TEST(NewCalendar, EmptyDefinition) {
  GregorianCalendar cal;
  cal.makeEmptyDefinition();
  EXPECT_EQ(cal.weekdayNames(), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
  EXPECT_EQ(cal.monthNames().size(), 12u);
  EXPECT_EQ(cal.monthNames()[11], "12");
  // The placeholder is a real entry and counts in holidayCount, but its zero kind keeps it off all
  // 366 days checked at the end.
  ASSERT_EQ(cal.holidayRules().size(), 1u);
  EXPECT_EQ(cal.holidayRules()[0].name, "unbenutzt");
  EXPECT_EQ(cal.holidayRules()[0].rule, HolidayRuleRecord{});
  EXPECT_EQ(cal.describeRule(0), "");
  // Each slot pairs a weekday with its switch: 5 is Saturday and 6 Sunday, both on.
  EXPECT_EQ(cal.header().weekend[0], (WeekendSlot{5, 1}));
  EXPECT_EQ(cal.header().weekend[1], (WeekendSlot{6, 1}));
  EXPECT_EQ(cal.header().holidayCount, 1);
  for (int doy = 1; doy <= 366; ++doy) ASSERT_EQ(cal.holidaysOfDay(doy, 2024).index[0], -1);
}

TEST(RuleRecord, ElevenBytesLittleEndian) {
  HolidayRuleRecord r;
  r.active = 1;
  r.firstYear = 1954;
  r.lastYear = -2;
  r.kind = 'W';
  r.value = -299;
  r.reserved = 0xBEEF;
  r.weekday = 6;
  auto b = r.bytes();
  // The members follow one another without padding, 1 + 2 + 2 + 1 + 2 + 2 + 1 = 11 bytes, with the
  // low byte first: 1954 is 0x07A2 and is stored as A2 07. Negative values are in two's
  // complement, so -299 is 0xFED5 and becomes D5 FE.
  std::array<std::uint8_t, 11> expected{1, 0xA2, 0x07, 0xFE, 0xFF, 'W', 0xD5, 0xFE, 0xEF, 0xBE, 6};
  EXPECT_EQ(b, expected);
  EXPECT_EQ(HolidayRuleRecord::decode(b.data()), r);
}

}  // namespace
}  // namespace calendar

namespace calendar {
namespace {

// Counts rule evaluations, to show when the holiday table is rebuilt.
class CountingCalendar : public GregorianCalendar {
 public:
  // The table is built through this virtual method, so counting here and passing the call on
  // leaves the results unchanged.
  int holidayDayOfYear(const HolidayRuleRecord& rule, int year) const override {
    ++evaluations;
    return GregorianCalendar::holidayDayOfYear(rule, year);
  }
  // Mutable because the overridden method is const.
  mutable int evaluations = 0;
};

TEST(HolidayTable, BuiltOncePerYearThenOnlyRead) {
  CountingCalendar cal;
  cal.makeEmptyDefinition();
  // The record's members are given in the order active, first year, last year, kind, value,
  // reserved, weekday: ten active Easter rules with distances 0 to 9. The placeholder stays in the
  // list, which makes eleven.
  for (int i = 0; i < 10; ++i) cal.appendRule(HolidayRule{HolidayRuleRecord{1, 0, 0, 'O', static_cast<std::int16_t>(i), 0, 0}, "x"});
  // Asks for each day from 1 January until nextDay moves into another year. The break ends the
  // walk where nextDay can go no further.
  auto yearOfFreeDays = [&](int year) {
    int d = 1, m = 1, y = year, free = 0;
    while (y == year) {
      free += cal.isFreeDay(cal.dayOfYear(d, m, y), d, m, y);
      if (!cal.nextDay(d, m, y)) break;
    }
    return free;
  };
  yearOfFreeDays(2024);
  EXPECT_EQ(cal.evaluations, 11);  // every rule once (the placeholder included)
  yearOfFreeDays(2024);
  EXPECT_EQ(cal.evaluations, 11);
  yearOfFreeDays(2025);
  yearOfFreeDays(2024);  // the previous year's table is still at hand
  // 2025 costs eleven evaluations and the return to 2024 none, so two years are held at a time.
  EXPECT_EQ(cal.evaluations, 22);
  yearOfFreeDays(2026);
  yearOfFreeDays(2024);
  EXPECT_EQ(cal.evaluations, 33);  // 2026 replaced 2025, the older one
  cal.removeRule(0);               // a change forgets the tables
  yearOfFreeDays(2024);
  // Ten rules are left after the removal, and 33 + 10 = 43: 2024 had to be worked out again
  // although it was still held before the change.
  EXPECT_EQ(cal.evaluations, 43);
}

}  // namespace
}  // namespace calendar
