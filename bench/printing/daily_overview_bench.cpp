// The daily overview of a year into a print file with the built-in layout: 10,000
// appointments (a third with a time, texts of one to four lines that hyphenate and
// justify), every fifth with a note of three paragraphs, from one appointment file,
// and the same year without appointments. The appointment file and the notes are
// made once; each iteration prints the whole year.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../support/bench_drive.h"
#include "appointments/appointment.h"
#include "appointments/appointment_hooks.h"
#include "appointments/appointment_store.h"
#include "calendar/calendar_set.h"
#include "calendar/gregorian_calendar.h"
#include "printing/daily_overview.h"
#include "printing/printer.h"
#include "storage/appointment_file.h"
#include "storage/storage_status.h"

namespace {

// Times printDailyOverview over the whole of 2024 and reports the size of the print file it
// leaves. YearFile builds the data in its constructor, and printYear goes on only when its ok is
// true. The calendar from namedCalendar reaches the print code twice, as an argument and through
// the appointment hooks. Texts, times and notes follow from the loop index alone, so runs are
// comparable. Storage and printer calls take DOS names from drive.dos(), std::filesystem takes
// paths under drive.host().
calendar::DayNumber day(int d, int m, int y) {
  static const calendar::GregorianCalendar g;
  return g.dateToDayNumber(d, m, y);
}

// Months are set by the numbers 1 to 12 but weekdays by 0 to 6 with Monday as 0, so the two loops
// index their arrays differently.
std::unique_ptr<calendar::GregorianCalendar> namedCalendar() {
  auto c = std::make_unique<calendar::GregorianCalendar>();
  c->makeEmptyDefinition();
  const char* months[] = {"Januar", "Februar", "Maerz", "April", "Mai", "Juni", "Juli", "August",
                          "September", "Oktober", "November", "Dezember"};
  for (int m = 1; m <= 12; ++m) c->setMonthName(m, months[m - 1]);
  const char* weekdays[] = {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};
  for (int w = 0; w < 7; ++w) c->setWeekdayName(w, weekdays[w]);
  c->setCurrentDayNumber(day(1, 1, 2024));
  return c;
}

const char* const words[] = {"Zuckerlieferungen", "Besprechung", "mit", "der", "Abteilung", "Werkzeugarten",
                             "Termin", "beim", "Zahnarzt", "Unterlagen", "mitbringen", "und", "Ausweis",
                             "Verkehrsverbund", "Haus", "Eingang", "Aufgabe", "Jahresabschluss", "Ecke", "Tee"};

// Picks words with a linear congruential generator in wrapping unsigned arithmetic; the upper bits
// choose, as the low ones repeat in short cycles. The modulus 20 is the length of words and must
// change with it. Example: text(0, 3) gives the indexes 0, 16, 16, "Zuckerlieferungen Aufgabe
// Aufgabe".
std::string text(unsigned seed, int wordCount) {
  std::string t;
  for (int i = 0; i < wordCount; ++i) {
    seed = seed * 1103515245u + 12345u;
    t += (t.empty() ? "" : " ") + std::string(words[(seed >> 16) % 20]);
  }
  return t.substr(0, 255);
}

struct YearFile {
  // Declared before file and so destroyed after it: the drive outlasts the AppointmentFile that
  // lies on it.
  BenchDrive drive;
  storage::AppointmentFile file;
  bool ok = false;

  explicit YearFile(int appointments) {
    storage::initStorage();
    storage::setCurrentSettings(storage::initialSettings());
    if (!drive.ok()) return;
    if (appointments == 0) {  // the year without an appointment file
      ok = true;
      return;
    }
    if (!storage::openAppointmentFile(file, drive.dos("JAHR.TQ7"), false, false)) return;
    std::filesystem::create_directories(drive.host() + "/JAHR");
    const calendar::DayNumber first = day(1, 1, 2024);
    for (int i = 0; i < appointments; ++i) {
      appointments::Appointment a = appointments::newAppointment(&file);
      // Every third appointment gets an hour from 8 to 17 and a minute, the others 255 in both
      // fields. The days spread evenly over the 366 of the leap year: of 10,000, i = 9 falls on 1
      // January at 17:03 and i = 9999 on offset 365, 31 December.
      const bool timed = i % 3 == 0;
      a.record.key = {6, first + (i * 366) / appointments, static_cast<std::uint8_t>(timed ? 8 + i % 10 : 255),
                      static_cast<std::uint8_t>(timed ? (i * 7) % 60 : 255)};
      a.record.text = text(static_cast<unsigned>(i), 3 + i % 25);
      if (i % 5 == 0) {
        // Numbers start at 1, so i = 0 has note 1 and i = 9995 note 2000; the file name below must
        // carry the same number.
        a.record.noteNumber = i / 5 + 1;
        char name[32];
        std::snprintf(name, sizeof name, "/JAHR/%08d.NTZ", a.record.noteNumber);
        std::ofstream(drive.host() + name, std::ios::binary)
            << text(static_cast<unsigned>(i) + 7, 12) << "\r\n" << text(static_cast<unsigned>(i) + 9, 5) << "\r\n\r\n"
            << text(static_cast<unsigned>(i) + 3, 20) << '\x1a';
      }
      a.editState = appointments::esKeyChanged;
      if (!appointments::storeAppointment(a, file)) return;
    }
    storage::commitWithoutQuestion(file);
    storage::closeFiles(file);
    // For reading, as a printout needs it: no copies are made at the opening.
    ok = storage::openAppointmentFileForReading(file, drive.dos("JAHR.TQ7"), false);
  }
};

void printYear(benchmark::State& state) {
  const int appointments = static_cast<int>(state.range(0));
  // The library may call this function several times to settle the iteration count; each call
  // builds its file anew, outside the timed loop.
  YearFile year(appointments);
  if (!year.ok) {
    state.SkipWithError("cannot make the appointment file");
    return;
  }
  calendar::CalendarSet calendars;
  calendars.addCalendar(namedCalendar());
  // The hooks hold a plain pointer to this local set, so it has to outlive every print that goes
  // through them.
  appointments::appointmentHooks().calendars = &calendars;
  printing::Printer printer;
  std::vector<storage::AppointmentFile*> files;
  // With 0 appointments YearFile opened no file, so the list stays empty.
  if (appointments > 0) files.push_back(&year.file);
  std::uintmax_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();  // opened anew, the file holds one job
    if (!printer.channel.openPrinterChannel(year.drive.dos("JAHR.PRN"))) {
      state.SkipWithError("the port cannot be opened");
      return;
    }
    state.ResumeTiming();
    printing::OverviewPeriod period{day(1, 1, 2024), day(31, 12, 2024)};
    if (printing::printDailyOverview(printer, printer.settings, calendars, files, period, {day(1, 1, 2024), {}}) !=
        printing::OverviewResult::printed)
      state.SkipWithError("the job failed");
    bytes = std::filesystem::file_size(year.drive.host() + "/JAHR.PRN");
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  appointments::appointmentHooks() = appointments::AppointmentHooks{};
}
BENCHMARK(printYear)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
