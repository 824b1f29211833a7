// The appointments of a watched file, read as the shell's --list reads them: opened
// for reading (never a change to the file, never in the way of the program that
// holds it), with an index found at odds with the records built anew.
#pragma once

#include <string>
#include <vector>

#include "calendar/day_number.h"
#include "reminders/reminder_plan.h"

namespace reminders {

struct WatchedFile {
  std::string dosName;   // as found
  std::string hostPath;  // the name the watcher knows it by
};

// The appointments of the file from `from` on. False when the file is gone or could
// not be read whole (the reader said why).
bool readWatchedFile(const WatchedFile& file, calendar::DayNumber from, std::vector<WatchedAppointment>& into);

}  // namespace reminders
