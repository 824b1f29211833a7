/*
 * Prints the list with the printer's own settings while the notice object lives, and does not pass
 * the job's result on.
 */
#include "printing/list_print_command.h"

#include "printing/list_print_job.h"
#include "printing/print_wait_notice.h"

namespace printing {

void printListCommand(Printer& printer, const calendar::CalendarSet& calendars,
                      const appointments::AppointmentList& list, bool all) {
  PrintWaitNotice notice(hcWaitPrintAppointments);
  printAppointmentList(printer, calendars, list, all, printer.settings);
}

}  // namespace printing
