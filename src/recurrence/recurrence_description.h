// The one-line German description of a recurrence rule, as the list window's detail
// line and the recurrence dialogs show it, e.g. "Jeden 2. Werktag (Wt. danach)  3 Mal G".
#pragma once

#include <string>

#include "calendar/calendar_definition.h"
#include "calendar/calendar_set.h"
#include "recurrence/recurrence_rule.h"

namespace recurrence {

// ruleCalendar gives the weekday names, holiday names and dates (none: numbers
// instead); gregorianCalendar the dates of "chr." holidays of rules made in another
// calendar system. At most 255 characters (CP437).
std::string describeRecurrence(const RecurrenceRule& rule, const calendar::CalendarDefinition* ruleCalendar,
                               const calendar::CalendarDefinition* gregorianCalendar);

// The same with the rule's calendar and the loaded Gregorian calendar taken from the set.
std::string describeRecurrence(const RecurrenceRule& rule, const calendar::CalendarSet& calendars);

}  // namespace recurrence
