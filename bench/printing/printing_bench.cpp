// The printer channel sends every printText at once, unbuffered, as the print jobs
// expect of it. What that costs: a job of small writes (a year calendar makes about
// 2,000, a year of daily overview some 50,000) into a print file and into a spooler
// command ("|cat"), and the start and end of a job.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "common/prompter.h"
#include "printing/printer.h"
#include "support/bench_drive.h"

namespace {

// Messages at the job end are answered by the default prompter (nothing is shown).
void runJobs(benchmark::State& state, const std::string& port) {
  printing::Printer printer;
  if (!printer.channel.openPrinterChannel(port)) {
    state.SkipWithError("the port cannot be opened");
    return;
  }
  const int writes = static_cast<int>(state.range(0));
  const std::string cell = "\x1b" "E 12\x1b" "F";  // one attributed day of a calendar
  for (auto _ : state) {
    bool ok = printer.beginPrintJob(true, true, 72, 5, 2);
    for (int i = 0; i < writes && ok; ++i) ok = printer.channel.printText(cell);
    ok = printer.endPrintJob() && ok;
    if (!ok) state.SkipWithError("a write failed");
  }
  state.SetItemsProcessed(state.iterations() * writes);
}

void BM_JobIntoAFile(benchmark::State& state) {
  BenchDrive drive;
  runJobs(state, drive.dos("OUT.PRN"));
}
BENCHMARK(BM_JobIntoAFile)->Arg(0)->Arg(2000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_JobIntoACommand(benchmark::State& state) {
  ::setenv("MV4_LPT3", "|cat", 1);
  runJobs(state, "LPT3");
  ::unsetenv("MV4_LPT3");
}
BENCHMARK(BM_JobIntoACommand)->Arg(0)->Arg(2000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
