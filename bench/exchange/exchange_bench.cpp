// Export of 100,000 appointments to each format, and import of 10,000 from an .ics
// into a new appointment file through the time-grid insertion.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "appointments/appointment.h"
#include "appointments/appointment_store.h"
#include "calendar/gregorian_calendar.h"
#include "common/file_services.h"
#include "exchange/export_appointments.h"
#include "exchange/import_appointments.h"
#include "recurrence/recurrence_rule.h"
#include "storage/appointment_file.h"
#include "storage/file_settings.h"
#include "storage/storage_status.h"
#include "support/bench_drive.h"

namespace {

// Times the exchange code in both directions. The export benchmarks share one source file of
// 100,000 appointments, built on first use and written out in a different format by each. The
// import benchmark makes its own smaller file, exports that to .ics once, and reads it into an
// empty file in each iteration. Both directions compare the number of appointments handled with
// the number stored, so a partial run is reported as an error and not as a fast one.
calendar::DayNumber start() {
  static const calendar::GregorianCalendar g;
  return g.dateToDayNumber(1, 1, 2020);
}

// A file of n appointments, one in five recurring, several a day.
void fill(storage::AppointmentFile& file, int n) {
  for (int i = 0; i < n; ++i) {
    appointments::Appointment a = appointments::newAppointment(&file);
    // Eight a day, from 7:00 to 14:00 by the hour, with minutes 0, 10 or 20. Number 10 falls on
    // the second day at 9:10.
    a.record.key = {6, start() + i / 8, static_cast<std::uint8_t>(7 + i % 8), static_cast<std::uint8_t>((i % 3) * 10)};
    // The last of each eight has no time of day; hour and minute both carry the marker.
    if (i % 8 == 7) a.record.key.hour = a.record.key.minute = storage::noTime;
    // \x84 is the a-umlaut in code page 437. The escape ends at the n only because n is not a
    // hexadecimal digit.
    a.record.text = "Termin Nummer " + std::to_string(i) + " mit einem Text von etwas L\x84nge";
    a.record.duration = 30;
    if (i % 5 == 0) {
      recurrence::RecurrenceRule r;
      r.calendarLetter = 'G';
      r.count = -1;
      r.kind = static_cast<std::uint8_t>(recurrence::RecurrenceKind::weekly);
      r.p1 = 1;
      // Taken from the appointment's own day, so it varies from 0 to 6 over the file.
      r.p2 = static_cast<std::int16_t>(a.record.key.day % 7);
      r.encode(a.record.recurrence);
    }
    a.editState = appointments::esKeyChanged;
    appointments::storeAppointment(a, file);
  }
}

// The drive is declared before the file, so the file object is destroyed first, while its
// directory is still there.
struct Source {
  Source() {
    storage::initStorage();
    storage::setCurrentSettings(storage::initialSettings());
    storage::openAppointmentFile(file, drive.dos("QUELLE.TQ7"), false, false);
    fill(file, 100000);
    storage::closeFiles(file);
  }
  BenchDrive drive;
  storage::AppointmentFile file;
};

Source& source() {
  // Filling the file is not timed, since exportTo calls this before its loop.
  static Source s;
  return s;
}

void exportTo(benchmark::State& state, exchange::ExportKind kind, const char* name) {
  Source& s = source();
  for (auto _ : state) {
    // Each iteration writes to the same name, so from the second one on the target already exists.
    exchange::ExportResult r = exchange::exportFile(s.file, s.drive.dos(name), kind);
    if (r.failed || r.written != 100000) state.SkipWithError("export failed");
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}

void BM_ExportCsv(benchmark::State& state) { exportTo(state, exchange::ExportKind::commaSeparated, "A.TXT"); }
void BM_ExportDbase(benchmark::State& state) { exportTo(state, exchange::ExportKind::dbase, "A.DBF"); }
void BM_ExportIcalendar(benchmark::State& state) { exportTo(state, exchange::ExportKind::icalendar, "A.ICS"); }
void BM_ExportAppointmentFile(benchmark::State& state) {
  exportTo(state, exchange::ExportKind::appointmentFile, "A.TQ7");
}

// 10,000 appointments from an .ics into a file made new for every run.
void BM_ImportIcalendar(benchmark::State& state) {
  BenchDrive drive;
  storage::initStorage();
  storage::setCurrentSettings(storage::initialSettings());
  {
    // The block ends the life of the small file before the loop; only K.ICS is needed from here
    // on.
    storage::AppointmentFile small;
    storage::openAppointmentFile(small, drive.dos("KLEIN.TQ7"), false, false);
    fill(small, 10000);
    exchange::exportFile(small, drive.dos("K.ICS"), exchange::ExportKind::icalendar);
    storage::closeFiles(small);
  }
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto target = std::make_unique<storage::AppointmentFile>();
    // A new name for each run keeps the target empty; in a file used before, the appointments of
    // the last run would already be there.
    storage::openAppointmentFile(*target, drive.dos("Z" + std::to_string(run++) + ".TQ7"), false, false);
    state.ResumeTiming();
    exchange::ImportResult r = exchange::importFile(*target, drive.dos("K.ICS"), {});
    // Every appointment must arrive. The message gives the counts and the first reading fault, if
    // there is one, and the loop is left at once.
    if (r.taken != 10000) {
      state.SkipWithError(("import failed: " + std::to_string(r.taken) + " taken, " + std::to_string(r.skipped) + " skipped" + (r.read.faults.empty() ? std::string() : ", " + r.read.faults[0])).c_str());
      break;
    }
    // The clock is still running here, so closing the target counts as part of the import.
    storage::closeFiles(*target);
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}

}  // namespace

BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportDbase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportIcalendar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportAppointmentFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportIcalendar)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
