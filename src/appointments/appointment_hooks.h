// What the appointment logic takes from the layers around it. The application fills
// these in; empty ones have the behaviour noted beside them, so logic tests need no
// screen.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "appointments/appointment.h"
#include "calendar/calendar_set.h"
#include "calendar/day_number.h"

namespace appointments {

struct AppointmentHooks {
  // The loaded calendars: free days of the main calendar, rule calendars, date texts.
  // None: no day is free; dates are Gregorian; rules find only a temporary "G"/"E" one.
  calendar::CalendarSet* calendars = nullptr;
  // Was Esc pressed since the last poll? None: the running application's input is
  // polled without waiting (other events are put back); without an application never.
  std::function<bool()> escapePressed;
  // An appointment's text as shown, its placeholders filled. None: the text as stored.
  std::function<std::string(const Appointment&)> displayText;
  // "Planen bis wann?": the last day to plan, nothing when cancelled. None: cancelled.
  std::function<std::optional<calendar::DayNumber>()> askPlanUntil;
};

AppointmentHooks& appointmentHooks();

// Helpers over the hooks.
const calendar::CalendarDefinition* mainCalendar();
calendar::CalendarSet& calendarSet();  // the installed set, or an empty one
std::string shownText(const Appointment& a);
// The date as dates of appointments are shown: day, month and year joined by ".".
std::string appointmentDateText(calendar::DayNumber day);
// Shows and hides the one-line wait notice with the hint of a help context.
void showWaitHint(int helpContext);
void hideWaitHint();

}  // namespace appointments
