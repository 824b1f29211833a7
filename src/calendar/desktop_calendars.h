// The calendar set into which the windows read back from the desktop file load their
// calendars (by file name, so that a calendar already loaded is found again): the
// application's, for the time of its run. None: such windows cannot be rebuilt.
#pragma once

namespace calendar {

class CalendarSet;

void setDesktopCalendars(CalendarSet* calendars);
CalendarSet* desktopCalendars();

}  // namespace calendar
