#include "app/subsystem_wiring.h"

#include <string_view>

#include "app/hint_status_line.h"
#include "appointments/appointment_hooks.h"
#include "calendar_views/calendar_window.h"
#include "calendar_views/date_calculation_window.h"
#include "platform/dos_file.h"
#include "storage/appointment_file.h"

namespace app {

namespace {

// Calendar windows and calendar information windows.
void wireCalendarViews(MainApplication& application, StartupHooks& startup) {
  calendar_views::WindowOpener open = [&application](std::unique_ptr<textui::Window> window) {
    return application.openWindow(std::move(window));
  };
  auto previousKind = application.hooks.windowKind;
  application.hooks.windowKind = [previousKind](textui::View* view) {
    if (calendar_views::isCalendarWindow(view)) return FocusedWindowKind::calendar;
    if (calendar_views::isCalendarInfoWindow(view)) return FocusedWindowKind::calendarInfo;
    if (calendar_views::isDateCalculationWindow(view)) return FocusedWindowKind::dateCalculation;
    return previousKind ? previousKind(view) : FocusedWindowKind::other;
  };
  application.commandHandlers[cmShowCalendar] = [&application, open] {
    if (calendar::CalendarDefinition* c = application.calendars.chooseCalendar())
      calendar_views::openCalendarWindow(*c, {1, 1}, open);
  };
  application.commandHandlers[cmCalendarInfo] = [&application, open] {
    if (calendar::CalendarDefinition* c = application.calendars.chooseCalendar())
      calendar_views::openCalendarInfoWindow(*c, open);
  };
  application.commandHandlers[cmCalendarCalculations] = [&application, open] {
    if (calendar::CalendarDefinition* c = application.calendars.chooseCalendar())
      calendar_views::openDateCalculationWindow(*c, open);
  };
  startup.showCalendar = [&application, open](std::string_view name) {
    if (calendar::CalendarDefinition* c = application.calendars.loadCalendarFile(name))
      calendar_views::openCalendarWindow(*c, {1, 1}, open);
  };
}

// The appointment and storage logic: the calendar set and the hint texts.
void wireAppointments(MainApplication& application) {
  appointments::appointmentHooks().calendars = &application.calendars;
  storage::storageHooks().hintText = [&application](int context) {
    HintStatusLine* line = application.hintStatusLine();
    return line != nullptr ? line->hint(static_cast<textui::HelpContext>(context)) : std::string();
  };
  application.atDestruction.push_back([] {
    appointments::appointmentHooks().calendars = nullptr;
    storage::storageHooks().hintText = {};
  });
}

}  // namespace

void wireSubsystems(MainApplication& application, StartupHooks& startup) {
  wireCalendarViews(application, startup);
  wireAppointments(application);
  startup.isMonochrome = [&application] {
    return application.screenKind() == textui::ScreenKind::monochrome;
  };
  startup.switchToManyLines = [&application] {
    textui::Point size = application.backend().size();
    application.backend().requestScreenSize({size.x, 50});
  };
  startup.loadCalendar = [&application](std::string_view name) {
    application.calendars.loadCalendarFile(name);  // finds one of that name first
  };
  startup.loadDesktop = [&application] {
    textui::Event e;
    e.what = textui::evCommand;
    e.message.command = cmLoadDesktop;
    application.handleEvent(e);
  };
  // Until the appointment displays are wired in, an existing today file cannot be read:
  // the program then starts normally instead of claiming that nothing is due.
  startup.openToday = [](std::string_view, int) { return true; };
}

}  // namespace app
