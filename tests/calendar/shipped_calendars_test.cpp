// The calendars shipped in the program directory, checked against the public
// holidays as published.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "calendar/calendar_io.h"
#include "calendar/english_calendar.h"
#include "common/scripted_prompter.h"
#include "platform/cp437.h"
#include "platform/dos_names.h"

namespace calendar {
namespace {

// Opens the shipped calendar files and compares the days they yield with lists of dates written
// out here. Each test loads a file with this helper, then either walks a year day by day through
// activeHolidays or freeWeekdays, or asks about single dates. Expected lists are built from
// national and the movable dates, with the holidays of a state inserted at their place in the
// year. The helper uses EXPECT, since ASSERT cannot leave a function that returns a value; callers
// must therefore check the pointer before using it.
std::unique_ptr<CalendarDefinition> shipped(const char* file) {
  std::string dos;
  // The calendar is opened by its DOS name, so the host path is translated first.
  EXPECT_EQ(platform::dosNameOfHostPath(std::string(MOLVENDA_PROGRAM_DIR) + "/" + file, dos, true), platform::dosOk);
  common::ScriptedPrompter script;
  common::ScopedPrompter installed(script);
  auto cal = openCalendarFile(dos);
  EXPECT_TRUE(cal) << file;
  // Opening must raise no dialog: a question about a damaged or missing file would be recorded
  // here.
  EXPECT_TRUE(script.questions().empty()) << file;
  return cal;
}

// "d.m. name" of every active holiday of a year, in day order.
std::vector<std::string> activeHolidays(const CalendarDefinition& cal, int year) {
  std::vector<std::string> out;
  int d = 1, m = 1, y = year;
  // nextDay moves d, m and y on in place, so the loop ends when 31 December turns into the next
  // year. The break below covers the end of the calendar's range, where there is no next day.
  while (y == year) {
    HolidaySlots s = cal.holidaysOfDay(cal.dayOfYear(d, m, y), y);
    for (std::int16_t i : s.index) {
      // The slots are filled from the front; the first negative index ends the day's list.
      if (i < 0) break;
      const HolidayRule& r = cal.holidayRules()[static_cast<std::size_t>(i)];
      // Rules that merely name a day are left out here. The text is turned into UTF-8 so that it
      // compares equal to the literals of this source.
      if (r.rule.active) out.push_back(std::to_string(d) + "." + std::to_string(m) + ". " + platform::cp437ToUtf8(r.name));
    }
    if (!cal.nextDay(d, m, y)) break;
  }
  return out;
}

// Free days that are not weekend days.
std::vector<std::string> freeWeekdays(const CalendarDefinition& cal, int year) {
  std::vector<std::string> out;
  int d = 1, m = 1, y = year;
  while (y == year) {
    // Weekend days are dropped before the holiday question, so a holiday on a Saturday is missing
    // from the result while its substitute Monday is in it.
    if (!cal.isWeekendDay(cal.weekday(d, m, y)) && cal.isFreeDay(cal.dayOfYear(d, m, y), d, m, y))
      out.push_back(std::to_string(d) + "." + std::to_string(m) + ".");
    if (!cal.nextDay(d, m, y)) break;
  }
  return out;
}

// The dates are kept as text in the "d.m." form that activeHolidays writes, so they can be joined
// with a name and compared directly.
struct MovableDates {
  int year;
  const char *goodFriday, *easterMonday, *ascension, *whitMonday, *corpusChristi;
};
// As published for these years.
const MovableDates movable[] = {
    {2024, "29.3.", "1.4.", "9.5.", "20.5.", "30.5."},  {2025, "18.4.", "21.4.", "29.5.", "9.6.", "19.6."},
    {2026, "3.4.", "6.4.", "14.5.", "25.5.", "4.6."},   {2027, "26.3.", "29.3.", "6.5.", "17.5.", "27.5."},
    {2028, "14.4.", "17.4.", "25.5.", "5.6.", "15.6."}, {2029, "30.3.", "2.4.", "10.5.", "21.5.", "31.5."},
    {2030, "19.4.", "22.4.", "30.5.", "10.6.", "20.6."},
};

// The order is part of the expectation, as whole vectors are compared. The tests for single states
// also count on these positions: index 1 is Karfreitag, 6 is 3 October and 7 is the first
// Christmas day.
std::vector<std::string> national(const MovableDates& md) {
  return {"1.1. Neujahr",
          std::string(md.goodFriday) + " Karfreitag",
          std::string(md.easterMonday) + " Ostermontag",
          "1.5. Tag der Arbeit",
          std::string(md.ascension) + " Christi Himmelfahrt",
          std::string(md.whitMonday) + " Pfingstmontag",
          "3.10. Tag der Deutschen Einheit",
          "25.12. 1. Weihnachtstag",
          "26.12. 2. Weihnachtstag"};
}

TEST(ShippedCalendars, GermanNationalHolidays2024To2030) {
  auto cal = shipped("DEUTSCH.CX3");
  ASSERT_TRUE(cal);
  EXPECT_EQ(cal->calendarType(), 'G');
  EXPECT_EQ(platform::cp437ToUtf8(cal->monthName(3)), "März");
  // Weekdays count from 0 for Monday, while months count from 1, as the März check shows.
  EXPECT_EQ(cal->weekdayName(0), "Montag");
  for (const auto& md : movable) {
    auto list = national(md);
    // Ascension falls on 1 May in 2008 only, so the order holds for these years.
    EXPECT_EQ(activeHolidays(*cal, md.year), list) << md.year;
  }
}

TEST(ShippedCalendars, GermanHistory) {
  auto cal = shipped("DEUTSCH.CX3");
  ASSERT_TRUE(cal);
  // Looks for date and name together among the active holidays, so a day that is present but
  // merely named counts as absent.
  auto has = [&](int year, const std::string& entry) {
    auto l = activeHolidays(*cal, year);
    return std::find(l.begin(), l.end(), entry) != l.end();
  };
  // The pairs of years pin both ends of a rule: 1954 has the June holiday and 1953 does not, 1989
  // has it and 1991 does not. The spelling matters too, "deutschen" in June and "Deutschen" in
  // October.
  EXPECT_TRUE(has(1954, "17.6. Tag der deutschen Einheit"));
  EXPECT_TRUE(has(1989, "17.6. Tag der deutschen Einheit"));
  EXPECT_FALSE(has(1953, "17.6. Tag der deutschen Einheit"));
  EXPECT_FALSE(has(1991, "17.6. Tag der deutschen Einheit"));
  EXPECT_TRUE(has(1990, "3.10. Tag der Deutschen Einheit"));
  EXPECT_FALSE(has(1989, "3.10. Tag der Deutschen Einheit"));
  // This is the first Wednesday from 16 November on. In 1994 the 16th is itself a Wednesday; in
  // 1993 it is a Tuesday, which gives the 17th; in 1995 it is a Thursday, which gives the 22nd.
  EXPECT_TRUE(has(1994, "16.11. Buß- und Bettag"));
  EXPECT_TRUE(has(1993, "17.11. Buß- und Bettag"));
  EXPECT_FALSE(has(1995, "22.11. Buß- und Bettag"));
  EXPECT_TRUE(has(2017, "31.10. Reformationstag (500 Jahre)"));
  EXPECT_FALSE(has(2018, "31.10. Reformationstag (500 Jahre)"));
  // Named days stay working days; 1995 the Buß- und Bettag is named only.
  int doy = cal->dayOfYear(22, 11, 1995);
  HolidaySlots s = cal->holidaysOfDay(doy, 1995);
  // Checked before the cast below, which would turn a negative index into a huge one.
  ASSERT_GE(s.index[0], 0);
  EXPECT_EQ(platform::cp437ToUtf8(cal->holidayRules()[static_cast<std::size_t>(s.index[0])].name), "Buß- und Bettag");
  EXPECT_FALSE(cal->isFreeDay(doy, 22, 11, 1995));
  // Named days of the national calendar.
  auto named = [&](int d, int m, int y, const char* name) {
    // Succeeds just for a rule that has this name on this day and is not active. An active holiday
    // of the same name fails, so these checks also prove that the day is no holiday in the
    // national calendar.
    HolidaySlots sl = cal->holidaysOfDay(cal->dayOfYear(d, m, y), y);
    for (std::int16_t i : sl.index)
      if (i >= 0 && platform::cp437ToUtf8(cal->holidayRules()[static_cast<std::size_t>(i)].name) == name &&
          !cal->holidayRules()[static_cast<std::size_t>(i)].rule.active)
        return true;
    return false;
  };
  EXPECT_TRUE(named(6, 1, 2024, "Heilige Drei Könige"));
  // Easter Sunday of 2024 is 31 March. Rosenmontag lies 48 days before it, Aschermittwoch 46 and
  // Gründonnerstag 3; Fronleichnam, on 30 May, lies 60 days after it.
  EXPECT_TRUE(named(12, 2, 2024, "Rosenmontag"));
  EXPECT_TRUE(named(14, 2, 2024, "Aschermittwoch"));
  EXPECT_TRUE(named(28, 3, 2024, "Gründonnerstag"));
  EXPECT_TRUE(named(12, 5, 2024, "Muttertag"));
  EXPECT_TRUE(named(30, 5, 2024, "Fronleichnam"));
  EXPECT_TRUE(named(15, 8, 2024, "Mariä Himmelfahrt"));
  EXPECT_TRUE(named(31, 10, 2024, "Reformationstag"));
  EXPECT_TRUE(named(1, 11, 2024, "Allerheiligen"));
  EXPECT_TRUE(named(17, 11, 2024, "Volkstrauertag"));
  EXPECT_TRUE(named(24, 11, 2024, "Totensonntag"));
  EXPECT_TRUE(named(1, 12, 2024, "1. Advent"));
  EXPECT_TRUE(named(22, 12, 2024, "4. Advent"));
  EXPECT_TRUE(named(24, 12, 2024, "Heiligabend"));
  EXPECT_TRUE(named(31, 12, 2024, "Silvester"));
  EXPECT_TRUE(named(31, 3, 2024, "Beginn der Sommerzeit"));
  EXPECT_TRUE(named(27, 10, 2024, "Ende der Sommerzeit"));
  // In 1985 summer time ended on the last Sunday of September, in 2024 on the last Sunday of
  // October, so a single rule for all years would fail one of the two checks.
  EXPECT_TRUE(named(29, 9, 1985, "Ende der Sommerzeit"));
}

TEST(ShippedCalendars, Bayern) {
  auto cal = shipped("BAYERN.CX3");
  ASSERT_TRUE(cal);
  for (const auto& md : movable) {
    auto list = national(md);
    // Each insertion shifts what follows, so the order of these four matters. After 6 January goes
    // in at 1, 3 October stands at 7; Fronleichnam and 15 August push it on to 9, and
    // Allerheiligen follows it at 10.
    list.insert(list.begin() + 1, "6.1. Heilige Drei Könige");
    list.insert(list.begin() + 7, std::string(md.corpusChristi) + " Fronleichnam");
    list.insert(list.begin() + 8, "15.8. Mariä Himmelfahrt");
    list.insert(list.begin() + 10, "1.11. Allerheiligen");
    EXPECT_EQ(activeHolidays(*cal, md.year), list) << md.year;
  }
}

TEST(ShippedCalendars, SachsenKeepsBussUndBettag) {
  auto cal = shipped("SACHSEN.CX3");
  ASSERT_TRUE(cal);
  // One date for each entry of movable, in the same order, 2024 to 2030. For 2028 the 16th of
  // November is a Thursday, so the Wednesday is the 22nd.
  const char* bettag[] = {"20.11.", "19.11.", "18.11.", "17.11.", "22.11.", "21.11.", "20.11."};
  for (std::size_t i = 0; i < std::size(movable); ++i) {
    auto list = national(movable[i]);
    // Index 7 is the place behind 3 October; the Bettag then follows at 8, before Christmas.
    list.insert(list.begin() + 7, "31.10. Reformationstag");
    list.insert(list.begin() + 8, std::string(bettag[i]) + " Buß- und Bettag");
    EXPECT_EQ(activeHolidays(*cal, movable[i].year), list) << movable[i].year;
  }
  int doy = cal->dayOfYear(16, 11, 1994);
  EXPECT_TRUE(cal->isFreeDay(doy, 16, 11, 1994));
  // Here the day stays free in 1995, the year in which the national calendar just names it.
  EXPECT_TRUE(cal->isFreeDay(cal->dayOfYear(22, 11, 1995), 22, 11, 1995));
}

TEST(ShippedCalendars, BerlinFrauentagFrom2019) {
  auto cal = shipped("BERLIN.CX3");
  ASSERT_TRUE(cal);
  // The dates asked for below all fall on weekdays, so the answer depends on the holiday rules and
  // not on the weekend.
  auto free = [&](int d, int m, int y) { return cal->isFreeDay(cal->dayOfYear(d, m, y), d, m, y); };
  EXPECT_FALSE(free(8, 3, 2018));  // a Thursday
  EXPECT_TRUE(free(8, 3, 2019));   // a Friday
  EXPECT_TRUE(free(8, 3, 2024));
  EXPECT_TRUE(free(8, 5, 2020));   // Tag der Befreiung
  EXPECT_FALSE(free(8, 5, 2024));
  EXPECT_TRUE(free(8, 5, 2025));
  EXPECT_FALSE(free(31, 10, 2024));
  for (const auto& md : movable) {
    auto list = national(md);
    list.insert(list.begin() + 1, "8.3. Internationaler Frauentag");
    // With 8 March in the list, 1 May stands at index 4, so the single holiday of 2025 goes in at
    // 5, ahead of Ascension on 29 May.
    if (md.year == 2025) list.insert(list.begin() + 5, "8.5. Tag der Befreiung");
    EXPECT_EQ(activeHolidays(*cal, md.year), list) << md.year;
  }
}

TEST(ShippedCalendars, StatesOf2024) {
  // Active holidays beyond the national ones, 2024, as published.
  const std::map<std::string, std::vector<std::string>> extra = {
      {"BADWUERT.CX3", {"6.1.", "30.5.", "1.11."}},
      {"BRANDENB.CX3", {"31.3.", "19.5.", "31.10."}},
      {"BREMEN.CX3", {"31.10."}},
      {"HAMBURG.CX3", {"31.10."}},
      {"HESSEN.CX3", {"30.5."}},
      {"MECKPOMM.CX3", {"8.3.", "31.10."}},
      {"NIEDERS.CX3", {"31.10."}},
      {"NRW.CX3", {"30.5.", "1.11."}},
      {"RHLDPFLZ.CX3", {"30.5.", "1.11."}},
      {"SAARLAND.CX3", {"30.5.", "15.8.", "1.11."}},
      {"SACHSANH.CX3", {"6.1.", "31.10."}},
      {"SCHLHOLS.CX3", {"31.10."}},
      {"THUERING.CX3", {"20.9.", "31.10."}},
  };
  const std::vector<std::string> nationalDates = {"1.1.", "29.3.", "1.4.", "1.5.", "9.5.", "20.5.",
                                                  "3.10.", "25.12.", "26.12."};
  for (const auto& [file, dates] : extra) {
    auto cal = shipped(file.c_str());
    ASSERT_TRUE(cal) << file;
    std::vector<std::string> got;
    for (const auto& entry : activeHolidays(*cal, 2024)) {
      // An entry such as "6.1. Heilige Drei Könige" is cut at its first blank, which leaves
      // "6.1.".
      std::string date = entry.substr(0, entry.find(' '));
      if (std::find(nationalDates.begin(), nationalDates.end(), date) == nationalDates.end()) got.push_back(date);
    }
    EXPECT_EQ(got, dates) << file;
    // The filter above hides a national holiday that is missing or entered twice; the total shows
    // it. For BADWUERT.CX3 it must be 9 + 3 = 12.
    EXPECT_EQ(activeHolidays(*cal, 2024).size(), nationalDates.size() + dates.size()) << file;
  }
}

// A holiday that a state introduced in a later year is a named day there before it,
// as in the states where it is no holiday at all.
TEST(ShippedCalendars, StatesNameTheirNewerHolidaysInTheYearsBefore) {
  struct Case {
    const char* file;
    int day, month, year;
    const char* name;
    bool free;
  };
  const Case cases[] = {
      {"BERLIN.CX3", 8, 3, 2018, "Internationaler Frauentag", false},
      {"BERLIN.CX3", 8, 3, 2019, "Internationaler Frauentag", true},
      {"MECKPOMM.CX3", 8, 3, 2022, "Internationaler Frauentag", false},
      {"MECKPOMM.CX3", 8, 3, 2023, "Internationaler Frauentag", true},
      {"THUERING.CX3", 20, 9, 2018, "Weltkindertag", false},
      {"THUERING.CX3", 20, 9, 2019, "Weltkindertag", true},
      {"BREMEN.CX3", 31, 10, 2016, "Reformationstag", false},
      {"BREMEN.CX3", 31, 10, 2018, "Reformationstag", true},
      {"HAMBURG.CX3", 31, 10, 2012, "Reformationstag", false},
      {"NIEDERS.CX3", 31, 10, 2018, "Reformationstag", true},
      {"SCHLHOLS.CX3", 31, 10, 2001, "Reformationstag", false},
  };
  for (const auto& c : cases) {
    auto cal = shipped(c.file);
    ASSERT_TRUE(cal) << c.file;
    int doy = cal->dayOfYear(c.day, c.month, c.year);
    HolidaySlots slots = cal->holidaysOfDay(doy, c.year);
    // Active and inactive rules are both counted. Exactly one must match in each year: none would
    // mean a gap between the naming rule and the holiday rule, two an overlap of their years.
    int named = 0;
    for (std::int16_t i : slots.index)
      if (i >= 0 && platform::cp437ToUtf8(cal->holidayRules()[static_cast<std::size_t>(i)].name) == c.name) ++named;
    EXPECT_EQ(named, 1) << c.file << " " << c.year;
    EXPECT_EQ(cal->isFreeDay(doy, c.day, c.month, c.year), c.free) << c.file << " " << c.year;
  }
}

// A day keeps four holidays; a fifth would be dropped silently, and with it maybe a
// free day. No day of the shipped calendars comes near that.
TEST(ShippedCalendars, NoDayCarriesMoreThanFourHolidays) {
  const char* files[] = {"DEUTSCH.CX3",  "BADWUERT.CX3", "BAYERN.CX3",   "BERLIN.CX3",   "BRANDENB.CX3",
                         "BREMEN.CX3",   "HAMBURG.CX3",  "HESSEN.CX3",   "MECKPOMM.CX3", "NIEDERS.CX3",
                         "NRW.CX3",      "RHLDPFLZ.CX3", "SAARLAND.CX3", "SACHSEN.CX3",  "SACHSANH.CX3",
                         "SCHLHOLS.CX3", "THUERING.CX3", "ENGLAND.CX3"};
  for (const char* file : files) {
    auto cal = shipped(file);
    ASSERT_TRUE(cal) << file;
    for (int y = cal->firstYear(); y <= cal->lastYear(); ++y) {
      std::map<int, int> perDay;
      // Counts the rules themselves, active or not, since a named day takes a slot as well. Asking
      // holidaysOfDay would prove nothing, because a fifth holiday would already be gone from its
      // answer.
      for (const auto& r : cal->holidayRules()) {
        int d = cal->holidayDayOfYear(r.rule, y);
        // Day 0 means that the rule gives no day in this year.
        if (d != 0) ++perDay[d];
      }
      for (const auto& [day, n] : perDay) ASSERT_LE(n, HolidaySlots::count) << file << " day " << day << " of " << y;
    }
  }
}

TEST(ShippedCalendars, EnglandBankHolidaysWithSubstituteDays) {
  auto cal = shipped("ENGLAND.CX3");
  ASSERT_TRUE(cal);
  EXPECT_EQ(cal->calendarType(), 'E');
  // The file must be opened as the derived class, not just carry the type letter.
  EXPECT_NE(dynamic_cast<EnglishCalendar*>(cal.get()), nullptr);
  EXPECT_EQ(cal->monthName(1), "January");
  // Bank holidays of England and Wales as proclaimed.
  const std::map<int, std::vector<std::string>> published = {
      {1977, {"3.1.", "8.4.", "11.4.", "6.6.", "7.6.", "29.8.", "26.12.", "27.12."}},
      {1981, {"1.1.", "17.4.", "20.4.", "4.5.", "25.5.", "29.7.", "31.8.", "25.12.", "28.12."}},
      {1995, {"2.1.", "14.4.", "17.4.", "8.5.", "29.5.", "28.8.", "25.12.", "26.12."}},
      {1999, {"1.1.", "2.4.", "5.4.", "3.5.", "31.5.", "30.8.", "27.12.", "28.12.", "31.12."}},
      {2000, {"3.1.", "21.4.", "24.4.", "1.5.", "29.5.", "28.8.", "25.12.", "26.12."}},
      {2002, {"1.1.", "29.3.", "1.4.", "6.5.", "3.6.", "4.6.", "26.8.", "25.12.", "26.12."}},
      {2011, {"3.1.", "22.4.", "25.4.", "29.4.", "2.5.", "30.5.", "29.8.", "26.12.", "27.12."}},
      {2012, {"2.1.", "6.4.", "9.4.", "7.5.", "4.6.", "5.6.", "27.8.", "25.12.", "26.12."}},
      {2020, {"1.1.", "10.4.", "13.4.", "8.5.", "25.5.", "31.8.", "25.12.", "28.12."}},
      {2021, {"1.1.", "2.4.", "5.4.", "3.5.", "31.5.", "30.8.", "27.12.", "28.12."}},
      {2022, {"3.1.", "15.4.", "18.4.", "2.5.", "2.6.", "3.6.", "29.8.", "19.9.", "26.12.", "27.12."}},
      {2023, {"2.1.", "7.4.", "10.4.", "1.5.", "8.5.", "29.5.", "28.8.", "25.12.", "26.12."}},
      {2024, {"1.1.", "29.3.", "1.4.", "6.5.", "27.5.", "26.8.", "25.12.", "26.12."}},
      {2025, {"1.1.", "18.4.", "21.4.", "5.5.", "26.5.", "25.8.", "25.12.", "26.12."}},
      {2026, {"1.1.", "3.4.", "6.4.", "4.5.", "25.5.", "31.8.", "25.12.", "28.12."}},
  };
  // Weekend dates do not appear in these lists, only their substitutes. In 2021 Christmas fell on
  // Saturday and Sunday, which gives 27 and 28 December; in 2022 New Year's Day was a Saturday,
  // which gives 3 January.
  for (const auto& [year, dates] : published) EXPECT_EQ(freeWeekdays(*cal, year), dates) << year;
}


// Working-day counts over the substitute days of the English calendar, across the
// year end (the count runs after the first day up to and including the second).
TEST(ShippedCalendars, EnglishWorkingDaysAcrossTheYearEnd) {
  auto cal = shipped("ENGLAND.CX3");
  ASSERT_TRUE(cal);
  // In the first case 29, 30 and 31 December and 4 January remain, which makes 4. The last case
  // has its dates in reverse order: the count then covers just 1 January 2022, a Saturday, and
  // gives 0.
  struct Case {
    std::array<int, 3> from, to;
    int working;
  };
  const Case cases[] = {
      {{24, 12, 2021}, {4, 1, 2022}, 4},    // 27, 28 Dec and 3 Jan are substitute days
      {{23, 12, 2022}, {3, 1, 2023}, 4},    // 27 Dec and 2 Jan
      {{31, 12, 2021}, {31, 12, 2022}, 250},  // 2022: 260 weekdays, 10 bank holidays
      {{1, 1, 2022}, {31, 12, 2021}, 0},
  };
  for (const auto& c : cases) {
    DayNumber a = cal->dateToDayNumber(c.from[0], c.from[1], c.from[2]);
    DayNumber b = cal->dateToDayNumber(c.to[0], c.to[1], c.to[2]);
    EXPECT_EQ(cal->workingDaysBetween(a, b), c.working) << c.from[0] << "." << c.from[1] << "." << c.from[2];
    // Swapping the two dates must not change the count or its sign; the later date is the one
    // included.
    EXPECT_EQ(cal->workingDaysBetween(b, a), c.working);
  }
  // 31 December 2022 is a Saturday, yet it carries the full count of the year: a free day has the
  // number reached so far. In the same way 3 January 2022 has 0, and the 4th is the first working
  // day.
  EXPECT_EQ(cal->workingDayOfYear(31, 12, 2022), 250);
  EXPECT_EQ(cal->workingDayOfYear(3, 1, 2022), 0);   // New Year's substitute day
  EXPECT_EQ(cal->workingDayOfMonth(4, 1, 2022), 1);
}

}  // namespace
}  // namespace calendar
