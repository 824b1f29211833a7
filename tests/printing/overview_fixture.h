// The daily overview on a print file: a temporary drive as the current directory with
// an appointment file on it, a Gregorian main calendar with German names, the printer
// with the built-in driver on D:\OUT.PRN, and the byte strings of that driver.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "appointments/appointment.h"
#include "appointments/appointment_hooks.h"
#include "appointments/appointment_store.h"
#include "calendar/calendar_set.h"
#include "calendar/gregorian_calendar.h"
#include "common/prompter.h"
#include "common/scripted_prompter.h"
#include "platform/cp437.h"
#include "print_files.h"
#include "printing/daily_overview.h"
#include "printing/overview_page.h"
#include "printing/printer.h"
#include "storage/appointment_file.h"
#include "storage/storage_status.h"
#include "support/host_files.h"
#include "support/temp_drive.h"

namespace printing::testing_support {

// Takes a daily overview test from stored appointments to the bytes on disk. A test adjusts
// settings, fills files through add and note, calls run, then compares printed() and messages()
// with strings put together from the constants and jobStart. SetUp empties the global appointment
// hooks and points them at the fixture's calendars; TearDown closes the files and empties the
// hooks again. The current day is pinned to 15 January 2024, in the calendar and in the options
// alike.
inline calendar::DayNumber day(int d, int m, int y) {
  static const calendar::GregorianCalendar g;
  return g.dateToDayNumber(d, m, y);
}

// The built-in driver's codes, as its table gives them.
inline std::string esc(std::initializer_list<int> values) { return bytes(values); }
inline const std::string kBoldOn = esc({27, 69}), kBoldOff = esc({27, 70});
inline const std::string kShadowOn = esc({27, 71}), kShadowOff = esc({27, 72});
inline const std::string kItalicOn = esc({27, 52}), kItalicOff = esc({27, 53});
inline const std::string kWideOn = esc({27, 87, 1}), kWideOff = esc({27, 87, 0});
inline const std::string kTallOn = esc({27, 119, 1}), kTallOff = esc({27, 119, 0});
inline const std::string kFormFeed = "\x0c";
// kJobEnd is built from this and kFormFeed, so both stay above it: these variables are initialised
// in the order they are defined.
inline const std::string kReset = esc({27, 64});
// The end of every job: form feed and reset.
inline const std::string kJobEnd = kFormFeed + kReset;

// The job start: init, Pica, NLQ on or off, the page length, then the margin.
inline std::string jobStart(bool nlq, int linesPerPage, int leftMargin) {
  // The page length goes out as a single byte. jobStart(true, 60, 2) gives 27 64 27 80 27 120 1 27
  // 67 60, a carriage return and two blanks.
  return esc({27, 64, 27, 80}) + (nlq ? esc({27, 120, 1}) : esc({27, 120, 0})) + esc({27, 67, linesPerPage}) + "\r" +
         std::string(static_cast<std::size_t>(leftMargin), ' ');
}

// Settings that print little around the appointments: no head, the day alone on the
// date line, no closing lines, no margins, Pica and Draft, 60 lines per page.
inline PrintSettings plainSettings(int charsPerLine, int leftIndent) {
  // Fields not set here keep the defaults of PrintSettings, so a test that depends on one of them
  // sets it itself.
  PrintSettings s;
  s.overviewLinesPerPage = 60;
  s.overviewTopMargin = 0;
  s.overviewBottomMargin = 0;
  s.overviewLeftMargin = 0;
  s.overviewCharsPerLine = static_cast<std::uint8_t>(charsPerLine);
  s.overviewNlq = 0;
  s.overviewPageFeed = feedAtPageEnd;
  s.headWhen = headNever;
  s.headAtPageStart = 0;
  s.mainItems = 0;
  s.mainDateAttr = 0;
  s.mainWeekNumbers = weekNumbersNever;
  s.mainHolidays = holidaysNone;
  s.dayBlankLines = 0;
  s.bottomLineKind = lineNone;
  s.insertNotes = 0;
  s.leftIndent = static_cast<std::uint8_t>(leftIndent);
  return s;
}

inline std::unique_ptr<calendar::GregorianCalendar> germanNamedCalendar() {
  auto c = std::make_unique<calendar::GregorianCalendar>();
  c->makeEmptyDefinition();
  c->removeRule(0);  // the placeholder
  const char* months[] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                          "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
  // Months count from 1, the array from 0. The names are converted because of the umlaut in März;
  // the weekday names are plain ASCII and need no conversion.
  for (int m = 1; m <= 12; ++m) c->setMonthName(m, platform::utf8ToCp437(months[m - 1]));
  const char* weekdays[] = {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};
  for (int w = 0; w < 7; ++w) c->setWeekdayName(w, weekdays[w]);
  c->setCurrentDayNumber(day(15, 1, 2024));
  return c;
}

inline calendar::HolidayRule fixedHoliday(std::string name, int dayOfYear, bool active = true) {
  calendar::HolidayRule r;
  r.name = std::move(name);
  r.rule.active = active ? 1 : 0;
  r.rule.kind = 'D';
  r.rule.value = static_cast<std::int16_t>(dayOfYear);
  return r;
}

class DailyOverviewTest : public ::testing::Test {
 protected:
  // The hooks are global and may still hold what another test set, so they are emptied first. If
  // the print channel cannot be opened, the ASSERT leaves SetUp early and the test body does not
  // run.
  void SetUp() override {
    storage::initStorage();
    storage::setCurrentSettings(storage::initialSettings());
    appointments::appointmentHooks() = appointments::AppointmentHooks{};
    ASSERT_TRUE(printer.channel.openPrinterChannel(drive.dos("OUT.PRN")));
    main = calendars.addCalendar(germanNamedCalendar());
    appointments::appointmentHooks().calendars = &calendars;
  }
  // Runs while the members still exist: the files are closed before files_ frees them, and the
  // hook's pointer to calendars goes before calendars does.
  void TearDown() override {
    for (auto& f : files_) storage::closeFiles(*f);
    appointments::appointmentHooks() = appointments::AppointmentHooks{};
  }

