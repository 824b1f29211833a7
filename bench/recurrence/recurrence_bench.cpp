// Ten years of occurrences per rule kind, and the placeholder texts of list lines
// (a list window expands every visible line on each redraw).
#include <benchmark/benchmark.h>

#include "calendar/calendar_set.h"
#include "calendar_views/placeholders.h"
#include "recurrence/german_calendar.h"
#include "recurrence/rule_maker.h"
#include "recurrence/next_occurrence.h"

namespace {

using recurrence::RecurrenceKind;
using recurrence::RecurrenceRule;

using testing_rules::makeRule;

// Times two uses of recurrence rules on the German test calendar: walking a rule's occurrences
// through ten years, and expanding the placeholders of a list line. ruleOfKind supplies the rules
// by number, 1 to 9 from their own cases and any other number as a holiday rule, so a new kind
// needs both a case here and a wider benchmark range. Calendars, rules and texts are prepared
// before the timed loops.
RecurrenceRule ruleOfKind(int kind) {
  switch (kind) {
    case 1: return makeRule(RecurrenceKind::everyNDays, 1, 0, 0, 1);
    case 2: return makeRule(RecurrenceKind::everyNWorkingDays, 1, 0, 0, 0);
    case 3: return makeRule(RecurrenceKind::monthlyOnDay, 1, -1, 0, -1);
    case 4: return makeRule(RecurrenceKind::monthlyOnWorkingDay, 1, 5, 0, 0);
    case 5: return makeRule(RecurrenceKind::monthlyWeekOfMonth, 1, 2, 3, 1);
    case 6: return makeRule(RecurrenceKind::monthlyNthWeekday, 1, -1, 4, 1);
    case 7: return makeRule(RecurrenceKind::yearly, 29, 2, 1, 1);
    case 8: return makeRule(RecurrenceKind::weekly, 1, 2, 0, 1);
    case 9: return makeRule(RecurrenceKind::dateOnWeekday, 13, 4, 0, 1);
    default: {
      // makeRule is not given the holiday itself; its record is attached afterwards with
      // setHolidayRule.
      RecurrenceRule r = makeRule(RecurrenceKind::fromHoliday, 0, 0, 0, 1);
      calendar::HolidayRuleRecord easter;
      easter.kind = 'O';
      easter.firstYear = 3;
      r.setHolidayRule(easter);
      return r;
    }
  }
}

// All occurrences from 2000 to 2010 of one rule of each kind.
void BM_TenYearsOfOccurrences(benchmark::State& state) {
  auto german = testing_calendars::makeGermanCalendar();
  const RecurrenceRule r = ruleOfKind(static_cast<int>(state.range(0)));
  const calendar::DayNumber from = german->dateToDayNumber(1, 1, 2000), to = german->dateToDayNumber(1, 1, 2010);
  std::int64_t steps = 0;
  for (auto _ : state) {
    // Each occurrence is the starting point of the next search, so the walk ends only if
    // nextOccurrence moves forward or returns 0. steps counts the calls, including the last one,
    // which reaches or passes 1 January 2010: a rule that falls on every day takes 3,653.
    for (calendar::DayNumber d = from; d != 0 && d < to; ++steps) d = recurrence::nextOccurrence(d, r, *german, german.get());
  }
  // steps adds up over all iterations; kAvgIterations divides it back to the count of a single
  // walk.
  state.counters["occurrences"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TenYearsOfOccurrences)->DenseRange(1, 10)->Unit(benchmark::kMicrosecond);

void BM_ListLinePlaceholders(benchmark::State& state) {
  calendar::CalendarSet calendars;
  auto* german = calendars.addCalendar(testing_calendars::makeGermanCalendar());
  calendar_views::PlaceholderAppointment a;
  a.date = german->dateToDayNumber(1, 3, 2010);
  a.hour = 9;
  a.minute = 15;
  a.duration = 50;
  a.recurrence = ruleOfKind(2);
  a.recurrence.startDay = german->dateToDayNumber(1, 3, 2000);  // ten years of working days before
  // Argument 0 picks the line with the date and time placeholders, 1 the one with a running number
  // and a start date.
  const std::string text = state.range(0) == 0 ? "%DWT, %DT. %DMT: Sitzung %ZEIT-%ZEIT2 (KW %DWNR)"
                                               : "Sitzung Nr. %WDVANZ seit %ET.%EMZ.%EJ";
  const calendar::DayNumber today = german->dateToDayNumber(1, 1, 2010);
  for (auto _ : state)
    benchmark::DoNotOptimize(
        calendar_views::expandPlaceholders(text, a, calendars, today, calendar_views::TextOrigin::ownText));
}
BENCHMARK(BM_ListLinePlaceholders)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
