// Expanding a recurring appointment into dated copies: planning up to a chosen day,
// and moving past recurring appointments on to their next dates (transfer). Every
// copy goes through the time grid as a batch insertion.
#pragma once

#include <vector>

#include "appointments/appointment.h"
#include "calendar/day_number.h"
#include "storage/appointment_file.h"

namespace appointments {

inline constexpr int hcWaitRecurrence = 1706;

// The appointment stays at its date without recurrence; a copy is made for every
// occurrence up to `until` (transfer: up to the first one on or after `until`); the
// copy made last carries the rest of the count. Copies skipped in the grid dialogs do
// not use up the count. Esc (appointmentHooks().escapePressed) ends it after the copy
// being made. Result: 0, 253 or 255 as the insertion gave them, 254 when the last
// copy was skipped; 255 (after "Gewählter Kalender ungültig!") when the rule has no
// calendar or no next date, and nothing is changed then.
int expandRecurrence(const Appointment& a, calendar::DayNumber until, bool transfer);

// "AutomatischUebertragen": every recurring appointment before `today` that is not
// used up is expanded up to today, in index order from the latest back; stops at the
// first result other than 0 or 254.
void transferPastRecurrences(storage::AppointmentFile& file, calendar::DayNumber today);

// Planning of one appointment: checks that it recurs and is not used up, asks
// "Planen bis wann?" (appointmentHooks().askPlanUntil) and expands it. Returns the
// expansion's result, or -1 when nothing was done.
int planAppointment(const Appointment& a);

// Planning of several appointments (all of a list, the marked ones, a whole file):
// those that recur and are not used up are taken, "Planen bis wann?" is asked once,
// and each is expanded in turn while the results are 0 or 254. Returns the last
// result, or -1 when nothing was planned.
int planAppointments(const std::vector<Appointment>& candidates);

}  // namespace appointments
