// The whole-file list window on 100,000 appointments: loading the file and showing
// the first screen, and moving through the list with PgDn (which must not cost work
// proportional to the file). A real appointment file on a temporary drive and the
// window on a headless screen of 80 x 25.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../support/bench_drive.h"
#include "../support/bench_screen.h"
#include "appointments/appointment_hooks.h"
#include "appointments/appointment_list_view.h"
#include "appointments/appointment_list_window.h"
#include "appointments/appointment_store.h"
#include "appointments/loaded_files.h"
#include "appointments/open_lists.h"
#include "calendar/calendar_set.h"
#include "calendar/gregorian_calendar.h"
#include "platform/dos_names.h"
#include "storage/appointment_file.h"
#include "storage/file_settings.h"
#include "storage/storage_status.h"
#include "textui/application.h"
#include "textui/backend/headless_backend.h"
#include "textui/desktop.h"
#include "textui/keys.h"

namespace {

using namespace appointments;

constexpr int kAppointments = 100000;

// One file for all runs: 100,000 appointments, about 40 a day over seven years.
struct BigFile {
  BigFile() {
    if (!drive.ok()) return;
    storage::initStorage();
    storage::setCurrentSettings(storage::initialSettings());
    name = drive.dos("GROSS.TQ7");
    storage::AppointmentFile f;
    if (!storage::openAppointmentFile(f, name, false, false)) return;
    static const calendar::GregorianCalendar g;
    const calendar::DayNumber first = g.dateToDayNumber(1, 1, 1993);
    for (int i = 0; i < kAppointments; ++i) {
      Appointment a = newAppointment(&f);
      a.record.key.day = first + i / 40;
      a.record.key.hour = static_cast<std::uint8_t>(7 + (i % 40) / 4);
      a.record.key.minute = static_cast<std::uint8_t>((i % 4) * 15);
      a.record.text = "Termin Nummer " + std::to_string(i) + " am %DWT";
      a.editState = esKeyChanged;
      if (!storeAppointment(a, f)) return;
    }
    f.changed = true;
    storage::commitWithoutQuestion(f);
    ready = true;
  }
  BenchDrive drive;
  std::string name;
  bool ready = false;
};

BigFile& bigFile() {
  static BigFile file;
  return file;
}

struct Screen : BenchScreen {
  Screen() {
    appointmentHooks() = AppointmentHooks{};
    appointmentHooks().calendars = &calendars;
  }
  ~Screen() {
    app.reset();
    loadedFiles().disposeAll();
  }
  calendar::CalendarSet calendars;
};

// From the command to the first screen: open, read the index, load, build, draw.
void openWholeFileWindow(benchmark::State& state) {
  BigFile& big = bigFile();
  if (!big.ready) {
    state.SkipWithError("no big file");
    return;
  }
  for (auto _ : state) {
    Screen screen;
    openWholeFile(big.name);
    screen.app->redraw();
    state.PauseTiming();
    if (screen.app->desktop()->windows().size() != 1) state.SkipWithError("no window");
    state.ResumeTiming();
  }
}
BENCHMARK(openWholeFileWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

// One PgDn and the redraw that follows, deep in the list.
void pageDown(benchmark::State& state) {
  BigFile& big = bigFile();
  if (!big.ready) {
    state.SkipWithError("no big file");
    return;
  }
  Screen screen;
  openWholeFile(big.name);
  auto* w = dynamic_cast<AppointmentListWindow*>(screen.app->desktop()->windows().at(0));
  AppointmentListView* v = w->listView();
  v->focusItemNum(kAppointments / 2);
  for (auto _ : state) {
    textui::Event e;
    e.what = textui::evKeyDown;
    e.key.keyCode = textui::kbPgDn;
    v->handleEvent(e);
    screen.app->redraw();
    if (v->focused() >= kAppointments - 30) v->focusItemNum(kAppointments / 2);
  }
}
BENCHMARK(pageDown)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
