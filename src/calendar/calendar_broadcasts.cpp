/*
 * Sends calendar broadcasts to the current application's desktop; an edit goes out as two, in a
 * fixed order.
 */
#include "calendar/calendar_broadcasts.h"

#include "textui/application.h"

namespace calendar {

void announceCalendar(textui::Command command, CalendarDefinition* calendar) {
  textui::Application* app = textui::Application::current();
  // An application that has no desktop drops the broadcast too.
  if (app == nullptr || app->desktop() == nullptr) return;
  textui::message(app->desktop(), textui::evBroadcast, command, calendar);
}

void announceCalendarEdit(CalendarDefinition& calendar) {
  announceCalendar(cmCalendarChanged, &calendar);
  announceCalendar(cmCalendarEdited, &calendar);
}

}  // namespace calendar
