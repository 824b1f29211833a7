/*
 * Keeps one program-wide pointer to a calendar set, null until set and never owned here.
 */
#include "calendar/desktop_calendars.h"

namespace calendar {

namespace {
CalendarSet*& current() {
  static CalendarSet* set = nullptr;
  return set;
}
}  // namespace

void setDesktopCalendars(CalendarSet* calendars) { current() = calendars; }
CalendarSet* desktopCalendars() { return current(); }

}  // namespace calendar
