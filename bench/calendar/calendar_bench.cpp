// Working-day counts and free-day look-ups on the shipped calendars.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "calendar/calendar_file.h"
#include "calendar/calendar_io.h"

namespace {

// Reads calendar files from the program directory and times two kinds of query on them: counting
// working days over the calendar's whole range, and asking whether single days are free. The
// loader returns null when the bytes do not decode, and the benchmarks then skip themselves.
// Loading happens before the timed loops.
std::unique_ptr<calendar::CalendarDefinition> shipped(const char* file) {
  std::ifstream in(std::string(MOLVENDA_PROGRAM_DIR) + "/" + file, std::ios::binary);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  calendar::CalendarContents c;
  if (calendar::decodeCalendar(bytes, c) != calendar::DecodeStatus::ok) return nullptr;
  auto cal = calendar::makeCalendarOfType(c.header.typeLetter);
  cal->assignDefinition(c.header, c.weekdayNames, c.monthNames, c.rules);
  return cal;
}

void workingDaysWholeRange(benchmark::State& state, const char* file) {
  auto cal = shipped(file);
  if (!cal) {
    state.SkipWithError("calendar file missing");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(cal->workingDaysBetween(cal->firstDayNumber(), cal->lastDayNumber()));
}
BENCHMARK_CAPTURE(workingDaysWholeRange, german, "DEUTSCH.CX3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(workingDaysWholeRange, english, "ENGLAND.CX3")->Unit(benchmark::kMillisecond);

// Every day of one year, the table built already.
void isFreeDaySameYear(benchmark::State& state) {
  auto cal = shipped("BAYERN.CX3");
  if (!cal) {
    state.SkipWithError("calendar file missing");
    return;
  }
  for (auto _ : state) {
    int free = 0;
    // 2025 is not a leap year, so 365 days cover it; another year may need a different limit here
    // and in the item count below.
    for (int doy = 1; doy <= 365; ++doy) {
      int d, m;
      // Fills d and m from the day number within the year.
      cal->dateOfDayOfYear(doy, d, m, 2025);
      free += cal->isFreeDay(doy, d, m, 2025);
    }
    benchmark::DoNotOptimize(free);
  }
  state.SetItemsProcessed(state.iterations() * 365);
}
BENCHMARK(isFreeDaySameYear);

// The first call of a year builds its table: one evaluation of every rule.
void isFreeDayNewYear(benchmark::State& state) {
  auto cal = shipped("BAYERN.CX3");
  if (!cal) {
    state.SkipWithError("calendar file missing");
    return;
  }
  int year = 1582;
  for (auto _ : state) {
    benchmark::DoNotOptimize(cal->isFreeDay(1, 1, 1, year));
    // No call asks for the year of the call before. After 2399 it starts again at 1582, so a year
    // comes back only after 818 calls.
    year = year == 2399 ? 1582 : year + 1;
  }
}
BENCHMARK(isFreeDayNewYear);

}  // namespace

BENCHMARK_MAIN();
