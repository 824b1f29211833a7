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
  context.output.message("Einen Kalender lädt LadeKalender=<Kalenderdatei> in MV4.CFG oder in der Datei von --config."_cp);
  return false;
}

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
  const app::AppConfig config = readConfiguration(context, options);
  const calendar::DayNumber today = appointments::systemToday();
  AppointmentSession session(context, config, today);
  if (!calendarLoaded(context, today)) return batchFailed;
  BatchPrinter printer(context, options);
  if (!printer.prepare(config)) return batchFailed;
  // Without --from and --to, the period of the settings.
  const printing::PrintSettings& settings = printer.printer.settings;
  const std::optional<Period> period = periodOfOptions(context, options, today, {settings.overviewFrom, settings.overviewTo});
  if (!period) return batchFailed;
  std::unique_ptr<storage::AppointmentFile> reader;
  storage::AppointmentFile* file = openAppointmentFile(context, options, &reader);
  if (file == nullptr) return batchFailed;

  printing::OverviewPeriod days{period->from, period->to};
  printing::OverviewOptions overview;
  overview.today = today;
  const printing::OverviewResult r =
      printing::printDailyOverview(printer.printer, settings, context.calendars, {file}, days, overview);
  return printer.finish(r == printing::OverviewResult::printed);
}

int runPrintListCommand(BatchContext& context, const BatchOptions& options) {
  const app::AppConfig config = readConfiguration(context, options);
  const calendar::DayNumber today = appointments::systemToday();
  AppointmentSession session(context, config, today);
  if (!calendarLoaded(context, today)) return batchFailed;
  BatchPrinter printer(context, options);
  if (!printer.prepare(config)) return batchFailed;
  const std::optional<Period> period = periodOfOptions(context, options, today, {0, appointments::openEndDay});
  if (!period) return batchFailed;
  std::unique_ptr<storage::AppointmentFile> reader;
  storage::AppointmentFile* file = openAppointmentFile(context, options, &reader);
  if (file == nullptr) return batchFailed;

  appointments::AppointmentList list;
  if (!loadSearchList(list, *file, options, *period)) return batchFailed;
  if (list.empty()) {
    context.output.message("Keine Termine gefunden!"_cp);
    return batchNothing;
  }
  return printer.finish(
      printing::printAppointmentList(printer.printer, context.calendars, list, true, printer.printer.settings));
}

}  // namespace batch
