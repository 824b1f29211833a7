/*
 * Checks date arithmetic, date text and date parsing of the Gregorian calendar over its range from
 * 1.1.1582 to 31.12.2399. Dates map to consecutive Julian day numbers, with Gregorian rules
 * applied back to the start of 1582, so the ten days dropped in October 1582 leave no gap.
 * Stepping functions change their arguments in place and return false at the ends of the range.
 * Parsing sets the calendar's current date, or shows one error message and leaves it alone.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "calendar/gregorian_calendar.h"
#include "common/scripted_prompter.h"
#include "platform/clock.h"
#include "platform/cp437.h"

namespace calendar {
namespace {

struct DateCase {
  int day, month, year;
  DayNumber number;
};

TEST(DayNumber, AnchorsConvertBothWays) {
  // Covers both ends of the range, the October 1582 changeover and the leap day rule: 28.2.1900 is
  // 2415079 and 1.3.1900 is 2415080, with no 29 February between them.
  const DateCase cases[] = {
      {1, 1, 1582, 2298874},   {31, 12, 2399, 2597641}, {1, 1, 2000, 2451545},
      {15, 10, 1582, 2299161}, {14, 10, 1582, 2299160}, {29, 2, 2000, 2451604},
      {1, 3, 1900, 2415080},   {28, 2, 1900, 2415079},  {31, 12, 1999, 2451544},
  };
  GregorianCalendar cal;
  for (const auto& c : cases) {
    EXPECT_EQ(cal.dateToDayNumber(c.day, c.month, c.year), c.number) << c.day << "." << c.month << "." << c.year;
    int d, m, y;
    cal.dayNumberToDate(c.number, d, m, y);
    EXPECT_EQ((std::array{d, m, y}), (std::array{c.day, c.month, c.year})) << c.number;
  }
  EXPECT_EQ(cal.weekday(1, 1, 2000), saturday);
  // Weekdays count from Monday as 0, so Friday is 4 and Saturday 5.
  EXPECT_EQ(cal.weekday(15, 10, 1582), 4);  // a Friday
}

TEST(DayNumber, ConversionsAreInversesOverTheWholeRange) {
  GregorianCalendar cal;
  int d = 1, m = 1, y = 1582;
  // The date is advanced by nextDay while the number simply counts up, so an error shared by both
  // conversions would still show against the walk.
  for (DayNumber n = cal.firstDayNumber(); n <= cal.lastDayNumber(); ++n) {
    ASSERT_EQ(cal.dateToDayNumber(d, m, y), n);
    int d2, m2, y2;
    cal.dayNumberToDate(n, d2, m2, y2);
    ASSERT_TRUE(d2 == d && m2 == m && y2 == y) << n;
    // The last day has no successor; that refused step is checked after the loop, where the date
    // must stay as it was.
    if (n < cal.lastDayNumber()) {
      ASSERT_TRUE(cal.nextDay(d, m, y));
    }
  }
  EXPECT_FALSE(cal.nextDay(d, m, y));
  EXPECT_EQ((std::array{d, m, y}), (std::array{31, 12, 2399}));
}

TEST(DayNumber, UncheckedDaysAndMonthsRollOver) {
  GregorianCalendar cal;
  // Day 0 is the day before the 1st and month 13 is January of the next year, so callers may do
  // arithmetic on days and months without normalizing first.
  EXPECT_EQ(cal.dateToDayNumber(0, 3, 2000), cal.dateToDayNumber(29, 2, 2000));
  EXPECT_EQ(cal.dateToDayNumber(32, 1, 2001), cal.dateToDayNumber(1, 2, 2001));
  EXPECT_EQ(cal.dateToDayNumber(1, 13, 2001), cal.dateToDayNumber(1, 1, 2002));
}

TEST(DayNumber, MonthLengthsAndLeapYears) {
  struct Case { int month, year, days; };
  // Century years are leap years only when divisible by 400. Months 0 and 13 are not rejected but
  // count 31 days, like the December and January they stand next to.
  const Case cases[] = {{2, 1900, 28}, {2, 2000, 29}, {2, 2100, 28}, {2, 1996, 29}, {2, 1600, 29},
                        {2, 1700, 28}, {4, 2001, 30}, {6, 2001, 30}, {9, 2001, 30}, {11, 2001, 30},
                        {1, 2001, 31}, {12, 2001, 31}, {7, 2001, 31}, {8, 2001, 31}, {0, 2001, 31},
                        {13, 2001, 31}};
  GregorianCalendar cal;
  for (const auto& c : cases) EXPECT_EQ(cal.daysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
  for (int y : {2200, 2300, 1800}) EXPECT_FALSE(cal.isLeapYear(y)) << y;
  // The leap year rule also answers for 2400, which is outside the valid dates.
  for (int y : {2000, 2400, 1600, 2396}) EXPECT_TRUE(cal.isLeapYear(y)) << y;
}

TEST(DayNumber, StepsStopAtTheEndsOfTheRange) {
  GregorianCalendar cal;
  struct Case {
    bool forward;
    std::array<int, 3> from;
    bool ok;
    std::array<int, 3> to;
  };
  const Case cases[] = {
      {true, {31, 12, 2399}, false, {31, 12, 2399}}, {false, {1, 1, 1582}, false, {1, 1, 1582}},
      {true, {28, 2, 2000}, true, {29, 2, 2000}},    {true, {28, 2, 1900}, true, {1, 3, 1900}},
      {true, {31, 12, 1999}, true, {1, 1, 2000}},    {false, {1, 3, 2000}, true, {29, 2, 2000}},
      {false, {1, 1, 2000}, true, {31, 12, 1999}},   {false, {1, 5, 2001}, true, {30, 4, 2001}},
  };
  for (const auto& c : cases) {
    // The binding copies the array, so the step changes local variables and not the table.
    auto [d, m, y] = c.from;
    bool ok = c.forward ? cal.nextDay(d, m, y) : cal.previousDay(d, m, y);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ((std::array{d, m, y}), c.to);
  }
  int m = 12, y = 2399;
  EXPECT_FALSE(cal.nextMonth(m, y));
  // Packs month and year into one number to compare both at once: month 12 of 2399 gives 122399.
  EXPECT_EQ(m * 10000 + y, 122399);
  m = 1, y = 1582;
  EXPECT_FALSE(cal.previousMonth(m, y));
  EXPECT_EQ(m * 10000 + y, 11582);
  m = 1, y = 2000;
  EXPECT_TRUE(cal.previousMonth(m, y));
  EXPECT_EQ(m * 10000 + y, 121999);
  int year = 2398;
  EXPECT_TRUE(cal.addYears(1, year));
  EXPECT_FALSE(cal.addYears(1, year));
  EXPECT_EQ(year, 2399);
}

TEST(DayNumber, ValidityChecks) {
  GregorianCalendar cal;
  EXPECT_TRUE(cal.isValidDate(29, 2, 2000));
  EXPECT_FALSE(cal.isValidDate(29, 2, 1900));
  // 1581 and 2400 are the first years outside the range on either side; the day numbers below test
  // the same limits one day apart.
  EXPECT_FALSE(cal.isValidDate(1, 1, 1581));
  EXPECT_FALSE(cal.isValidDate(1, 1, 2400));
  EXPECT_FALSE(cal.isValidDate(0, 1, 2000));
  EXPECT_FALSE(cal.isValidDate(1, 13, 2000));
  EXPECT_FALSE(cal.isValidDate(31, 4, 2000));
  EXPECT_TRUE(cal.isValidDayNumber(2298874));
  EXPECT_FALSE(cal.isValidDayNumber(2298873));
  EXPECT_TRUE(cal.isValidDayNumber(2597641));
  EXPECT_FALSE(cal.isValidDayNumber(2597642));
}

TEST(DateText, IsFixedWidthWithBlanks) {
  GregorianCalendar cal;
  // Day and month are padded to two places, giving 11 characters. This padded form is not valid
  // input for parseDate, which rejects the same text below.
  EXPECT_EQ(cal.dateText(5, 3, 1993), " 5. 3. 1993");
  EXPECT_EQ(cal.dateText(24, 12, 1993), "24.12. 1993");
  EXPECT_EQ(cal.dateText(1, 1, 2000), " 1. 1. 2000");
}

// A calendar with German month names; today is 10 June 2024.
class ParseDate : public ::testing::Test {
 protected:
  // The names are stored in code page 437, the encoding in which the tests also pass their input.
  void SetUp() override {
    cal.makeEmptyDefinition();
    const char* names[] = {"Januar", "Februar", "März", "April", "Mai", "Juni",
                           "Juli", "August", "September", "Oktober", "November", "Dezember"};
    for (int m = 1; m <= 12; ++m) cal.setMonthName(m, platform::utf8ToCp437(names[m - 1]));
    cal.setToday();
  }
  // Declared before the calendar, because the calendar reads the clock when it is constructed.
  platform::ScopedClock clock{platform::DateTime{2024, 6, 10, 12, 0, 0, 0}};
  common::ScriptedPrompter script;
  common::ScopedPrompter installed{script};
  GregorianCalendar cal;
};

TEST_F(ParseDate, AcceptsEveryForm) {
  struct Case {
    const char* text;
    std::array<int, 3> date;
  };
  // A missing year becomes 2024. Short years from 80 to 99 belong to the 1900s and smaller ones to
  // the 2000s, so 80 gives 1980 but 79 gives 2079. "ju" fits Juni and Juli, and the earlier month
  // wins.
  const Case cases[] = {
      {"5.3.1993", {5, 3, 1993}},   {"5 3 93", {5, 3, 1993}},     {"5.3", {5, 3, 2024}},
      {"5 März 1993", {5, 3, 1993}}, {"24 dez", {24, 12, 2024}},   {"29.2.96", {29, 2, 1996}},
      {"1.1.80", {1, 1, 1980}},     {"1.1.79", {1, 1, 2079}},     {"1.1.99", {1, 1, 1999}},
      {"1.1.1", {1, 1, 2001}},      {"5/3/1993", {5, 3, 1993}},   {"5.3.1993.", {5, 3, 1993}},
      {"3 MAI", {3, 5, 2024}},      {"3 mär 2001", {3, 3, 2001}}, {"31.12.2399", {31, 12, 2399}},
      {"1.1.1582", {1, 1, 1582}},   {"7 ju", {7, 6, 2024}},        {"05.03.1993", {5, 3, 1993}},
  };
  for (const auto& c : cases) {
    // A successful parse replaces the current date, so each case starts again from today.
    cal.setToday();
    std::string text = platform::utf8ToCp437(c.text);
    ASSERT_TRUE(cal.parseDate(text)) << c.text;
    int d, m, y;
    cal.getCurrentDate(d, m, y);
    EXPECT_EQ((std::array{d, m, y}), c.date) << c.text;
  }
  EXPECT_TRUE(script.questions().empty());
}

TEST_F(ParseDate, RejectsWithTheMessageAndKeepsTheDate) {
  // Among the near misses, year 0 is refused although year 1 is read as 2001, and a trailing dot
  // is fine after a full date but not after the day alone.
  const char* cases[] = {
      "31.2.1995", "31.2", " 5. 3. 1993", "5", "5.", "", "x", "5.13.2000", "5.3.1581", "5.3.2400",
      "5 Mürz", "5.3.1993 x", "5.3.x", "1-2.3.2000", "-.3.2000", "-1.3.2000", "5.-.2000",
      "0.3.2000", "5.0.2000", "5.3.0", "99999.3.2000", "5. ", "29.2.1900", "5 März 1993 1",
  };
  for (const char* c : cases) {
    // This date differs from today, so a parser that fell back to today would be caught as well.
    cal.setCurrentDate(1, 2, 2003);
    script.clear();
    EXPECT_FALSE(cal.parseDate(platform::utf8ToCp437(c))) << c;
    ASSERT_EQ(script.questions().size(), 1u) << c;
    EXPECT_EQ(script.questions()[0].text, "\x03Ungültiges Datum!"_cp);
    EXPECT_EQ(script.questions()[0].kind, common::MessageKind::error);
    EXPECT_EQ(script.questions()[0].buttons, common::buttonOK);
    EXPECT_EQ(cal.currentDate(), cal.dateToDayNumber(1, 2, 2003)) << c;
  }
}

TEST_F(ParseDate, CutsTheTextAtFortyCharacters) {
  // What lies beyond the 40th character is not looked at.
  EXPECT_TRUE(cal.parseDate(std::string(32, '0') + "1.1.2000" + ".x"));
  // 32 zeros and the 8 characters of the date fill all 40 places, so ".x" is cut off and the day
  // reads as 1.
  EXPECT_EQ(cal.currentDate(), 2451545);
  // With 30 zeros the date ends at 38, ".x" still fits, and the text is refused.
  EXPECT_FALSE(cal.parseDate(std::string(30, '0') + "1.1.2000" + ".x"));
}

TEST_F(ParseDate, MonthNameMatchesPartOfTheName) {
  std::string text = "dez 2001";
  // The matched word and the blank after it are removed from the argument, leaving the rest for
  // the caller to parse.
  EXPECT_EQ(cal.monthFromName(text), 12);
  EXPECT_EQ(text, "2001");
  text = "  märz";
  text = platform::utf8ToCp437(text);
  EXPECT_EQ(cal.monthFromName(text), 3);
  EXPECT_EQ(text, "");
  text = "uar";  // Januar comes before Februar
  EXPECT_EQ(cal.monthFromName(text), 1);
  // September, Oktober, November and Dezember all contain "ber"; the search runs from January, so
  // 9 is found.
  text = "ber";
  EXPECT_EQ(cal.monthFromName(text), 9);
  text = "xyz 1";
  // No match gives 0, which is not a month number.
  EXPECT_EQ(cal.monthFromName(text), 0);
}

TEST(CurrentDate, SetTodayUsesTheInjectedClock) {
  std::optional<platform::ScopedClock> clock(std::in_place, platform::DateTime{2024, 2, 29, 23, 59, 0, 0});
  GregorianCalendar cal;
  // The clock is removed before the date is read, which shows that the constructor had already
  // taken it over.
  clock.reset();
  int d, m, y;
  cal.getCurrentDate(d, m, y);
  EXPECT_EQ((std::array{d, m, y}), (std::array{29, 2, 2024}));
  cal.setCurrentDate(3, 10, 1990);
  EXPECT_EQ(cal.currentDate(), 2448168);
}

}  // namespace
}  // namespace calendar
