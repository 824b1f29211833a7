// The calendar the shell commands show dates with when no calendar is loaded: the
// Gregorian calendar with the German names of the weekdays and months, Saturday and
// Sunday as weekend, no holidays. Their lines are read by people and scripts, so they
// carry dates ("dd.mm. yyyy") and names instead of day numbers.
#pragma once

#include <memory>

#include "calendar/calendar_definition.h"

namespace batch {

std::unique_ptr<calendar::CalendarDefinition> plainGermanCalendar();

}  // namespace batch
