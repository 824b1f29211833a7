// The print jobs into a print file, the whole job from its start to the message
// at its end: the year calendar of the shipped German calendar (3 and 4 months side
// by side, every holiday listed).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "calendar/calendar_io.h"
#include "printing/printer.h"
#include "printing/year_calendar_job.h"
#include "support/bench_drive.h"

namespace {

void BM_YearCalendarIntoAFile(benchmark::State& state) {
  BenchDrive drive;
  std::unique_ptr<calendar::CalendarDefinition> german =
      calendar::openCalendarFile("C:" + std::string(MOLVENDA_PROGRAM_DIR) + "/DEUTSCH.CX3");
  printing::Printer printer;
  if (!german || !printer.channel.openPrinterChannel(drive.dos("JAHR.PRN"))) {
    state.SkipWithError("no calendar or no port");
    return;
  }
  printer.settings.yearFourMonths = static_cast<std::uint8_t>(state.range(0));
  int year = 2026;
  for (auto _ : state) {
    if (!printing::printYearCalendar(printer, *german, year, printer.settings)) state.SkipWithError("not printed");
    year = year == 2030 ? 2026 : year + 1;  // a holiday table of another year every time
  }
}
BENCHMARK(BM_YearCalendarIntoAFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
