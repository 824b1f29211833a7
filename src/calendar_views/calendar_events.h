// The commands and broadcasts that calendar views exchange with the desktop, the
// program-wide last chosen date, and the help contexts of the calendar windows.
#pragma once

#include "calendar/calendar_broadcasts.h"
#include "calendar/calendar_definition.h"
#include "textui/commands.h"

namespace calendar_views {

// Broadcasts; each carries the calendar object as its information.
using calendar::cmCalendarChanged;  // current date or contents changed
using calendar::cmCalendarQuery;    // which window shows this calendar?
using calendar::cmCalendarEdited;   // names or rules edited
inline constexpr textui::Command cmCalendarDateChosen = 1025;  // a day was chosen
inline constexpr textui::Command cmTakeOverDate = 1026;        // "~D~atum übernehmen" pressed
// Asks the window in the information to close (its holiday list ran out of memory).
inline constexpr textui::Command cmCloseCalendarWindow = 10101;
// The menu command "Neues ~D~atum", handled by the focused calendar window.
inline constexpr textui::Command cmCalendarNewDate = 108;

inline constexpr textui::HelpContext hcCalendarWindow = 1181;
inline constexpr textui::HelpContext hcCalendarInfoWindow = 1183;
inline constexpr textui::HelpContext hcDateCalculationWindow = 1184;
inline constexpr textui::HelpContext hcPickerOk = 1315;
inline constexpr textui::HelpContext hcPickerBack = 1316;
inline constexpr textui::HelpContext hcDatePicker = 1317;
inline constexpr textui::HelpContext hcPeriodStart = 1320;
inline constexpr textui::HelpContext hcPeriodEnd = 1321;

// The day chosen last in any calendar window (0 until one is chosen).
calendar::DayNumber lastChosenDate();
void setLastChosenDate(calendar::DayNumber date);

// Sends a broadcast about a calendar to every view on the desktop (the running
// application's); does nothing without an application.
void announce(textui::Command command, calendar::CalendarDefinition* calendar);

// The calendar a calendar broadcast carries.
inline calendar::CalendarDefinition* calendarOf(void* info) {
  return static_cast<calendar::CalendarDefinition*>(info);
}

// The current date's day, month and year, with the day reduced to the length of
// the month (after a month or year step).
void setClampedDate(calendar::CalendarDefinition& cal, int day, int month, int year);

}  // namespace calendar_views
