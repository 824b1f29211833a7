/*
 * Checks what the calendar derives from a date: day of the year, week number, Easter, golden
 * number, indiction, Advent and moon phases. Where possible the expected values come from an
 * independent calculation, such as the C library or a series from lunar theory. Moon phases arrive
 * as six records for three successive lunations, new moons in 0 to 2 and the matching full moons
 * in 3 to 5. A record whose day is 0 is empty because its phase lies outside the calendar's range,
 * so the tests check for that before using one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "calendar/gregorian_calendar.h"
#include "calendar/moon_tables.h"

namespace calendar {
namespace {

TEST(DayOfYear, BothWays) {
  GregorianCalendar cal;
  EXPECT_EQ(cal.dayOfYear(31, 12, 2000), 366);
  EXPECT_EQ(cal.dayOfYear(31, 12, 1999), 365);
  EXPECT_EQ(cal.dayOfYear(1, 3, 1999), 60);
  EXPECT_EQ(cal.dayOfYear(1, 3, 2000), 61);
  EXPECT_EQ(cal.dayOfYear(1, 1, 2000), 1);
  EXPECT_EQ(cal.dayOfYear(1, 2, 2000), 32);
  struct Case { int n, year, day, month; };
  const Case cases[] = {{60, 2000, 29, 2}, {60, 1999, 1, 3}, {365, 1999, 31, 12}, {366, 2000, 31, 12},
                        {31, 1999, 31, 1}, {32, 1999, 1, 2},  {59, 2000, 28, 2},   {1, 1999, 1, 1}};
  for (const auto& c : cases) {
    int d, m;
    cal.dateOfDayOfYear(c.n, d, m, c.year);
    // Day and month are packed into one number for comparison: 29 February gives 2902.
    EXPECT_EQ(d * 100 + m, c.day * 100 + c.month) << c.n << "/" << c.year;
  }
  // Every day of a common and a leap year round-trips.
  for (int y : {1999, 2000, 1900}) {
    int d = 1, m = 1, yy = y;
    // The loop ends when nextDay carries yy into the following year, so it covers 365 or 366 days
    // without knowing which.
    for (int n = 1; yy == y; ++n) {
      ASSERT_EQ(cal.dayOfYear(d, m, yy), n);
      int d2, m2;
      cal.dateOfDayOfYear(n, d2, m2, y);
      ASSERT_EQ(d2 * 100 + m2, d * 100 + m) << n << "/" << y;
      cal.nextDay(d, m, yy);
    }
  }
  // Plain counting would make day 0 the 31 December before, but 0 is kept apart and returns 0.
  EXPECT_EQ(cal.dayNumberOfDayOfYear(0, 2000), 0);
  EXPECT_EQ(cal.dayNumberOfDayOfYear(1, 2000), 2451545);
  // Other values outside the year roll over: 2000 has 366 days, so 367 is 1.1.2001, and -5 lies
  // six days before 1 January.
  EXPECT_EQ(cal.dayNumberOfDayOfYear(367, 2000), cal.dateToDayNumber(1, 1, 2001));
  EXPECT_EQ(cal.dayNumberOfDayOfYear(-5, 2000), cal.dateToDayNumber(26, 12, 1999));
}

TEST(WeekNumber, Examples) {
  GregorianCalendar cal;
  struct Case { int d, m, y, week; };
  // A week belongs to the year that holds its Thursday. 1.1.2005 is a Saturday and still in week
  // 53 of 2004, while 29.12.2008 is a Monday and opens week 1 of 2009. For 1.1.1582 the week
  // belongs to 1581, a year outside the range, and must still come out as 53.
  const Case cases[] = {{1, 1, 2005, 53}, {29, 12, 2008, 1}, {31, 12, 2004, 53}, {1, 1, 2010, 53},
                        {31, 12, 2012, 1}, {1, 1, 1582, 53}, {31, 12, 2399, 52}, {3, 1, 2000, 1}};
  for (const auto& c : cases) EXPECT_EQ(cal.weekNumber(c.d, c.m, c.y), c.week) << c.d << "." << c.m << "." << c.y;
  // 4 January is in week 1 by definition, whatever its weekday.
  for (int y = 1582; y <= 2399; ++y) EXPECT_EQ(cal.weekNumber(4, 1, y), 1) << y;
}

TEST(WeekNumber, EqualsTheCLibraryForEveryDayOf1990To2030) {
  GregorianCalendar cal;
  int d = 1, m = 1, y = 1990;
  while (y <= 2030) {
    std::tm t{};
    t.tm_mday = d;
    t.tm_mon = m - 1;
    t.tm_year = y - 1900;
    t.tm_isdst = -1;
    // Noon keeps a daylight saving shift from moving the time into a neighbouring day.
    t.tm_hour = 12;
    // mktime fills in the weekday and the day of the year, which %V needs to work out the ISO
    // week.
    std::mktime(&t);
    char buf[8];
    std::strftime(buf, sizeof buf, "%V", &t);
    ASSERT_EQ(cal.weekNumber(d, m, y), std::atoi(buf)) << d << "." << m << "." << y;
    cal.nextDay(d, m, y);
  }
}

// The anonymous Gregorian algorithm (Meeus/Jones/Butcher), written independently.
std::array<int, 2> anonymousEaster(int year) {
  // For 2000: a = 5, b = 20, c = 0, d = 5 and e = 0, then f = 1, g = 6 and h = 119 % 30 = 29.
  int a = year % 19, b = year / 100, c = year % 100, d = b / 4, e = b % 4;
  int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
  int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
  int m = (a + 11 * h + 22 * l) / 451;
  // Continuing with 2000: l = 3 and m = 0, so the sum is 146; 146 / 31 gives month 4 and 146 % 31
  // + 1 gives day 23.
  int month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
  return {day, month};
}

TEST(Easter, EqualsTheAnonymousAlgorithmFrom1583To2399) {
  GregorianCalendar cal;
  for (int y = 1583; y <= 2399; ++y) {
    int d, m;
    cal.dateOfDayOfYear(cal.easterDayOfYear(y), d, m, y);
    EXPECT_EQ((std::array{d, m}), anonymousEaster(y)) << y;
  }
}

TEST(Easter, Examples) {
  GregorianCalendar cal;
  struct Case { int year, day, month; };
  // Includes the earliest possible date, 22 March (1818, 2285), and the latest, 25 April (1943).
  // 1981 and 1954 are exceptions to the simple formula, which would put Easter a week later, on 26
  // and 25 April.
  const Case cases[] = {{1700, 11, 4}, {1900, 15, 4}, {2000, 23, 4}, {2200, 6, 4}, {2399, 28, 3},
                        {1943, 25, 4}, {1818, 22, 3}, {2285, 22, 3}, {1981, 19, 4}, {1954, 18, 4},
                        {1582, 18, 4}, {2024, 31, 3}};
  for (const auto& c : cases) {
    EXPECT_EQ(cal.easterDayOfYear(c.year), cal.dayOfYear(c.day, c.month, c.year)) << c.year;
  }
}

TEST(GoldenNumberAndIndiction, Examples) {
  GregorianCalendar cal;
  // The remainder of the year by 19, plus 1: 1994 leaves 18 and gives 19, and 1995 starts again at
  // 1.
  EXPECT_EQ(cal.goldenNumber(1994), 19);
  EXPECT_EQ(cal.goldenNumber(1995), 1);
  EXPECT_EQ(cal.goldenNumber(2000), 6);
  // February is used because the Julian calendar runs 13 days behind: 1.1.2000 would still fall in
  // Julian year 1999 and give 6712 instead of 2000 + 4713 = 6713.
  DayNumber feb2000 = cal.dateToDayNumber(1, 2, 2000);
  EXPECT_EQ(CalendarDefinition::julianYear(feb2000), 6713);
  EXPECT_EQ(CalendarDefinition::indiction(6713), 8);
  // 1992 + 4713 = 6705 is divisible by 15, and the result is 15, not 0.
  EXPECT_EQ(CalendarDefinition::indiction(CalendarDefinition::julianYear(cal.dateToDayNumber(1, 7, 1992))), 15);
  // 1.1.1582 is 22 December 1581 in the Julian calendar, hence 1581 + 4713 = 6294.
  EXPECT_EQ(CalendarDefinition::julianYear(cal.firstDayNumber()), 6294);
  EXPECT_EQ(CalendarDefinition::julianYear(cal.lastDayNumber()), 7112);
  EXPECT_EQ(CalendarDefinition::indiction(4713 - 3 + 1), 1);
}

TEST(Advent, FirstSundayBetween27NovemberAnd3December) {
  GregorianCalendar cal;
  // 1994 and 1995 are the two extremes, 27 November and 3 December.
  EXPECT_EQ(cal.firstAdventDayOfYear(1994), cal.dayOfYear(27, 11, 1994));
  EXPECT_EQ(cal.firstAdventDayOfYear(1995), cal.dayOfYear(3, 12, 1995));
  EXPECT_EQ(cal.firstAdventDayOfYear(2024), cal.dayOfYear(1, 12, 2024));
  for (int y = 1582; y <= 2399; ++y) {
    int n = cal.firstAdventDayOfYear(y), d, m;
    cal.dateOfDayOfYear(n, d, m, y);
    ASSERT_EQ(cal.weekday(d, m, y), sunday);
    ASSERT_TRUE((m == 11 && d >= 27) || (m == 12 && d <= 3)) << y;
    // Christmas lies in the fourth week of Advent.
    int christmas = cal.dayOfYear(25, 12, y);
    // From 27 November to Christmas is 28 days and from 3 December 22, so the fourth Sunday, 21
    // days after the first, comes before Christmas.
    ASSERT_TRUE(christmas - n >= 22 && christmas - n <= 28) << y;
  }
}

TEST(MoonTables, GeneratedValuesMatchTheModel) {
  using namespace moon;
  EXPECT_EQ(lunationEpochs[0].day, 1839);
  EXPECT_EQ(lunationEpochs[epochCount - 1].day, 2588483);
  // One entry past the counted epochs holds the stop value that ends a search.
  EXPECT_EQ(lunationEpochs[epochCount].day, epochSearchStop);
  auto same = [](const LunationStep& s, int days, int h, int m, int su) {
    return s.days == days && s.hundredths == h && s.moonAnomaly == m && s.sunAnomaly == su;
  };
  EXPECT_TRUE(same(lunationSteps[0], 0, 0, 0, 0));
  // One lunation is 29.53 days, stored as 29 days and 53 hundredths. Anomalies divide the circle
  // into 400 parts: the moon's gains about 25.8 degrees per lunation, stored as 29, and the sun's
  // about 29.1, stored as 32.
  EXPECT_TRUE(same(lunationSteps[1], 29, 53, 29, 32));
  // 359 lunations make 10601.48 days; the anomalies are reduced to less than a full circle.
  EXPECT_TRUE(same(lunationSteps[359], 10601, 48, 298, 10));
  for (int i = 1; i < epochCount; ++i) {
    double gap = (lunationEpochs[static_cast<std::size_t>(i)].day - lunationEpochs[static_cast<std::size_t>(i - 1)].day) / 29.530588861;
    long lunations = std::lround(gap);
    // No gap exceeds 359 lunations, the step checked above, so the steps of one epoch reach the
    // next.
    EXPECT_TRUE(lunations == 223 || (lunations >= 357 && lunations <= 359)) << i << ": " << lunations;
  }
  for (const auto& e : lunationEpochs) {
    // The stop entry is no real epoch, so the range checks do not apply to it.
    if (e.day == epochSearchStop) break;
    ASSERT_TRUE(e.fraction >= 0 && e.fraction <= 99);
    ASSERT_TRUE(e.moonAnomaly >= 0 && e.moonAnomaly < 400 && e.sunAnomaly >= 0 && e.sunAnomaly < 400);
  }
}

// One reference phase; the text is shown when the comparison fails.
struct KnownPhase {
  const char* what;
  MoonPhaseKind kind;
  int day, month, year, hour, minute;  // Universal Time
};

// New and full moons as observed (eclipses and published phase tables).
TEST(MoonPhases, LieWithinTwoHoursOfTheTruePhases) {
  const KnownPhase phases[] = {
      {"new moon 6.1.2000", MoonPhaseKind::newMoon, 6, 1, 2000, 18, 14},
      {"full moon 21.1.2000 (eclipse)", MoonPhaseKind::fullMoon, 21, 1, 2000, 4, 40},
      {"new moon 11.8.1999 (eclipse)", MoonPhaseKind::newMoon, 11, 8, 1999, 11, 8},
      {"new moon 21.8.2017 (eclipse)", MoonPhaseKind::newMoon, 21, 8, 2017, 18, 30},
      {"full moon 27.7.2018 (eclipse)", MoonPhaseKind::fullMoon, 27, 7, 2018, 20, 20},
      {"new moon 8.4.2024 (eclipse)", MoonPhaseKind::newMoon, 8, 4, 2024, 18, 21},
      {"full moon 25.3.2024", MoonPhaseKind::fullMoon, 25, 3, 2024, 7, 0},
  };
  GregorianCalendar cal;
  for (const auto& p : phases) {
    MoonPhases got;
    cal.moonPhases(p.month, p.year, got);
    std::size_t first = p.kind == MoonPhaseKind::newMoon ? 0 : 3;
    // Day number plus fraction of the day: 18:14 is 1094 minutes, or about 0.76.
    double want = cal.dateToDayNumber(p.day, p.month, p.year) + (p.hour * 60 + p.minute) / 1440.0;
    double best = 1e9;
    // The phase may be in any of the three lunations, so the nearest one counts. If all were
    // empty, the huge starting value would make the test fail.
    for (std::size_t i = first; i < first + 3; ++i) {
      const MoonPhase& g = got[i];
      if (g.day == 0) continue;
      double at = cal.dateToDayNumber(g.day, g.month, g.year) + (g.hour * 60 + g.minute) / 1440.0;
      best = std::min(best, std::abs(at - want));
    }
    EXPECT_LT(best * 24, 2.0) << p.what;
  }
}

TEST(MoonPhases, ThreeLunationsCoverTheMonthInOrder) {
  GregorianCalendar cal;
  for (int y : {1583, 1700, 1850, 1999, 2000, 2100, 2398}) {
    for (int m = 1; m <= 12; ++m) {
      MoonPhases p;
      cal.moonPhases(m, y, p);
      DayNumber first = cal.dateToDayNumber(1, m, y), last = first + cal.daysInMonth(m, y) - 1;
      int newInMonth = 0, fullInMonth = 0;
      for (std::size_t i = 0; i < 6; ++i) {
        // 1582 and 2399 are not among these years, so all six records must be filled.
        ASSERT_NE(p[i].day, 0);
        DayNumber n = cal.dateToDayNumber(p[i].day, p[i].month, p[i].year);
        // The conditional picks which of the two counters is incremented.
        if (n >= first && n <= last) ++(i < 3 ? newInMonth : fullInMonth);
        // Records 0 and 3 open the two series and have no predecessor of their own kind.
        if (i != 0 && i != 3) {
          DayNumber prev = cal.dateToDayNumber(p[i - 1].day, p[i - 1].month, p[i - 1].year);
          ASSERT_TRUE(n - prev >= 28 && n - prev <= 31) << m << "/" << y;
        }
        if (i < 3) {
          // Record i + 3 is the full moon of the lunation that begins with new moon i, about half
          // a lunation later.
          DayNumber full = cal.dateToDayNumber(p[i + 3].day, p[i + 3].month, p[i + 3].year);
          ASSERT_TRUE(full - n >= 13 && full - n <= 16);
        }
      }
      if (m != 2) {  // February may miss a phase (no full moon in February 1999)
        EXPECT_GE(newInMonth, 1) << m << "/" << y;
        EXPECT_GE(fullInMonth, 1) << m << "/" << y;
      }
    }
  }
}

TEST(MoonPhases, PhasesAfter2399AreEmpty) {
  GregorianCalendar cal;
  MoonPhases p;
  cal.moonPhases(12, 2399, p);
  int empty = 0;
  for (const auto& ph : p) {
    if (ph.day == 0) {
      ++empty;
      // An empty record has month and year cleared too, not just the day.
      EXPECT_EQ(ph.month + ph.year, 0);
    } else {
      EXPECT_EQ(ph.year, 2399);
    }
  }
  EXPECT_GE(empty, 1);
  // January 1582: the lunation that began in December 1581 has no new moon in range.
  cal.moonPhases(1, 1582, p);
  EXPECT_EQ(p[0].day, 0);
  // Record 3, the full moon of that first lunation, is left unchecked here.
  for (std::size_t i : {1, 2, 4, 5}) EXPECT_NE(p[i].day, 0) << i;
}

TEST(MoonPhases, TextListsThePhasesOfTheMonth) {
  GregorianCalendar cal;
  MoonPhases p;
  cal.moonPhases(1, 2000, p);
  std::string full = cal.moonPhaseText(1, MoonPhaseKind::fullMoon, p);
  // 11 characters of date, a comma and a blank, then five for the time, which puts the colon at
  // index 15.
  ASSERT_EQ(full.size(), 18u) << full;
  EXPECT_EQ(full.substr(0, 13), "21. 1. 2000, ");
  EXPECT_EQ(full[15], ':');
  std::string newMoon = cal.moonPhaseText(1, MoonPhaseKind::newMoon, p);
  EXPECT_EQ(newMoon.substr(0, 13), " 6. 1. 2000, ");
  // August 2023 had two full moons (1st and 31st).
  cal.moonPhases(8, 2023, p);
  full = cal.moonPhaseText(8, MoonPhaseKind::fullMoon, p);
  // Two entries of 18 characters with a separator of two, so the second starts at index 20.
  EXPECT_EQ(full.size(), 18u * 2 + 2) << full;
  EXPECT_EQ(full.substr(0, 13), " 1. 8. 2023, ");
  EXPECT_EQ(full.substr(20, 13), "31. 8. 2023, ");
  // February 2018 had no full moon.
  cal.moonPhases(2, 2018, p);
  EXPECT_EQ(cal.moonPhaseText(2, MoonPhaseKind::fullMoon, p), "");
}

}  // namespace
}  // namespace calendar

namespace calendar {
namespace {

// True new and full moons from the main periodic terms of the lunar theory (Meeus,
// Astronomical Algorithms, chapter 49), as Julian Ephemeris Days; k is the lunation
// (integer for new moon, +0.5 for full moon).
double truePhase(double k) {
  const double rad = 3.14159265358979323846 / 180.0;
  // Centuries from 2000, at 1236.85 lunations each; k is negative for earlier phases.
  double t = k / 1236.85;
  double jde = 2451550.09766 + 29.530588861 * k + 0.00015437 * t * t;
  // Weakens the terms that contain the sun's anomaly m as the eccentricity of the Earth's orbit
  // changes.
  double e = 1 - 0.002516 * t;
  double m = (2.5534 + 29.10535670 * k) * rad;
  double mp = (201.5643 + 385.81693528 * k + 0.0107582 * t * t) * rad;
  double f = (160.7108 + 390.67050284 * k) * rad;
  double om = (124.7746 - 1.56375588 * k) * rad;
  // Taking floor away leaves 0 for a new moon and 0.5 for a full one, for negative k as well: -0.5
  // - (-1) = 0.5.
  bool full = k - std::floor(k) > 0.25;
  // Corrections in days. The largest, about 0.407, is nearly ten hours, so a mean phase without
  // them could not meet a two-hour limit.
  double c = full ? -0.40614 * std::sin(mp) + 0.17302 * e * std::sin(m) + 0.01614 * std::sin(2 * mp) +
                        0.01043 * std::sin(2 * f) + 0.00734 * e * std::sin(mp - m) - 0.00515 * e * std::sin(mp + m) +
                        0.00209 * e * e * std::sin(2 * m)
                  : -0.40720 * std::sin(mp) + 0.17241 * e * std::sin(m) + 0.01608 * std::sin(2 * mp) +
                        0.01039 * std::sin(2 * f) + 0.00739 * e * std::sin(mp - m) - 0.00514 * e * std::sin(mp + m) +
                        0.00208 * e * e * std::sin(2 * m);
  // These smaller terms are the same for both kinds of phase.
  c += -0.00111 * std::sin(mp - 2 * f) - 0.00057 * std::sin(mp + 2 * f) + 0.00056 * e * std::sin(2 * mp + m) -
       0.00042 * std::sin(3 * mp) + 0.00042 * e * std::sin(m + 2 * f) + 0.00038 * e * std::sin(m - 2 * f) -
       0.00017 * std::sin(om);
  return jde + c;
}

TEST(MoonPhases, EveryPhaseOf1582To2399LiesWithinTwoHoursOfTheTheory) {
  GregorianCalendar cal;
  double worst = 0;
  int checked = 0;
  for (int y = 1582; y <= 2399; ++y) {
    for (int m = 1; m <= 12; ++m) {
      MoonPhases p;
      cal.moonPhases(m, y, p);
      for (std::size_t i = 0; i < 6; ++i) {
        if (p[i].day == 0) continue;
        // Civil day number and time as a Julian Date (days begin at midnight = JD - 0.5).
        double at = cal.dateToDayNumber(p[i].day, p[i].month, p[i].year) - 0.5 + (p[i].hour * 60 + p[i].minute) / 1440.0;
        // Finds the lunation nearest to the listed time. Full moons are shifted by half a lunation
        // before rounding and back afterwards: 21.1.2000 4:40 is 0.494 lunations after the
        // reference, which becomes -0.006, rounds to 0 and ends as k = 0.5.
        double k = std::round((at - 2451550.09766) / 29.530588861 - (i >= 3 ? 0.5 : 0.0)) + (i >= 3 ? 0.5 : 0.0);
        // The theory's result stays in ephemeris time, so its difference from Universal Time
        // counts towards the deviation.
        double deviation = std::abs(at - truePhase(k)) * 24;
        worst = std::max(worst, deviation);
        ++checked;
        ASSERT_LT(deviation, 2.0) << p[i].day << "." << p[i].month << "." << p[i].year << (i >= 3 ? " full" : " new");
      }
    }
  }
  // 818 years of 12 months with 6 records make 58896, so this fails if more than a few records are
  // empty and skipped.
  EXPECT_GT(checked, 58000);
  RecordProperty("worstHours", std::to_string(worst));
  std::printf("worst deviation %.2f hours over %d phases\n", worst, checked);
}

}  // namespace
}  // namespace calendar

namespace calendar {
namespace {

// At the end of an epoch's steps the next lunation comes from the next epoch; it
// must be the lunation after the last one, never the same one again or an earlier
// one, and every new and full moon of a month must be listed.
TEST(MoonPhases, NoLunationRepeatedOrSkippedWhereTheEpochsChange) {
  GregorianCalendar cal;
  auto at = [&](const MoonPhase& p) {
    return cal.dateToDayNumber(p.day, p.month, p.year) + (p.hour * 60 + p.minute) / 1440.0;
  };
  for (int y = 1582; y <= 2399; ++y) {
    for (int m = 1; m <= 12; ++m) {
      MoonPhases p;
      cal.moonPhases(m, y, p);
      DayNumber first = cal.dateToDayNumber(1, m, y);
      for (std::size_t i = 0; i < 6; ++i) {
        // The tests for 0 and 3 come before p[i - 1] is read, so the index cannot fall below 0 and
        // a new moon is not compared with a full one.
        if (p[i].day == 0 || i == 0 || i == 3 || p[i - 1].day == 0) continue;
        double gap = at(p[i]) - at(p[i - 1]);
        // A repeated lunation would give a gap near 0 and a skipped one about 59 days.
        EXPECT_TRUE(gap > 29.0 && gap < 30.2) << m << "/" << y << " record " << i << ": " << gap;
      }
      // The first lunation begins before the month, so no new moon of the month is
      // missing at its start (its corrected new moon may fall on the 1st or 2nd).
      if (p[0].day != 0) {
        DayNumber n = cal.dateToDayNumber(p[0].day, p[0].month, p[0].year);
        ASSERT_LE(n, first + 1) << m << "/" << y;
        // A first new moon 31 days or more before the month would leave the third too early to
        // cover the month's end.
        ASSERT_GT(n, first - 31) << m << "/" << y;
      }
    }
  }
}

}  // namespace
}  // namespace calendar
