// The desktop file in the wired program on a headless screen of 80 x 25: a desktop of
// two list windows on a file of 5,000 appointments (the whole file and one month),
// the calendar, information and date-calculation windows and both month overviews,
// saved to MV4.DSK, and loaded again (every window closed first, the lists read again
// from the file, the overviews filled). Beside it, the cost of the colours: one full
// repaint of an 80 x 50 screen of every attribute in the 16 ANSI colours, the
// 256-colour palette and 24-bit colours, with the bytes it sends.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../support/bench_drive.h"
#include "app/desktop_file.h"
#include "app/main_application.h"
#include "app/subsystem_wiring.h"
#include "appointments/appointment.h"
#include "appointments/appointment_store.h"
#include "appointments/loaded_files.h"
#include "appointments/open_lists.h"
#include "calendar_views/calendar_window.h"
#include "calendar_views/date_calculation_window.h"
#include "calendar_views/month_overview_window.h"
#include "common/prompter.h"
#include "common/scripted_prompter.h"
#include "platform/dos_file.h"
#include "textui/backend/headless_backend.h"
#include "textui/backend/screen_writer.h"

namespace {

// Times three things: saving a populated desktop, loading it again, and sending a full screen to
// the terminal at three colour depths. The save and load benchmarks share one program, built on
// first use by program() and kept until exit, and skip themselves if its set-up stopped early.
// Loading replaces the windows of that shared program on each iteration, so the window count taken
// at set-up is the measure of success. The repaint benchmarks use none of this and render a buffer
// of their own into a string.
constexpr int kAppointments = 5000;

// Set-up runs in the constructor, which returns at the first failure and leaves ready false; the
// benchmarks test that flag before they touch app.
struct Program {
  Program() {
    if (!drive.ok()) return;
    ::setenv("MV4DIR", drive.host().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (drive.host() + "/config").c_str(), 1);
    std::filesystem::copy_file(std::string(MOLVENDA_PROGRAM_DIR) + "/DEUTSCH.CX3", drive.host() + "/DEUTSCH.CX3");
    app = std::make_unique<app::MainApplication>(std::make_unique<textui::HeadlessBackend>(80, 25));
    app::StartupHooks hooks;
    app::wireSubsystems(*app, hooks);
    // Installed only until the constructor returns; loadDesktop installs the same script again for
    // its own run.
    common::ScopedPrompter installed(script);
    calendar::CalendarDefinition* cal = app->calendars.loadCalendarFile(drive.dos("DEUTSCH.CX3"));
    if (cal == nullptr) return;
    cal->setCurrentDate(15, 3, 2026);
    const std::string name = drive.dos("GROSS.TQ7");
    // Queued before openWholeFile, which asks the question because the file does not exist yet.
    script.answer(common::cmYes);  // "Neue Datei anlegen?"
    appointments::openWholeFile(name);
    storage::AppointmentFile* file = appointments::loadedFiles().find(name);
    if (file == nullptr) return;
    const calendar::DayNumber first = cal->dateToDayNumber(1, 1, 2026);
    for (int i = 0; i < kAppointments; ++i) {
      appointments::Appointment a = appointments::newAppointment(file);
      // Fourteen appointments a day: 5,000 of them reach from 1 January to 24 December 2026, with
      // two left for the last day. March, the month the overviews show, gets 31 * 14 = 434.
      a.record.key.day = first + i / 14;
      a.record.key.hour = static_cast<std::uint8_t>(8 + i % 10);
      a.record.key.minute = 0;
      a.record.text = "Termin Nummer " + std::to_string(i);
      a.editState = appointments::esKeyChanged;
      if (!appointments::storeAppointment(a, *file)) return;
    }
    appointments::saveFile(*file);
    auto open = [this](std::unique_ptr<textui::Window> w) { return app->openWindow(std::move(w)); };
    calendar_views::openCalendarWindow(*cal, {1, 1}, open);
    calendar_views::openCalendarInfoWindow(*cal, open);
    calendar_views::openDateCalculationWindow(*cal, open);
    for (auto kind : {calendar_views::OverviewKind::counts, calendar_views::OverviewKind::times}) {
      auto overview = std::make_unique<calendar_views::MonthOverviewWindow>(app->desktop()->getExtent(), *file, kind);
      // The month is filled in before the window is handed over, since overview is empty after the
      // move.
      overview->showMonth(*cal, 3, 2026);
      open(std::move(overview));
    }
    windows = app->desktop()->windows().size();
    // Six is the list window, the calendar, information and date-calculation windows and the two
    // overviews. Change it together with the windows opened above, or both desktop benchmarks are
    // skipped.
    ready = windows == 6;
  }
  // The application goes first, while the script and the temporary drive still exist, whatever
  // order the members are declared in.
  ~Program() { app.reset(); }
  BenchDrive drive;
  common::ScriptedPrompter script;
  std::unique_ptr<app::MainApplication> app;
  std::size_t windows = 0;
  bool ready = false;
};

Program& program() {
  static Program p;
  return p;
}

void saveDesktop(benchmark::State& state) {
  Program& p = program();
  if (!p.ready) {
    state.SkipWithError("no desktop");
    return;
  }
  for (auto _ : state) app::saveDesktop(*p.app);
  std::uint64_t bytes = 0;
  platform::getFileSize(app::desktopFileName(), bytes);
  state.counters["file bytes"] = static_cast<double>(bytes);
}
BENCHMARK(saveDesktop)->Unit(benchmark::kMillisecond);

void loadDesktop(benchmark::State& state) {
  Program& p = program();
  if (!p.ready) {
    state.SkipWithError("no desktop");
    return;
  }
  // Saved here as well, so that this benchmark has a file to load even when a filter leaves
  // saveDesktop out.
  app::saveDesktop(*p.app);
  common::ScopedPrompter installed(p.script);
  for (auto _ : state) {
    if (!app::loadDesktop(*p.app) || p.app->desktop()->windows().size() != p.windows) state.SkipWithError("not loaded");
  }
}
BENCHMARK(loadDesktop)->Unit(benchmark::kMillisecond);

void repaint(benchmark::State& state, textui::ColourDepth depth) {
  textui::TerminalCaps caps = textui::TerminalCaps::ansi();
  // The same capabilities for all three runs, so that only the depth given to the writer differs.
  caps.colours = 256;
  textui::ScreenWriter writer(caps, depth);
  textui::ScreenBuffer screen(80, 50);
  // 4,000 cells step through the 256 attributes at least 15 times. No two neighbours in a row
  // share one: (0, 1) has 80, (1, 1) has 81, and (16, 3) is 256, which wraps to 0.
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 80; ++x) screen.at(x, y) = textui::Cell{'x', static_cast<std::uint8_t>((x + y * 80) % 256)};
  std::string out;
  for (auto _ : state) {
    out.clear();
    // The screen never changes between iterations, so the writer must forget what it sent before,
    // or there would be nothing to repaint.
    writer.invalidate();
    writer.render(screen, {80, 50}, out);
    benchmark::DoNotOptimize(out.data());
  }
  // out was cleared before each render, so this is the size of one repaint and not a sum.
  state.counters["bytes"] = static_cast<double>(out.size());
}
void repaintSixteen(benchmark::State& state) { repaint(state, textui::ColourDepth::sixteen); }
void repaintPalette256(benchmark::State& state) { repaint(state, textui::ColourDepth::palette256); }
void repaintDirect(benchmark::State& state) { repaint(state, textui::ColourDepth::direct); }
BENCHMARK(repaintSixteen)->Unit(benchmark::kMicrosecond);
BENCHMARK(repaintPalette256)->Unit(benchmark::kMicrosecond);
BENCHMARK(repaintDirect)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
