#include "app/calendar_commands.h"

#include "app/main_application.h"
#include "calendar/calendar_io.h"

namespace app {

void chooseCalendarCommand(MainApplication& application) { application.calendars.chooseCalendar(); }

void saveCalendarCommand(MainApplication& application) {
  if (calendar::CalendarDefinition* c = application.calendars.chooseCalendar())
    calendar::saveCalendar(*c, true);
}

void removeCalendarCommand(MainApplication& application) {
  calendar::CalendarDefinition* c = application.calendars.chooseCalendar();
  if (c == nullptr) return;
  application.closeWindowsOf(c);
  application.calendars.removeCalendar(c);
}

}  // namespace app
