// The next date of a recurring appointment, and the move of a date off free days.
//
// `calendar` is the rule's calendar (its arithmetic, and the free days of a backward
// working-day count); `mainCalendar` is the main calendar of the loaded set, whose
// free days are used everywhere else. Without a main calendar no day is free.
#pragma once

#include "calendar/calendar_definition.h"
#include "calendar/day_number.h"
#include "recurrence/recurrence_rule.h"

namespace recurrence {

// While d is a free day of the main calendar and d + holidayShift is still a valid
// day number, d moves by holidayShift. holidayShift 0 or no main calendar: d as given.
calendar::DayNumber shiftOffFreeDay(calendar::DayNumber d, const RecurrenceRule& rule,
                                    const calendar::CalendarDefinition* mainCalendar);

// The next occurrence of the rule after day a, or 0 when there is none in the
// calendar's range (also for an invalid a, an unknown kind, or parameters that
// cannot describe a date). A result that is not 0 is a valid day number after a.
calendar::DayNumber nextOccurrence(calendar::DayNumber a, const RecurrenceRule& rule,
                                   const calendar::CalendarDefinition& calendar,
                                   const calendar::CalendarDefinition* mainCalendar);

}  // namespace recurrence
