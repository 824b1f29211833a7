// What the desktop file keeps of a calendar view window, and the window rebuilt
// from it: the calendar's file name and current date, and for a date-calculation
// window the last chosen date as well.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "calendar/calendar_set.h"
#include "textui/window.h"

namespace calendar_views {

enum class CalendarViewKind { calendar, information, dateCalculation };

struct CalendarViewRecord {
  CalendarViewKind kind = CalendarViewKind::calendar;
  std::string calendarFile;
  calendar::DayNumber currentDate = calendar::noDate;
  calendar::DayNumber lastChosen = calendar::noDate;  // date-calculation windows only
  textui::Rect bounds;
  int number = 0;
};

// The record of a calendar, information or date-calculation window; nothing for
// any other view.
std::optional<CalendarViewRecord> calendarViewRecord(const textui::View* window);

// The window of a record, its calendar loaded (or found) through the set and set
// to the stored date, the last chosen date restored for a date-calculation window.
// Nothing when the calendar cannot be loaded (the set has reported why).
std::unique_ptr<textui::Window> restoreCalendarView(const CalendarViewRecord& record, calendar::CalendarSet& calendars);

}  // namespace calendar_views
