/*
 * Holds the day chosen last for the whole program, passes calendar broadcasts on, and sets a
 * current date whose day is fitted to its month.
 */
#include "calendar_views/calendar_events.h"

#include <algorithm>

namespace calendar_views {

namespace {
calendar::DayNumber lastChosen = calendar::noDate;
}  // namespace

calendar::DayNumber lastChosenDate() { return lastChosen; }
void setLastChosenDate(calendar::DayNumber date) { lastChosen = date; }

void announce(textui::Command command, calendar::CalendarDefinition* calendar) {
  calendar::announceCalendar(command, calendar);
}

void setClampedDate(calendar::CalendarDefinition& cal, int day, int month, int year) {
  int last = cal.daysInMonth(month, year);
  // Day 31 in a 30-day month becomes 30. std::max keeps the upper bound at 1 or more, because
  // std::clamp is undefined when it lies below the lower bound.
  cal.setCurrentDate(std::clamp(day, 1, std::max(last, 1)), month, year);
}

}  // namespace calendar_views
