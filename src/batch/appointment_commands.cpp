// --today and --list: an appointment file, looked for like one named with "/h",
// after MV4.CFG (and the --config file) and their calendars, exactly as the program
// starts; the lists are built and shown by the list windows' own functions.
#include <memory>
#include <string>
#include <vector>

#include "batch/appointment_session.h"
#include "batch/batch_configuration.h"
#include "batch/batch_context.h"
#include "batch/batch_mode.h"
#include "appointments/appointment_list.h"
#include "appointments/appointment_list_view.h"
#include "appointments/today_list.h"
#include "app/option_file_search.h"
#include "common/file_services.h"
#include "notes/note_file.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"

namespace batch {

namespace {

// The list window's lines; an unmarked line has a blank in the mark column. With
// `withNotes` each appointment's note follows its line, indented; false when a note
// could not be read (it was reported).
bool printList(BatchContext& context, const appointments::AppointmentList& list, bool withNotes = false) {
  constexpr std::string_view noteIndent = "        ";
  const int reportedBefore = context.prompter.reported();
  for (std::size_t i = 0; i < list.size(); ++i) {
    appointments::Appointment a = list.at(i);
    a.marked = false;
    context.output.line(appointments::appointmentLine(a, 0, 1024));
    if (!withNotes || list.file == nullptr) continue;
    for (const std::string& line : notes::noteLines(notes::noteTextOf(list.file->dataName, a.record.noteNumber)))
      context.output.line(std::string(noteIndent) + line);
  }
  return context.prompter.reported() == reportedBefore;
}

// Carrying series on writes the data file, its index and copies made beside them at
// opening. A file the user may not write (an installed demo, a colleague's file on a
// share) is listed as it stands instead of failing with "Dateizugriff verweigert!".
// A file not found is left to the opening, which says so.
bool mayCarryOn(BatchContext& context, const BatchOptions& options) {
  const std::string found = app::searchOptionFile(options.file, ".TQ7", context.places);
  if (found.empty() || !platform::isExistingFile(found)) return true;
  const std::string index = common::withExtension(found, ".TDX");
  const std::string directory = found.substr(0, found.rfind('\\') + 1);
  return platform::isWritable(found) && (!platform::isExistingFile(index) || platform::isWritable(index)) &&
         (directory.empty() || platform::isWritable(directory));
}

}  // namespace

int runTodayCommand(BatchContext& context, const BatchOptions& options) {
  const app::AppConfig config = readConfiguration(context, options);
  const calendar::DayNumber today = appointments::systemToday();
  AppointmentSession session(context, config, today);
  // Only the automatic transfer writes.
  bool transfer = config.autoTransfer;
  if (transfer && !mayCarryOn(context, options)) {
    transfer = false;
    context.output.message("Datei schreibgeschützt: Wiederholungen werden nicht übertragen."_cp);
  }
  std::unique_ptr<storage::AppointmentFile> reader;
  storage::AppointmentFile* file = openAppointmentFile(context, options, transfer ? nullptr : &reader);
  if (file == nullptr) return batchFailed;
  appointments::AppointmentList list;
  list.file = file;
  const bool whole = storage::readThroughSoundIndex(*file, [&] {
    list.clear();
    return appointments::loadTodayList(list, config.previewDays, transfer, !options.past, options.past);
  });
  session.showDatesEvenWithoutCalendar();
  printList(context, list);
  if (!whole) return batchFailed;  // a list that could not be read whole is no answer
  return list.empty() ? batchNothing : batchListed;
}

int runListCommand(BatchContext& context, const BatchOptions& options) {
  const app::AppConfig config = readConfiguration(context, options);
  const calendar::DayNumber today = appointments::systemToday();
  AppointmentSession session(context, config, today);

  const PeriodReading reading = openForPeriod(context, options, today, {0, appointments::openEndDay});
  if (reading.file == nullptr) return batchFailed;
  appointments::AppointmentList list;
  const bool whole = loadSearchList(list, *reading.file, options, reading.period);
  session.showDatesEvenWithoutCalendar();
  const bool notesRead = printList(context, list, options.notes);
  if (!whole || !notesRead) return batchFailed;
  if (list.empty()) {
    context.output.message("Keine Termine gefunden!"_cp);
    return batchNothing;
  }
  return batchListed;
}

}  // namespace batch
