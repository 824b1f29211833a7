// --export FILE TARGET: the appointments of FILE into TARGET, whose kind is the
// --format or else its extension (.TQ7 a copy of the file with its index and notes,
// .DBF, .TXT or .CSV, .ICS), from --from to --to when given (not for a copy). An existing
// TARGET is replaced, whole, once the new one is written. Exit code 0 when
// appointments were exported, 1 when there were none, 2 for a fault. A file for
// other programs gets the name as typed; a copy (.TQ7 and its .TDX) the program's
// own upper-case names.
#include <memory>
#include <string>
#include <string_view>

#include "app/option_file_search.h"
#include "batch/batch_context.h"
#include "batch/batch_mode.h"
#include "batch/exchange_session.h"
#include "common/file_services.h"
#include "exchange/export_appointments.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "platform/dos_names.h"
#include "storage/appointment_file.h"

namespace batch {

namespace {

// The absolute name of `name` with its letters as typed ("aus.txt" stays lower case,
// where common::absolutePath gives "C:\\...\\AUS.TXT").
std::string absoluteAsTyped(std::string_view name) {
  std::string dos(name);
  for (char& c : dos)
    if (c == '/') c = '\\';
  if (!dos.empty() && dos[0] == '\\') dos = std::string(1, platform::currentDrive()) + ":" + dos;
  std::string absolute;
  if (platform::makeAbsolute(dos, absolute) != platform::dosOk) return common::absolutePath(name);
  return absolute;
}

}  // namespace

int runExportCommand(BatchContext& context, const BatchOptions& options) {
  ExchangeSession session(context, options);
  std::optional<calendar::DayNumber> from = session.date(options.from, 0);
  std::optional<calendar::DayNumber> to = session.date(options.to, appointments::openEndDay);
  if (!from || !to) return batchFailed;
  if (*to < *from) std::swap(*from, *to);

  std::optional<exchange::ExportKind> kind;
  if (options.format == "tq7") kind = exchange::ExportKind::appointmentFile;
  if (options.format == "dbf") kind = exchange::ExportKind::dbase;
  if (options.format == "txt") kind = exchange::ExportKind::commaSeparated;
  if (options.format == "ics") kind = exchange::ExportKind::icalendar;
  if (!kind) kind = exchange::exportKindOfName(options.otherFile);
  // A script asking for a .csv means the comma-separated text, as spreadsheets call it
  // (the program's own extension for it is .TXT).
  if (!kind && common::extensionOf(options.otherFile) == ".CSV") kind = exchange::ExportKind::commaSeparated;
  if (!kind) {
    context.output.message("Dateiformat unbekannt: --format tq7, txt, dbf oder ics angeben!");
    return batchFailed;
  }
  if (*kind == exchange::ExportKind::appointmentFile && (!options.from.empty() || !options.to.empty())) {
    context.output.message("Eine Termindatei wird nur ganz exportiert (ohne --from und --to)!");
    return batchFailed;
  }

  std::string found = app::searchOptionFile(options.file, ".TQ7", context.places);
  if (found.empty() || !platform::isExistingFile(found)) {
    reportMissingFile(context, options.file, ".TQ7");
    return batchFailed;
  }
  const std::string target = *kind == exchange::ExportKind::appointmentFile ? common::absolutePath(options.otherFile)
                                                                             : absoluteAsTyped(options.otherFile);
  storage::AppointmentFile source;
  if (!storage::openAppointmentFileForReading(source, found, true)) return batchFailed;
  if (common::absolutePath(target) == source.dataName ||
      (*kind == exchange::ExportKind::appointmentFile && common::withExtension(target, ".TDX") == source.indexName)) {
    context.output.message("Datei " + target + " ist die Quelle!");
    return batchFailed;
  }
  exchange::ExportResult result = exchange::exportFile(source, target, *kind, *from, *to);
  storage::closeFiles(source);
  if (result.empty) {
    context.output.message("Datei ist leer!");
    return batchNothing;
  }
  if (result.failed) return batchFailed;
  printInformation(context, std::to_string(result.written) + " Termine exportiert!");
  return result.written > 0 ? batchListed : batchNothing;
}

}  // namespace batch
