// Which reminders were given (or skipped as too old), kept in a small state file so
// that a watcher started again does not repeat them.
//
// The state file ($XDG_STATE_HOME/molvenda/remind.state), lines of ASCII text ending
// in "\n":
//   line          content
//   first         "molvenda-remind 1"
//   each further  "<key> <due> <outcome>": key 16 lower-case hex digits (the
//                 reminder's identity, reminder_plan.h), due the moment it was due
//                 (seconds since 1970, decimal, a leading "-" allowed), outcome "g"
//                 given or "s" skipped
// Entries due more than three days before the moment of writing are left out. The
// file is written whole under a temporary name in the same directory, flushed to
// disk and renamed over the old one, so that it is always whole.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "reminders/reminder_clock.h"

namespace reminders {

using ReminderKey = std::uint64_t;

enum class ReminderOutcome : std::uint8_t { given, skipped };

class ReminderState {
 public:
  bool contains(ReminderKey key) const { return entries_.contains(key); }
  void enter(ReminderKey key, Instant due, ReminderOutcome outcome) { entries_[key] = {due, outcome}; }
  // Adds what `other` holds (another watcher's entries).
  void merge(const ReminderState& other);
  // Forgets the entries due more than three days before `now`.
  void prune(Instant now);
  std::size_t size() const { return entries_.size(); }
  bool operator==(const ReminderState&) const = default;

  // The file's text, the entries in the order of their keys.
  std::string text() const;

  // Reads the text of a state file. False when it is damaged: a wrong first line
  // leaves the state empty; a damaged line further down is left out.
  bool read(std::string_view text);

 private:
  struct Entry {
    Instant due = 0;
    ReminderOutcome outcome = ReminderOutcome::given;
    bool operator==(const Entry&) const = default;
  };
  std::unordered_map<ReminderKey, Entry> entries_;
};

// The state file under the user's state directory; empty when there is none.
std::string stateFilePath();

enum class StateFileResult { read, absent, damaged, unreadable };
// Reads the file (a host path) into `state`, merging with what it holds.
StateFileResult loadStateFile(const std::string& path, ReminderState& state);
// Writes the state to the file as described above, making its directory when it is
// missing. False (errno set) when it could not be written.
bool saveStateFile(const std::string& path, const ReminderState& state);

}  // namespace reminders
