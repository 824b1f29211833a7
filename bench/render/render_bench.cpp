// Drawing printouts: a 100-page daily overview as the built-in driver sends it (date
// lines with bold and wide items, appointments with their times, separator and bottom
// lines, a form feed after every page) read by the interpreter alone, and drawn into
// a PDF file; and a one-page framed sheet like a year calendar.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/cp437.h"
#include "printing/printer_driver.h"
#include "printing/render/paper_size.h"
#include "printing/render/stream_interpreter.h"
#include "printing/render/stream_to_pdf.h"
#include "support/bench_drive.h"

namespace {

// Measures the reading of printer streams and their drawing into PDF files. dailyOverview and
// framedSheet build the streams in memory as ESC/P bytes, both opening and closing with the reset
// ESC @. BM_InterpretDailyOverview hands its stream to interpretStream alone, while renderToPdf is
// the loop shared by the two PDF benchmarks; at 100 pages the two daily overview timings can be
// compared directly. The streams are built before the timing begins.
const std::string esc = "\x1b";
// The value goes in as a raw byte, not as a digit: code('W', 0) is ESC, W and a NUL. The streams
// therefore contain zero bytes and must be passed on with their length, as std::string does.
std::string code(char c, int value) { return esc + c + static_cast<char>(value); }

std::string dailyOverview(int pages) {
  const char* texts[] = {"Besprechung mit der Geschäftsleitung über die Zuckerlieferungen des nächsten Jahres",
                         "Zahnarzt", "Werkzeugarten aufräumen, Beete umgraben und die Hecke schneiden",
                         "Geburtstag von Anna: Blumen besorgen"};
  std::string s = esc + "@" + esc + "P" + esc + "x\x01" + esc + "C" + static_cast<char>(72) + "\r     \r\n     \r\n     ";
  for (int page = 0; page < pages; ++page) {
    // Two line ends come before the first date line of each page, hence the start at 2. A day
    // takes 7 lines: the date, four appointments, separator and bottom line. line runs 2, 9, ...
    // 58, so a page holds 9 days and ends at 65, within the 72 lines set by ESC C.
    int line = 2;
    for (int day = 0; line < 64; ++day) {
      s += esc + "E" + code('W', 1) + std::to_string(day + 1) + "." + code('W', 0) + esc + "F" +
           " Montag  Woche 12  Tag " + std::to_string(40 + day) + "\r\n     ";
      for (int a = 0; a < 4; ++a) {
        // Converted before the cut, so that 66 counts characters of one byte each and no umlaut is
        // split. Only the first text, 83 characters long, gets shorter.
        s += "     " + std::to_string(8 + a) + ":00 " + std::string(platform::utf8ToCp437(texts[a])).substr(0, 66) +
             "\r\n     ";
      }
      s += std::string(80, '-') + "\r\n     " + code('-', 1) + std::string("═"_cp) + std::string(79, ' ') +
           code('-', 0) + "\r\n     ";
      line += 7;
    }
    s += "\f\r\n     \r\n     ";
  }
  return s + "\f" + esc + "@";
}

std::string framedSheet() {
  std::string s = esc + "@" + esc + "P" + esc + "x\x01\r     ";
  for (int row = 0; row < 4; ++row) {
    s += "       " + std::string("╔══════════════════╤══════════════════╤══════════════════╗"_cp) + "\r\n     ";
    for (int l = 0; l < 9; ++l)
      s += "Mo.    " + std::string("║"_cp) + "  1  8 15 22 29   " + std::string("│"_cp) + "  5 12 19 26      " +
           std::string("│"_cp) + "  5 12 19 26      " + std::string("║"_cp) + "\r\n     ";
    // The backspace prints ╦ over the ╧ in the same column; without it the rest of the bottom edge
    // would sit one column too far right.
    s += "       " + std::string("╚══════════════════╧"_cp) + "\b" + std::string("╦══════════════════╧══════════════════╝"_cp) + "\r\n     ";
  }
  return s + "\f" + esc + "@";
}

void BM_InterpretDailyOverview(benchmark::State& state) {
  const std::string stream = dailyOverview(static_cast<int>(state.range(0)));
  const printing::PrinterDriver driver = printing::builtInDriver();
  for (auto _ : state) benchmark::DoNotOptimize(printing::render::interpretStream(stream, driver, 70));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(stream.size()));
}
BENCHMARK(BM_InterpretDailyOverview)->Arg(100)->Unit(benchmark::kMillisecond);

void renderToPdf(benchmark::State& state, const std::string& stream) {
  BenchDrive drive;
  const printing::PrinterDriver driver = printing::builtInDriver();
  const printing::render::RenderOptions options{printing::render::a4Paper()};
  for (auto _ : state) {
    const auto r = printing::render::renderStreamToPdf(stream, driver, drive.host() + "/out.pdf", options);
    if (r.status != printing::render::RenderResult::Status::rendered) state.SkipWithError(r.message.c_str());
  }
}

void BM_RenderDailyOverviewToPdf(benchmark::State& state) {
  renderToPdf(state, dailyOverview(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_RenderDailyOverviewToPdf)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_RenderFramedSheetToPdf(benchmark::State& state) { renderToPdf(state, framedSheet()); }
BENCHMARK(BM_RenderFramedSheetToPdf)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
