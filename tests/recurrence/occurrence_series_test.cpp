// Series of occurrences against brute-force models: a rule that repeats every month or
// week yields the date due in every period, moved off free days, once each and in
// order, also when the move crosses into the neighbouring month or week.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "recurrence/german_calendar.h"
#include "recurrence/rule_maker.h"
#include "recurrence/next_occurrence.h"

namespace recurrence {
namespace {

using calendar::DayNumber;

// Holds the German calendar and the models the tests share. Each test builds the due dates
// independently of the rule code, then hands rule and dates to expectSeries. The same calendar
// serves the model and nextOccurrence, so both agree on which days are free.
class Series : public ::testing::Test {
 protected:
  std::unique_ptr<calendar::CalendarDefinition> german = testing_calendars::makeGermanCalendar();

  std::string text(DayNumber n) const {
    int d, m, y;
    german->dayNumberToDate(n, d, m, y);
    return std::to_string(d) + "." + std::to_string(m) + "." + std::to_string(y);
  }
  // Steps day by day in the direction of shift until a day is not free; -1 goes back, 1 goes
  // forward, and 0 leaves the date where it is even on a free day.
  DayNumber moved(DayNumber n, int shift) const {
    while (shift != 0 && german->isFreeDayNumber(n)) n += shift;
    return n;
  }
  // Dates due per month from (m, y) on for `months` months, by a model of the rule.
  template <class Due>
  std::vector<DayNumber> monthly(int m, int y, int months, Due due, int every = 1) const {
    // due returns 0 for a month without a date, and such a month is left out. i and the inner
    // nextMonth loop must advance by the same amount, so that months counts calendar months: 480
    // months with every = 3 give 160 calls of due.
    std::vector<DayNumber> out;
    for (int i = 0; i < months; i += every) {
      DayNumber n = due(m, y);
      if (n != 0) out.push_back(n);
      for (int k = 0; k < every; ++k) german->nextMonth(m, y);
    }
    return out;
  }
  // Walks the rule from the first moved date and compares every step with the model.
  void expectSeries(const RecurrenceRule& r, const std::vector<DayNumber>& due, const std::string& what) {
    std::vector<DayNumber> expected;
    for (DayNumber n : due) {
      // Moving can bring two due dates onto one day, or a later one no further than its
      // predecessor. Only a strictly later day is kept, as the series must never repeat a date or
      // go back.
      DayNumber m = moved(n, r.holidayShift);
      if (expected.empty() || m > expected.back()) expected.push_back(m);
    }
    // i + 1 < size() also holds up for an empty list, where size() - 1 would wrap around. Each
    // step starts from the moved date, so the rule has to cope with a start that is not a due date
    // itself: a 31st moved forward to the 1st must still be followed by the end of that new month.
    for (std::size_t i = 0; i + 1 < expected.size(); ++i) {
      DayNumber next = nextOccurrence(expected[i], r, *german, german.get());
      if (next != expected[i + 1]) {
        ADD_FAILURE() << what << ": from " << text(expected[i]) << " gave " << (next ? text(next) : "0")
                      << ", expected " << text(expected[i + 1]);
        // One failure per series is enough; later steps would mostly repeat it.
        return;
      }
    }
  }
};

using testing_rules::makeRule;

TEST_F(Series, MonthlyOnADayOfTheMonth) {
  for (int every : {1, 2, 3}) {
    for (int shift : {-1, 0, 1}) {
      for (int p2 : {1, 2, 13, 28, 29, 30, 31, -1, -2, -3, -15, -31, -36}) {
        auto due = [&](int m, int y) {
          int last = german->daysInMonth(m, y);
          // Days beyond the month are clipped to its ends. 31 gives 28 in February 1990; in a
          // month of 30 days -1 gives 30, while -31 gives 30 - 31 + 1 = 0 and is raised to 1.
          int d = p2 > 0 ? std::min(p2, last) : std::max(1, last + p2 + 1);
          return german->dateToDayNumber(d, m, y);
        };
        // With every = 3 a series starting in January never meets February, so three start months
        // are needed to cover all twelve.
        for (int startMonth : {1, 2, 3}) {
          expectSeries(makeRule(RecurrenceKind::monthlyOnDay, every, p2, 0, shift),
                       monthly(startMonth, 1990, 12 * 40, due, every),
                       "every " + std::to_string(every) + " months, day " + std::to_string(p2) + " shift " +
                           std::to_string(shift));
        }
      }
    }
  }
}

TEST_F(Series, MonthlyOnTheNthWeekday) {
  for (int shift : {-1, 0, 1}) {
    for (int p2 : {1, 2, 5, -1, -5}) {
      for (int p3 = 0; p3 < 7; ++p3) {
        auto due = [&](int m, int y) {
          std::vector<int> days;
          for (int d = 1; d <= german->daysInMonth(m, y); ++d)
            if (german->weekday(d, m, y) == p3) days.push_back(d);
          int n = static_cast<int>(days.size());
          // A number larger than the count of such weekdays falls back to the outermost one. With
          // four in the month, 5 gives index 3, the last, and -5 gives 4 - 4 = 0, the first.
          int index = p2 > 0 ? std::min(p2, n) - 1 : n - std::min(-p2, n);
          return german->dateToDayNumber(days[static_cast<std::size_t>(index)], m, y);
        };
        for (int every : {1, 2}) {
          expectSeries(makeRule(RecurrenceKind::monthlyNthWeekday, every, p2, p3, shift),
                       monthly(1, 1990, 12 * 40, due, every),
                       "every " + std::to_string(every) + " months, weekday " + std::to_string(p3) + " number " +
                           std::to_string(p2) + " shift " + std::to_string(shift));
        }
      }
    }
  }
}

TEST_F(Series, MonthlyInAWeekOfTheMonth) {
  for (int shift : {-1, 0, 1}) {
    for (int p2 : {1, 4, -1, -4}) {
      for (int p3 = 0; p3 < 7; ++p3) {
        auto due = [&](int m, int y) {
          // Mondays of the weeks counted: from the first Monday forward (at most the
          // last Monday), or from the last week that ends in the month backward.
          int last = german->daysInMonth(m, y);
          std::vector<int> mondays;
          for (int d = 1; d <= last; ++d)
            if (german->weekday(d, m, y) == 0) mondays.push_back(d);
          int monday;
          if (p2 > 0) {
            monday = mondays[static_cast<std::size_t>(std::min<int>(p2, static_cast<int>(mondays.size())) - 1)];
          } else {
            // Counts back from the last Monday whose Sunday is still in the month. In a February
            // of 28 days with Mondays 2, 9, 16 and 23, the last whole week starts on 16; p2 = -4
            // gives 16 - 21 = -5, which the loop below lifts by a week to 2.
            std::vector<int> whole;
            for (int d : mondays)
              if (d + 6 <= last) whole.push_back(d);
            int k = static_cast<int>(whole.size()) + p2;  // |p2| - 1 weeks before the last
            monday = whole.back() + 7 * (k - static_cast<int>(whole.size()) + 1);
            while (monday < 1) monday += 7;
          }
          // p3 is added to the day number, not to the day of the month, because the week may run
          // into the next month: Monday 28 plus 6 in a month of 30 days is the 4th.
          return german->dateToDayNumber(monday, m, y) + p3;
        };
        expectSeries(makeRule(RecurrenceKind::monthlyWeekOfMonth, 1, p2, p3, shift), monthly(1, 1990, 12 * 40, due),
                     "week " + std::to_string(p2) + " weekday " + std::to_string(p3) + " shift " +
                         std::to_string(shift));
      }
    }
  }
}

TEST_F(Series, WeeklyAndDateOnWeekday) {
  for (int shift : {-1, 0, 1}) {
    for (int p2 = 0; p2 < 7; ++p2) {
      std::vector<DayNumber> due;
      // Relies on day numbers being 0 modulo 7 on Mondays, the same weekday numbering the rule
      // uses.
      DayNumber first = german->dateToDayNumber(1, 1, 1990);
      while (first % 7 != p2) ++first;
      for (DayNumber d = first; d < german->dateToDayNumber(1, 1, 2030); d += 7) due.push_back(d);
      expectSeries(makeRule(RecurrenceKind::weekly, 1, p2, 0, shift), due,
                   "weekly " + std::to_string(p2) + " shift " + std::to_string(shift));
    }
    for (int p1 : {1, 13, 28, 30, 31}) {
      for (int p2 = 0; p2 < 7; ++p2) {
        auto due = [&](int m, int y) {
          // The validity check comes first so that weekday is not asked about a date such as 31
          // February. DayNumber{0} gives both returns the same type, which the deduced return type
          // requires.
          if (!german->isValidDate(p1, m, y) || german->weekday(p1, m, y) != p2) return DayNumber{0};
          return german->dateToDayNumber(p1, m, y);
        };
        // Matches are sparse, about one month in seven, so this runs over 200 years instead of 40.
        expectSeries(makeRule(RecurrenceKind::dateOnWeekday, p1, p2, 0, shift), monthly(1, 1990, 12 * 200, due),
                     "day " + std::to_string(p1) + " on " + std::to_string(p2) + " shift " + std::to_string(shift));
      }
    }
  }
}

TEST_F(Series, YearlyAndFromHoliday) {
  for (int shift : {-1, 0, 1}) {
    // 29 February becomes the 28th in common years, 1900 among them. 1 January and 31 December are
    // the dates that a shift can carry into the neighbouring year.
    for (auto [day, month] : {std::pair{1, 1}, {29, 2}, {1, 5}, {24, 12}, {26, 12}, {31, 12}}) {
      std::vector<DayNumber> due;
      for (int y = 1900; y < 2100; ++y)
        due.push_back(german->dateToDayNumber(std::min(day, german->daysInMonth(month, y)), month, y));
      expectSeries(makeRule(RecurrenceKind::yearly, day, month, 1, shift), due,
                   "yearly " + std::to_string(day) + "." + std::to_string(month) + " shift " + std::to_string(shift));
    }
    // -99 crosses the start of the year for an early Easter only: from 22 March it leads to 13
    // December of the year before, from 25 April to 16 January. A calendar year can thus hold two
    // of these dates or none.
    for (int distance : {-99, -2, 0, 1, 3, 50, 99}) {
      calendar::HolidayRuleRecord easter;
      easter.kind = 'O';
      RecurrenceRule r = makeRule(RecurrenceKind::fromHoliday, 0, 0, 0, shift);
      r.setHolidayRelative(easter, distance);
      std::vector<DayNumber> due;
      for (int y = 1900; y < 2100; ++y)
        due.push_back(german->dayNumberOfDayOfYear(german->easterDayOfYear(y), y) + distance);
      expectSeries(r, due, "Easter " + std::to_string(distance) + " shift " + std::to_string(shift));
    }
  }
}

}  // namespace
}  // namespace recurrence
