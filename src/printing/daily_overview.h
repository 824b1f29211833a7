// The daily overview ("Tagesübersicht") as a job without a screen: for every day of a
// period its head when one is due, its date lines, its appointments from the given
// appointment files with their times, texts and notes, and its closing lines, on pages
// planned so that a day that would not fit starts a new one.
//
//     printing::OverviewPeriod period{settings.overviewFrom, settings.overviewTo};
//     printing::OverviewResult r =
//         printing::printDailyOverview(printer, settings, calendars, files, period);
//     // period now holds the days printed, in order (0 became the current day)
//
// The program's command runs it over the loaded appointment files with the printer's
// settings (daily_overview_command.h); the shell can run it with the settings of a
// printer definition and a file port. Messages go through the prompter.
#pragma once

#include <functional>
#include <vector>

#include "appointments/appointment.h"
#include "calendar/calendar_set.h"
#include "calendar/day_number.h"
#include "printing/overview_page.h"
#include "printing/print_settings.h"
#include "printing/printer.h"
#include "storage/appointment_file.h"

namespace printing {

struct OverviewPeriod {
  calendar::DayNumber from = calendar::noDate;  // noDate: the main calendar's current day
  calendar::DayNumber to = calendar::noDate;
};

enum class OverviewResult {
  printed,          // the whole period went to the printer
  noCalendar,       // "Kein Kalender geladen!": nothing was sent
  outsideCalendar,  // "Hauptkalender nicht für eingestellte Periode gültig!": nothing was sent
  failed,           // a write, an appointment file or a note failed, or Esc: the job was stopped
  stopped,          // beforeDay said no: the job was stopped
};

struct OverviewOptions {
  // The day of the "%A..." placeholders; noDate: the system's date.
  calendar::DayNumber today = calendar::noDate;
  // Asked before each day is printed (for progress and stopping); false stops the job
  // there: nothing more is sent, and what was sent is taken back where the port can.
  std::function<bool(calendar::DayNumber day, const OverviewPeriod& period)> beforeDay;
};

// Prints the daily overview of the period (bounds of 0 become the main calendar's
// current day, reversed bounds are exchanged; `period` comes back so) with the
// daily-overview fields of `settings`, the date lines of `calendars` and the
// appointments of `files` (an appointment file opened for reading will do). The job
// is ended on the printer in every case; printed only when it went through whole.
OverviewResult printDailyOverview(Printer& printer, const PrintSettings& settings,
                                  const calendar::CalendarSet& calendars,
                                  const std::vector<storage::AppointmentFile*>& files, OverviewPeriod& period,
                                  const OverviewOptions& options = {});

// What list printing shares with the job: an appointment's text as it is printed (its
// placeholders filled, "%A..." meaning `today`), and its note printed on the page at
// the left indent with the placeholders of every word filled. The note is false only
// when its file cannot be read (the user gave up in the file-error dialog) or a write
// failed; an appointment without a note, or whose note file is missing, prints nothing.
std::string overviewText(const appointments::Appointment& a, const calendar::CalendarSet& calendars,
                         calendar::DayNumber today);
bool printOverviewNote(OverviewPage& page, const appointments::Appointment& a, const calendar::CalendarSet& calendars,
                       calendar::DayNumber today, calendar::DayNumber day);

}  // namespace printing
