// Planning a daily appointment over ten years: about 3,650 copies, each through the
// time-grid insertion into a real appointment file on a temporary drive.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../support/bench_drive.h"
#include "appointments/appointment_hooks.h"
#include "appointments/appointment_store.h"
#include "appointments/expand_recurrence.h"
#include "calendar/calendar_set.h"
#include "calendar/gregorian_calendar.h"
#include "platform/dos_names.h"
#include "recurrence/recurrence_rule.h"
#include "storage/appointment_file.h"
#include "storage/file_settings.h"
#include "storage/record_file.h"
#include "storage/storage_status.h"

namespace {

using namespace appointments;

// Times expandRecurrence on a daily appointment from 1 January 1993 to 31 December 2002, once with
// free days and once with days already taken. Each iteration stops the clock, sets the grid,
// creates a new file and stores the appointment to be copied, then times the expansion alone. The
// number of records in the file afterwards shows whether every copy was made. Settings and hooks
// are shared by the whole program, so they are set before the file is used.
calendar::DayNumber day(int d, int m, int y) {
  static const calendar::GregorianCalendar g;
  return g.dateToDayNumber(d, m, y);
}

// collisions: every day of the period already has an appointment of higher priority
// at the copies' time, so that every copy is moved to the next grid point.
void planTenYears(benchmark::State& state) {
  const bool collisions = state.range(0) != 0;
  BenchDrive drive;
  if (!drive.ok()) {
    state.SkipWithError("no temporary drive");
    return;
  }
  storage::initStorage();
  appointmentHooks() = AppointmentHooks{};
  calendar::CalendarSet calendars;
  // The hooks keep a pointer to this local set, which is why they are reset before the function
  // ends.
  appointmentHooks().calendars = &calendars;
  const calendar::DayNumber first = day(1, 1, 1993);
  const calendar::DayNumber until = day(31, 12, 2002);
  std::size_t copies = 0;
  int round = 0;

  for (auto _ : state) {
    state.PauseTiming();
    storage::FileSettings s = storage::initialSettings();
    // The hour stands in the high byte and the minute in the low one: 8 * 256 is 8:00. With steps
    // of 30, a copy that finds 9:00 taken moves to 9:30.
    s.gridStart = 8 * 256;
    s.gridEnd = 18 * 256;
    s.gridStep = 30;
    s.confirmMode = 2;
    storage::setCurrentSettings(s);
    auto file = std::make_unique<storage::AppointmentFile>();
    // A new name each round (PLAN0.TQ7, PLAN1.TQ7), so that no round finds the copies of the one
    // before.
    std::string name = drive.dos("PLAN" + std::to_string(round++) + ".TQ7");
    if (!storage::openAppointmentFile(*file, name, false, false) || !storage::ensureFilesOpen(*file)) {
      state.SkipWithError("cannot create the file");
      return;
    }
    if (collisions) {
      // Starts a day late because the first day belongs to the planned appointment itself, which
      // is not a copy.
      for (calendar::DayNumber d = first + 1; d <= until; ++d) {
        Appointment busy = newAppointment(file.get());
        busy.record.key = {6, d, 9, 0};
        busy.record.priority = 9;
        busy.record.text = "belegt";
        busy.editState = esKeyChanged;
        storeAppointment(busy, *file);
      }
    }
    Appointment a = newAppointment(file.get());
    a.record.key = {6, first, 9, 0};
    a.record.text = "Tagesplanung";
    recurrence::RecurrenceRule rule;
    rule.calendarLetter = 'G';
    rule.kind = 1;
    rule.p1 = 1;
    rule.count = -1;
    a.record.recurrence = rule.bytes();
    a.editState = esKeyChanged;
    storeAppointment(a, *file);
    state.ResumeTiming();

    int result = expandRecurrence(a, until, false);

    state.PauseTiming();
    // The ten years have 3,652 days, so there are 3,651 copies. The file must then hold 3,652
    // appointments, or 7,303 with collisions; its length counts one record more than that.
    copies = static_cast<std::size_t>(until - first);
    const std::size_t records = 1 + copies + (collisions ? copies : 0);
    if (result != 0 || static_cast<std::size_t>(storage::fileLength(file->data) - 1) != records)
      state.SkipWithError("planning did not make every copy");
    storage::commitAppointmentFile(*file, false);
    file.reset();
    state.ResumeTiming();
  }
  state.counters["copies"] = static_cast<double>(copies);
  appointmentHooks() = AppointmentHooks{};
}

}  // namespace

BENCHMARK(planTenYears)->Arg(0)->Arg(1)->ArgName("collisions")->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
