// The appointments of a watched file, read as the shell's --list reads them: opened
// for reading (never a change to the file, never in the way of the program that
// holds it), with an index found at odds with the records built anew. Recurring
// appointments also give their coming dates (recurrence_projection.h), those of
// series that began long ago included.
#pragma once

#include <string>
#include <vector>

#include "calendar/calendar_set.h"
#include "calendar/day_number.h"
#include "reminders/reminder_plan.h"

namespace reminders {

struct WatchedFile {
  std::string dosName;   // as found
  std::string hostPath;  // the name the watcher knows it by
};

// How many days back the appointments are read: older reminders are only counted.
inline constexpr int daysReadBack = 3;

// The appointments of the file from `today` - daysReadBack on, and the coming dates
// of its recurring ones. False when the file is gone or could not be read whole (the
// reader said why).
bool readWatchedFile(const WatchedFile& file, calendar::DayNumber today, const calendar::CalendarSet& calendars,
                     std::vector<WatchedAppointment>& into);

}  // namespace reminders
