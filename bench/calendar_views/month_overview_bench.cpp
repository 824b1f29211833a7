// The month overviews on a file of 100,000 appointments, 3,000 of them in the month
// shown (about a hundred a day): from the command, with the month dialog answered, to
// the first screen of the overview of counts and of times. A real appointment file
// on a temporary drive, the windows on a headless screen of 80 x 25.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "../support/bench_drive.h"
#include "../support/bench_screen.h"
#include "appointments/appointment.h"
#include "appointments/appointment_hooks.h"
#include "appointments/appointment_store.h"
#include "calendar/calendar_set.h"
#include "calendar/gregorian_calendar.h"
#include "calendar_views/month_overview_commands.h"
#include "calendar_views/month_overview_window.h"
#include "storage/appointment_file.h"
#include "storage/file_settings.h"
#include "storage/storage_status.h"
#include "textui/application.h"
#include "textui/backend/headless_backend.h"
#include "textui/desktop.h"
#include "textui/keys.h"

namespace {

using namespace appointments;
using calendar_views::OverviewKind;

constexpr int kAppointments = 100000;
constexpr int kInMonth = 3000;

// One file for all runs: March 1993 holds 3,000 appointments between 7:00 and 19:00,
// the other 97,000 lie on the days of the seven years after it. A 15-minute grid.
struct BigFile {
  BigFile() {
    if (!drive.ok()) return;
    storage::initStorage();
    storage::FileSettings settings = storage::initialSettings();
    settings.gridStart = 7 * 256;
    settings.gridEnd = 19 * 256;
    settings.gridStep = 15;
    storage::setCurrentSettings(settings);
    name = drive.dos("GROSS.TQ7");
    if (!storage::openAppointmentFile(file, name, false, false) || !storage::ensureFilesOpen(file)) return;
    storage::applyFileSettings(file, settings);
    static const calendar::GregorianCalendar g;
    const calendar::DayNumber march = g.dateToDayNumber(1, 3, 1993);
    const calendar::DayNumber after = g.dateToDayNumber(1, 4, 1993);
    for (int i = 0; i < kAppointments; ++i) {
      Appointment a = newAppointment(&file);
      a.record.key.day = i < kInMonth ? march + i % 31 : after + (i - kInMonth) / 38;
      a.record.key.hour = static_cast<std::uint8_t>(7 + (i / 31) % 12);
      a.record.key.minute = static_cast<std::uint8_t>((i * 7) % 60);
      a.record.text = "Termin Nummer " + std::to_string(i);
      a.editState = esKeyChanged;
      if (!storeAppointment(a, file)) return;
    }
    ready = true;
  }
  ~BigFile() { storage::commitAppointmentFile(file, false); }
  BenchDrive drive;
  std::string name;
  storage::AppointmentFile file;
  bool ready = false;
};

BigFile& bigFile() {
  static BigFile big;
  return big;
}

struct Screen : BenchScreen {
  Screen() {
    main = calendars.addCalendar(calendar::CalendarSet::createEmptyCalendar('G'));
    main->setCurrentDate(15, 3, 1993);
  }
  calendar::CalendarSet calendars;
  calendar::CalendarDefinition* main = nullptr;
};

void openOverview(benchmark::State& state, OverviewKind kind) {
  BigFile& big = bigFile();
  if (!big.ready) {
    state.SkipWithError("no big file");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto screen = std::make_unique<Screen>();
    screen->backend->pushKey(textui::kbEnter);  // the month of the main calendar: March 1993
    state.ResumeTiming();
    calendar_views::MonthOverviewWindow* w = calendar_views::showMonthOverview(kind, &big.file, screen->main);
    screen->app->redraw();
    state.PauseTiming();
    if (w == nullptr) state.SkipWithError("no overview");
    else if (kind == OverviewKind::counts && w->data().dayCount(1) != kInMonth / 31 + 1)
      state.SkipWithError("wrong count on the 1st");
    screen.reset();
    state.ResumeTiming();
  }
}

void openCountOverview(benchmark::State& state) { openOverview(state, OverviewKind::counts); }
void openTimeOverview(benchmark::State& state) { openOverview(state, OverviewKind::times); }
BENCHMARK(openCountOverview)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(openTimeOverview)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
