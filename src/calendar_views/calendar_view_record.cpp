/*
 * Turns a calendar view window into a plain record and a record back into a window. Recording
 * finds the window's class by dynamic_cast and reads the dates from the calendar and the shared
 * last chosen date. Restoring goes from calendar to dates to window to place, because the window's
 * constructor may already show the dates.
 */
#include "calendar_views/calendar_view_record.h"

#include "calendar_views/calendar_events.h"
#include "calendar_views/calendar_window.h"
#include "calendar_views/date_calculation_window.h"
#include "textui/application.h"

namespace calendar_views {

std::optional<CalendarViewRecord> calendarViewRecord(const textui::View* view) {
  const calendar::CalendarDefinition* cal = nullptr;
  CalendarViewRecord r;
  if (auto* w = dynamic_cast<const CalendarWindow*>(view)) {
    r.kind = CalendarViewKind::calendar;
    cal = &w->calendar();
  } else if (auto* i = dynamic_cast<const CalendarInfoWindow*>(view)) {
    r.kind = CalendarViewKind::information;
    cal = &i->calendar();
  } else if (auto* d = dynamic_cast<const DateCalculationWindow*>(view)) {
    r.kind = CalendarViewKind::dateCalculation;
    cal = &d->calendar();
    r.lastChosen = lastChosenDate();
  } else {
    return std::nullopt;
  }
  // Safe as a static cast because one of the three window classes matched above; a null or foreign
  // view has already returned.
  const auto* window = static_cast<const textui::Window*>(view);
  r.calendarFile = cal->fileName();
  r.currentDate = cal->currentDate();
  r.bounds = window->getBounds();
  r.number = window->number;
  return r;
}

std::unique_ptr<textui::Window> restoreCalendarView(const CalendarViewRecord& record, calendar::CalendarSet& calendars) {
  calendar::CalendarDefinition* cal = calendars.loadCalendarFile(record.calendarFile);
  if (cal == nullptr) return nullptr;
  // A date the loaded calendar does not accept is dropped, and the calendar stays on its own
  // current date.
  if (cal->isValidDayNumber(record.currentDate)) cal->setCurrentDayNumber(record.currentDate);
  std::unique_ptr<textui::Window> w;
  switch (record.kind) {
    case CalendarViewKind::calendar:
      w = std::make_unique<CalendarWindow>(record.bounds.a, *cal);
      break;
    case CalendarViewKind::information:
      // The area only satisfies the constructor; setBounds below replaces the corner it yields.
      w = std::make_unique<CalendarInfoWindow>(textui::Rect(0, 0, 80, 23), *cal);
      break;
    case CalendarViewKind::dateCalculation:
      // Set before the window is made, since its constructor calculates from this date. The date
      // is shared, so other date-calculation windows use it too.
      setLastChosenDate(record.lastChosen);
      w = std::make_unique<DateCalculationWindow>(*cal);
      // Without this the window would be centred on insertion and lose its stored place.
      w->options = static_cast<std::uint16_t>(w->options & ~textui::ofCentered);
      break;
  }
  if (w == nullptr) return nullptr;
  // The stored place is taken over; the stored size only by the windows that can
  // be resized, and only when it lies between their least size and the desktop's.
  textui::Point size = w->size();
  if ((w->flags & textui::wfGrow) != 0) {
    textui::Point min, max;
    w->sizeLimits(min, max);
    textui::Application* app = textui::Application::current();
    if (app != nullptr && app->desktop() != nullptr) max = app->desktop()->size();
    textui::Point stored{record.bounds.width(), record.bounds.height()};
    // Both directions must fit or neither is used: a stored 100 by 10 on an 80 by 23 desktop fails
    // on the width, so an information window stays 46 by 8.
    if (stored.x >= min.x && stored.y >= min.y && stored.x <= max.x && stored.y <= max.y) size = stored;
  }
  w->setBounds(textui::Rect(record.bounds.a, record.bounds.a + size));
  w->number = record.number;
  return w;
}

}  // namespace calendar_views
