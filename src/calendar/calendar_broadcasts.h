// The broadcasts about a calendar that its windows and its editors exchange through
// the desktop; each carries the calendar object as its information.
#pragma once

#include "calendar/calendar_definition.h"
#include "textui/commands.h"

namespace calendar {

inline constexpr textui::Command cmCalendarChanged = 1015;  // current date or contents changed
inline constexpr textui::Command cmCalendarQuery = 1016;    // which window shows this calendar?
inline constexpr textui::Command cmCalendarEdited = 1023;   // names or rules edited

// Sends a broadcast about a calendar to every view on the running application's
// desktop; does nothing without an application.
void announceCalendar(textui::Command command, CalendarDefinition* calendar);

// After an edit of names, rules or the weekend: every view of the calendar redraws,
// month sheets and holiday lists rebuild (cmCalendarChanged, then cmCalendarEdited).
void announceCalendarEdit(CalendarDefinition& calendar);

}  // namespace calendar
