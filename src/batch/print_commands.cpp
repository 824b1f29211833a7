// --print-year, --print-days and --print-list: the print jobs of the print menu run
// from the shell, on the calendar or appointment file named, with the settings and
// the driver of batch_printer.h. The year calendar needs only its calendar; the daily
// overview and the list take their dates from the calendars MV4.CFG (or --config)
// loads, as the program does.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "appointments/appointment_list.h"
#include "appointments/today_list.h"
#include "batch/appointment_session.h"
#include "batch/batch_configuration.h"
#include "batch/batch_context.h"
#include "batch/batch_mode.h"
#include "batch/batch_printer.h"
#include "platform/cp437.h"
#include "printing/daily_overview.h"
#include "printing/list_print_job.h"
#include "printing/year_calendar_job.h"

namespace batch {
namespace {

// The daily overview and the list print their dates in the main calendar.
bool calendarLoaded(BatchContext& context, calendar::DayNumber today) {
  if (calendar::CalendarDefinition* main = context.calendars.mainCalendar()) {
    main->setCurrentDayNumber(today);  // a bound of 0 in the settings is today
    return true;
  }
  context.output.message("Kein Kalender geladen!"_cp);
  context.output.message(
      "Einen Kalender lädt LadeKalender=<Kalenderdatei> in MV4.CFG oder in der Datei von --config."_cp);
  return false;
}

// What the daily overview and the list print from: the configuration with its
// calendars, the appointment logic pointing into the command, a main calendar, the
// printer, and the appointment file with the period of --from and --to.
class AppointmentPrintout {
 public:
  AppointmentPrintout(BatchContext& context, const BatchOptions& options)
      : context_(context), options_(options), config_(readConfiguration(context, options)),
        today_(appointments::systemToday()), session_(context, config_, today_), printer(context, options) {}

  // False after the message. Without --from and --to the period is the one of the
  // settings (the daily overview's) or every day.
  bool prepare(bool periodOfTheSettings) {
    if (!calendarLoaded(context_, today_) || !printer.prepare(config_)) return false;
    const printing::PrintSettings& settings = printer.printer.settings;
    const Period otherwise = periodOfTheSettings ? Period{settings.overviewFrom, settings.overviewTo}
                                                 : Period{0, appointments::openEndDay};
    reading = openForPeriod(context_, options_, today_, otherwise);
    return reading.file != nullptr;
  }
  calendar::DayNumber today() const { return today_; }

 private:
  BatchContext& context_;
  const BatchOptions& options_;
  const app::AppConfig config_;
  const calendar::DayNumber today_;
  AppointmentSession session_;

 public:
  BatchPrinter printer;
  PeriodReading reading;
};

}  // namespace

int runPrintYearCommand(BatchContext& context, const BatchOptions& options) {
  // The configuration only for its printer lines: the calendar is the one named.
  const app::AppConfig config = readConfiguration(context, options, WithCalendars::skip);
  const calendar::CalendarDefinition* cal = loadCalendar(context, options);
  if (cal == nullptr) return batchFailed;
  const std::optional<int> year = yearParameter(context, *cal, options.yearOrDate);
  if (!year) return batchFailed;
  BatchPrinter printer(context, options);
  if (!printer.prepare(config)) return batchFailed;
  return printer.finish(printing::printYearCalendar(printer.printer, *cal, *year, printer.printer.settings));
}

int runPrintDaysCommand(BatchContext& context, const BatchOptions& options) {
  AppointmentPrintout job(context, options);
  if (!job.prepare(true)) return batchFailed;
  printing::OverviewOptions overview;
  overview.today = job.today();
  // An index found at odds with the records is built anew and the job run once more;
  // the failed job has taken back what it printed.
  const bool printed = storage::readThroughSoundIndex(*job.reading.file, [&] {
    printing::OverviewPeriod days{job.reading.period.from, job.reading.period.to};
    return printing::printDailyOverview(job.printer.printer, job.printer.printer.settings, context.calendars,
                                        {job.reading.file.get()}, days, overview) == printing::OverviewResult::printed;
  });
  return job.printer.finish(printed);
}

int runPrintListCommand(BatchContext& context, const BatchOptions& options) {
  AppointmentPrintout job(context, options);
  if (!job.prepare(false)) return batchFailed;
  appointments::AppointmentList list;
  if (!loadSearchList(list, *job.reading.file, options, job.reading.period)) return batchFailed;
  if (list.empty()) {
    context.output.message("Keine Termine gefunden!"_cp);
    return batchNothing;
  }
  return job.printer.finish(
      printing::printAppointmentList(job.printer.printer, context.calendars, list, true, job.printer.printer.settings));
}

}  // namespace batch
