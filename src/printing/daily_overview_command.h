// "~D~rucken" of the daily overview: the job over every loaded appointment file with
// the printer's settings, while the wait notice "Tagesübersicht wird gedruckt ..."
// stands; the period comes back into the settings in order, its bounds of 0 replaced
// by the current day.
#pragma once

#include "calendar/calendar_set.h"
#include "printing/daily_overview.h"
#include "printing/printer.h"

namespace printing {

inline constexpr int hcWaitPrintDailyOverview = 1709;

OverviewResult printDailyOverviewCommand(Printer& printer, const calendar::CalendarSet& calendars);

}  // namespace printing