  // An appointment file of the drive, made on first use.
  storage::AppointmentFile& file(const std::string& name = "PRIVAT.TQ7") {
    for (auto& f : files_)
      if (f->dataName == drive.dos(name)) return *f;
    // Entered in files_ before it is opened, so TearDown closes it even when opening fails. The
    // reference stays good as the vector grows, since the vector holds pointers.
    files_.push_back(std::make_unique<storage::AppointmentFile>());
    storage::AppointmentFile& f = *files_.back();
    EXPECT_TRUE(storage::openAppointmentFile(f, drive.dos(name), false, false));
    return f;
  }
  // hour 255: no time.
  void add(calendar::DayNumber d, int hour, int minute, std::string text, std::int32_t note = 0,
           const std::string& name = "PRIVAT.TQ7") {
    storage::AppointmentFile& f = file(name);
    appointments::Appointment a = appointments::newAppointment(&f);
    // An hour of 255 forces the minute to 255 as well: add(d, 255, 30, ...) stores 255 and 255.
    a.record.key = {6, d, static_cast<std::uint8_t>(hour), static_cast<std::uint8_t>(hour == 255 ? 255 : minute)};
    a.record.text = std::move(text);
    a.record.noteNumber = note;
    a.editState = appointments::esKeyChanged;
    ASSERT_TRUE(appointments::storeAppointment(a, f));
  }
  // note(7, ...) writes PRIVAT/00000007.NTZ, closed by the DOS end-of-file byte 0x1A. The number
  // must match the one given to add, and dir the appointment file's name without its extension.
  void note(std::int32_t number, const std::string& text, const std::string& dir = "PRIVAT") {
    std::filesystem::create_directories(drive.host(dir));
    char name[32];
    std::snprintf(name, sizeof name, "/%08d.NTZ", number);
    support::writeHostFile(drive.host(dir) + name, text + "\x1A");
  }

  // Hands over the files in the order of their first use; with none made, the list is empty. The
  // fixture's own settings are passed, not printer.settings.
  OverviewResult run(calendar::DayNumber from, calendar::DayNumber to) {
    period = {from, to};
    std::vector<storage::AppointmentFile*> open;
    for (auto& f : files_) open.push_back(f.get());
    return printDailyOverview(printer, settings, calendars, open, period, options);
  }
  std::string printed() const { return readFile(drive.host("OUT.PRN")); }
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const common::Question& q : script.questions()) out.push_back(q.text);
    return out;
  }
  // The literal is split after \x03 because the D of "Der" is a hex digit and would be read into
  // the escape.
  std::string toldFile() const {
    return std::string("\x03" "Der Ausdruck steht in der Datei\r\x03"_cp) + drive.host("OUT.PRN");
  }

  // Members are destroyed from the last to the first: files_ goes first, installed goes before the
  // script it refers to, and cwd before the drive it stands on.
  support::TempDrive drive;
  support::ScopedCurrentDirectory cwd{drive.hostRoot()};
  common::ScriptedPrompter script;
  common::ScopedPrompter installed{script};
  Printer printer;
  calendar::CalendarSet calendars;
  calendar::CalendarDefinition* main = nullptr;
  PrintSettings settings;
  OverviewPeriod period;
  OverviewOptions options{day(15, 1, 2024), {}};

 private:
  std::vector<std::unique_ptr<storage::AppointmentFile>> files_;
};

}  // namespace printing::testing_support
