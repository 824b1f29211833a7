// Printing an appointment list (the one a list window shows) in the form of the daily
// overview: the appointments in the order of the list, grouped by day; a head at the
// first appointment and at every change of month; the date lines of each day; each
// appointment with its time, its text as a justified and hyphenated paragraph and its
// note; the closing lines between the days (none after the last one). The list has
// no settings of its own: it prints with those of the daily overview, of which the
// period and "~W~ann:" play no part and the page feed acts only at page ends.
//
//     printing::printAppointmentList(printer, calendars, list, false, printer.settings);
#pragma once

#include "appointments/appointment_list.h"
#include "calendar/calendar_set.h"
#include "printing/print_progress.h"
#include "printing/print_settings.h"
#include "printing/printer.h"

namespace printing {

// Prints the appointments of the list, every one (all) or the marked ones, with the
// daily-overview fields of `settings`; dates are the main calendar's. Progress counts
// the appointments of the list gone through. True when the whole job went through;
// false after "Kein Kalender geladen!" (nothing is sent), a failed write, a note that
// could not be read, or a stop: what was sent is then taken back where the port can.
bool printAppointmentList(Printer& printer, const calendar::CalendarSet& calendars,
                          const appointments::AppointmentList& list, bool all, const PrintSettings& settings,
                          const PrintProgress& progress = {});

}  // namespace printing
