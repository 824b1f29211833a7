// The ten lines of the recurrence preview "Vorschau": the next occurrences from an
// appointment's date, each with its weekday and first holiday name.
#pragma once

#include <string>
#include <vector>

#include "calendar/calendar_definition.h"
#include "recurrence/recurrence_rule.h"

namespace recurrence {

inline constexpr int previewLineCount = 10;

// From `date`, ten times date := nextOccurrence(date); each line is the date text,
// then " (weekday)" when the calendar has weekday names, then " (holiday)" when a
// holiday of the calendar falls on it. A 0 gives "Fehler!" (and so do all after it).
std::vector<std::string> previewLines(calendar::DayNumber date, const RecurrenceRule& rule,
                                      const calendar::CalendarDefinition& ruleCalendar,
                                      const calendar::CalendarDefinition* mainCalendar);

}  // namespace recurrence
