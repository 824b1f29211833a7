// The watcher: reads the watched appointment files, gives each reminder when it is
// due and sleeps until the next one, a change of a file or a jump of the clock.
//
// It sleeps in one poll on an inotify descriptor for the files' directories (the
// program writes into its files while it holds them open, and replaces them by
// renaming new ones over them), a timer on the wall
// clock set to the next reminder's moment and cancelled by any jump of the clock (a
// suspend and resume, the clock or time zone set), and a signal descriptor for
// SIGTERM and SIGINT, on which it ends. Nothing wakes it at fixed steps; a backstop
// of at most an hour guards the timer.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "calendar/calendar_set.h"
#include "reminders/reminder_clock.h"
#include "reminders/reminder_plan.h"
#include "reminders/reminder_state.h"
#include "reminders/reminder_text.h"

namespace reminders {

struct WatcherSettings {
  std::vector<std::string> files;  // host paths of the watched files
  PlanSettings plan;
  std::string statePath;  // empty: the state lives only in memory
  // Reads one file's appointments; false when it could not be read (the reader
  // reported why), and its appointments read before stay in the plan.
  std::function<bool(const std::string& file, std::vector<WatchedAppointment>& into)> read;
  // Gives one reminder (runs the command).
  std::function<void(const ReminderFacts& facts)> give;
  // A message (CP437) for standard error.
  std::function<void(const std::string& message)> report;
};

struct TurnResult {
  int given = 0;
  int skipped = 0;
  int unread = 0;  // files this turn read again and could not read
};

class ReminderWatcher {
 public:
  ReminderWatcher(const Clock& clock, const calendar::CalendarSet& calendars, WatcherSettings settings);

  // One wake: the files read again when they changed (all of them the first time)
  // or a new day began, the due reminders given and the state saved.
  TurnResult turn();
  // The files are read again at the next turn.
  void filesChanged() { changed_ = true; }
  // The moment of the next reminder, or the next day's start when that comes first
  // (the files are read again then).
  std::optional<Instant> nextDue() const;

  // Turns until SIGTERM or SIGINT. 0 when it ended on one, 2 when it could not wait.
  // Its timer is on the system's wall clock: the clock given must be that one (a
  // faked one, as libfaketime fakes it, included: it fakes the timer and the poll's
  // limit with it).
  int run();

  const ReminderPlan& plan() const { return plan_; }
  const ReminderState& state() const { return state_; }

 private:
  int readFiles();  // the number of files that could not be read
  void loadState();
  void saveState();
  // A message said once until `key` is cleared (a failure that lasts).
  void reportOnce(const std::string& key, const std::string& message);
  void clearReport(const std::string& key) { reported_.erase(key); }

  const Clock& clock_;
  const calendar::CalendarSet& calendars_;
  WatcherSettings settings_;
  std::map<std::string, std::vector<WatchedAppointment>> read_;  // each file's last good reading
  ReminderPlan plan_;
  ReminderState state_;
  std::map<std::string, bool> reported_;
  bool changed_ = true;
  // The local day of the last reading: the files are read again on every new day, so
  // that the coming dates of recurring appointments reach ahead from it.
  calendar::DayNumber readOnDay_ = 0;
  bool rewrite_ = false;  // the state file was damaged
};

}  // namespace reminders
