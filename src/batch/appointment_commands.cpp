// --today and --list: an appointment file, looked for like one named with "/h",
// after MV4.CFG (and the --config file) and their calendars, exactly as the program
// starts; the lists are built and shown by the list windows' own functions.
#include <memory>
#include <string>
#include <vector>

#include "batch/batch_context.h"
#include "batch/batch_mode.h"
#include "batch/plain_calendar.h"
#include "app/platform_hooks.h"
#include "app/startup.h"
#include "appointments/appointment_hooks.h"
#include "appointments/appointment_list.h"
#include "appointments/appointment_list_view.h"
#include "appointments/appointment_store.h"
#include "appointments/expand_recurrence.h"
#include "appointments/loaded_files.h"
#include "appointments/today_list.h"
#include "calendar_views/placeholders.h"
#include "common/search_pattern.h"
#include "notes/note_file.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"

namespace batch {

namespace {

// The hooks of the appointment logic point into the context while a command runs.
class AppointmentSession {
 public:
  AppointmentSession(BatchContext& context, const app::AppConfig& config, calendar::DayNumber today)
      : shown_(&context.calendars) {
    appointments::AppointmentHooks& hooks = appointments::appointmentHooks();
    saved_ = hooks;
    savedToday_ = appointments::todaySettings();
    hooks.calendars = &context.calendars;
    hooks.displayText = [this, today](const appointments::Appointment& a) {
      return calendar_views::expandPlaceholders(a.record.text, a.record, *shown_, today,
                                                calendar_views::TextOrigin::ownText);
    };
    appointments::todaySettings().autoTransfer = [v = config.autoTransfer] { return v; };
    appointments::todaySettings().askForPastAppointments = [v = config.askForPastAppointments] { return v; };
  }
  AppointmentSession(const AppointmentSession&) = delete;
  AppointmentSession& operator=(const AppointmentSession&) = delete;
  ~AppointmentSession() {
    appointments::loadedFiles().disposeAll();
    appointments::appointmentHooks() = saved_;
    appointments::todaySettings() = savedToday_;
  }

  // Before the lines are written: without a loaded calendar they show Gregorian
  // dates and the German names in their placeholders. What is due or found was
  // decided before, without it (no day is free then).
  void showDatesEvenWithoutCalendar() {
    if (!shown_->empty()) return;
    plain_.addCalendar(plainGermanCalendar());
    shown_ = &plain_;
    appointments::appointmentHooks().calendars = &plain_;
  }

 private:
  appointments::AppointmentHooks saved_;
  appointments::TodaySettings savedToday_;
  calendar::CalendarSet* shown_;
  calendar::CalendarSet plain_;
};

// MV4.CFG in the current directory, then the --config file like "/c" (and --preview
// like "/x" before it), then the calendars they name, as the start-up does it.
app::AppConfig readConfiguration(BatchContext& context, const BatchOptions& options) {
  app::StartupHooks hooks;
  hooks.showError = [&context](std::string_view text) { context.output.message(text); };
  addPlatformHooks(hooks, context.places);
  hooks.loadCalendar = [&context](std::string_view name) { context.calendars.loadCalendarFile(name); };
  hooks.showCalendar = hooks.loadCalendar;
  std::vector<std::string> parameters;
  if (options.previewDays) parameters.push_back("/x" + std::to_string(*options.previewDays));
  if (!options.configFile.empty()) parameters.push_back("/c" + options.configFile);
  app::AppConfig config;
  app::runStartup(config, parameters, hooks);
  return config;
}

// A command that will not write opens the file for reading (no copies, nothing
// written, a shared lock; `reader` holds it); one that writes loads it as the windows do.
storage::AppointmentFile* openFile(BatchContext& context, const BatchOptions& options,
                                   std::unique_ptr<storage::AppointmentFile>* reader) {
  std::string found = app::searchOptionFile(options.file, ".TQ7", context.places);
  // A name with a directory part comes back as it is, found or not (any other was
  // found); a missing file is never created here.
  if (found.empty() || (app::hasDirectoryPart(options.file) && !platform::isExistingFile(found))) {
    reportMissingFile(context, options.file, ".TQ7");
    return nullptr;
  }
  if (reader == nullptr) return appointments::loadedFiles().findOrOpenFile(found);
  *reader = std::make_unique<storage::AppointmentFile>();
  if (!storage::openAppointmentFileForReading(**reader, found, true)) return nullptr;
  return reader->get();
}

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

}  // namespace

int runTodayCommand(BatchContext& context, const BatchOptions& options) {
  const app::AppConfig config = readConfiguration(context, options);
  const calendar::DayNumber today = appointments::systemToday();
  AppointmentSession session(context, config, today);
  // Only the automatic transfer writes.
  std::unique_ptr<storage::AppointmentFile> reader;
  storage::AppointmentFile* file = openFile(context, options, config.autoTransfer ? nullptr : &reader);
  if (file == nullptr) return batchFailed;
  appointments::AppointmentList list;
  list.file = file;
  const bool whole = storage::readThroughSoundIndex(*file, [&] {
    list.clear();
    return appointments::loadTodayList(list, config.previewDays, config.autoTransfer, !options.past, options.past);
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

  // Dates as the date dialogs read them, in the main calendar.
  std::unique_ptr<calendar::CalendarDefinition> scratch = plainGermanCalendar();
  calendar::CalendarDefinition* dates = context.calendars.mainCalendar();
  if (dates == nullptr) dates = scratch.get();
  calendar::DayNumber from = 0, to = appointments::openEndDay;
  for (auto [text, day] : {std::pair{&options.from, &from}, std::pair{&options.to, &to}}) {
    if (text->empty()) continue;
    dates->setCurrentDayNumber(today);
    if (!dates->parseDate(*text)) return batchFailed;  // "Ungültiges Datum!" was shown
    *day = dates->currentDate();
  }

  std::unique_ptr<storage::AppointmentFile> reader;
  storage::AppointmentFile* file = openFile(context, options, &reader);
  if (file == nullptr) return batchFailed;
  appointments::AppointmentList list;
  list.file = file;
  list.fromDay = from;
  list.toDay = to;
  if (options.text) {
    list.ignoreCase = !options.caseSensitive;
    list.textPattern = common::compilePattern(*options.text, list.ignoreCase);
  }
  const bool whole = storage::readThroughSoundIndex(*file, [&] {
    list.clear();
    return appointments::loadPeriod(list, from, to, list.textPattern, list.ignoreCase);
  });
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
