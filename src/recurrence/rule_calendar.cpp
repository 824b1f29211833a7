/*
 * Finds the calendar for a rule by its type letter and computes the rule's next date in it.
 */
#include "recurrence/rule_calendar.h"

#include "recurrence/next_occurrence.h"

namespace recurrence {

RuleCalendar calendarForRule(const RecurrenceRule& rule, const calendar::CalendarSet& calendars) {
  // Only borrowed: the result must not outlive the calendar in the set.
  if (const auto* loaded = calendars.calendarByType(rule.calendarLetter)) return RuleCalendar(loaded);
  if (rule.calendarLetter == 'G' || rule.calendarLetter == 'E')
    return RuleCalendar(calendar::CalendarSet::createEmptyCalendar(rule.calendarLetter));
  return RuleCalendar();
}

calendar::DayNumber nextOccurrenceIn(calendar::DayNumber a, const RecurrenceRule& rule,
                                     const calendar::CalendarSet& calendars) {
  // Held in a local because it may own the temporary calendar.
  RuleCalendar cal = calendarForRule(rule, calendars);
  if (!cal) return calendar::noDate;
  return nextOccurrence(a, rule, *cal, calendars.mainCalendar());
}

}  // namespace recurrence
