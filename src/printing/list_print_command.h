// The commands "~M~arkierte" and "~A~lle" (Ctrl+P) of "T~e~rmine" in the print menu:
// the list of the list window in front is printed, its marked or all appointments.
#pragma once

#include "appointments/appointment_list.h"
#include "calendar/calendar_set.h"
#include "printing/printer.h"

namespace printing {

// The job under the wait notice "Termine werden gedruckt ..."; without a main
// calendar "Kein Kalender geladen!".
void printListCommand(Printer& printer, const calendar::CalendarSet& calendars,
                      const appointments::AppointmentList& list, bool all);

}  // namespace printing
