// --remind: the watcher over appointment files, each looked for like one named with
// "/h" and read as --today reads it (for reading: never a change to the file, never
// in the way of the program that holds it), after MV4.CFG and its calendars. Each
// reminder runs the command of --command with the placeholders of its arguments
// filled, or notify-send; without a desktop session (no DBUS_SESSION_BUS_ADDRESS) it
// is written to standard output with the terminal's bell.
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "appointments/today_list.h"
#include "batch/appointment_session.h"
#include "batch/batch_configuration.h"
#include "batch/batch_context.h"
#include "batch/batch_mode.h"
#include "calendar/gregorian_calendar.h"
#include "common/file_error.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "platform/dos_names.h"
#include "platform/process.h"
#include "reminders/reminder_clock.h"
#include "reminders/reminder_source.h"
#include "reminders/reminder_state.h"
#include "reminders/reminder_text.h"
#include "reminders/reminder_watcher.h"

namespace batch {

namespace {

// A command that runs longer is stopped.
constexpr int commandLimitMs = 10'000;

class ReminderGiver {
 public:
  ReminderGiver(BatchContext& context, std::vector<std::string> command)
      : context_(context), command_(std::move(command)) {}

  void operator()(const reminders::ReminderFacts& facts) {
    if (!command_.empty()) {
      std::vector<std::string> arguments;
      for (std::size_t i = 1; i < command_.size(); ++i) arguments.push_back(reminders::expandArgument(command_[i], facts));
      run(command_[0], arguments);
      return;
    }
    const std::string title = reminders::reminderTitle(facts);
    const std::string body = reminders::reminderBody(facts);
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (bus != nullptr && *bus != '\0' && !notifySendMissing_) {
      if (run("notify-send", {"--app-name=Molvenda", title, body})) return;
      notifySendMissing_ = true;  // from now on in the terminal
    }
    context_.output.write("\a");
    context_.output.line(title + ": " + body);
    context_.output.flush();
  }

 private:
  // False when the program could not be started (said once per program).
  bool run(const std::string& program, const std::vector<std::string>& arguments) {
    int exitCode = 0;
    bool timedOut = false;
    context_.output.flush();
    const platform::DosError e =
        platform::runProgramWithTimeLimit(program, arguments, commandLimitMs, exitCode, timedOut);
    if (e != platform::dosOk) {
      if (missing_.insert(program).second)
        context_.output.message(std::string("Programm ") + program + ": " + common::fileErrorText(e) + "!");
      return false;
    }
    missing_.erase(program);
    if (timedOut)
      context_.output.message(std::string("Programm ") + program + ": nach " +
                              std::to_string(commandLimitMs / 1000) + " Sekunden abgebrochen!");
    else if (exitCode != 0)
      context_.output.message(std::string("Programm ") + program + std::string(": Rückgabewert "_cp) +
                              std::to_string(exitCode) + "!");
    return true;
  }

  BatchContext& context_;
  std::vector<std::string> command_;
  std::set<std::string> missing_;
  bool notifySendMissing_ = false;
};

}  // namespace

int runRemindCommand(BatchContext& context, const BatchOptions& options) {
  const app::AppConfig config = readConfiguration(context, options);
  const calendar::DayNumber today = appointments::systemToday();
  AppointmentSession session(context, config, today);
  session.showDatesEvenWithoutCalendar();  // the placeholders need a calendar

  std::vector<std::string> names{options.file};
  names.insert(names.end(), options.moreFiles.begin(), options.moreFiles.end());
  std::vector<reminders::WatchedFile> files;
  for (const std::string& name : names) {
    std::string found = app::searchOptionFile(name, ".TQ7", context.places);
    reminders::WatchedFile f{found, {}};
    if (found.empty() || !platform::isExistingFile(found) || platform::hostPathOf(found, f.hostPath) != platform::dosOk) {
      reportMissingFile(context, name, ".TQ7");
      return batchFailed;
    }
    files.push_back(std::move(f));
  }

  const reminders::SystemClock clock;
  static const calendar::GregorianCalendar gregorian;
  const calendar::CalendarDefinition& freeDays = appointments::previewCalendar(gregorian);
  reminders::WatcherSettings settings;
  for (const reminders::WatchedFile& f : files) settings.files.push_back(f.hostPath);
  if (!options.leads.empty()) settings.plan.leads = options.leads;
  settings.plan.isFreeDay = [&freeDays](calendar::DayNumber d) { return freeDays.isFreeDayNumber(d); };
  settings.statePath = reminders::stateFilePath();
  if (settings.statePath.empty())
    context.output.message("Kein Verzeichnis für den Zustand (HOME fehlt): gegebene Erinnerungen werden nur bis zum Ende gemerkt."_cp);
  const calendar::CalendarSet& calendars = *appointments::appointmentHooks().calendars;
  settings.read = [&files, &clock, &calendars](const std::string& hostPath,
                                              std::vector<reminders::WatchedAppointment>& into) {
    for (const reminders::WatchedFile& f : files)
      if (f.hostPath == hostPath) return reminders::readWatchedFile(f, reminders::localDay(clock.now()), calendars, into);
    return false;
  };
  ReminderGiver giver(context, options.remindCommand);
  settings.give = [&giver](const reminders::ReminderFacts& facts) { giver(facts); };
  settings.report = [&context](const std::string& message) {
    context.output.message(message);
    context.output.flush();
  };

  reminders::ReminderWatcher watcher(clock, calendars, std::move(settings));
  if (options.once) {
    const reminders::TurnResult done = watcher.turn();
    if (done.unread > 0) return batchFailed;  // a file that could not be read is no answer
    return done.given > 0 ? batchListed : batchNothing;
  }
  return watcher.run() == 0 ? batchListed : batchFailed;
}

}  // namespace batch
