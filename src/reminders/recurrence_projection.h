// The coming dates of a recurring appointment that the program has not carried on
// yet. The program moves a recurring appointment on to its next date only when it
// runs (the automatic transfer); the watcher must not wait for that, so it reminds
// the next dates of every series that is not used up as if they were stored: same
// time, text and settings, each date as the rule gives it (free days of the main
// calendar moved off as the rule says). When the program later stores such a date at
// the same time, it is the same reminder and is not given again; where the time grid
// moves it, the moved one is reminded too.
#pragma once

#include <vector>

#include "calendar/calendar_set.h"
#include "calendar/day_number.h"
#include "storage/appointment_record.h"

namespace reminders {

// True when the record recurs and its series is not used up.
bool recursFurther(const storage::AppointmentRecord& record);

// The dates after the record's own, from yesterday (a reminder given late) up to as
// far ahead as a reminder of it can be due: two days, plus its preview days (working
// days counted generously). At most as many as the rule has left. Each copy carries
// no rule of its own.
std::vector<storage::AppointmentRecord> projectedOccurrences(const storage::AppointmentRecord& record,
                                                             calendar::DayNumber today,
                                                             const calendar::CalendarSet& calendars);

}  // namespace reminders
