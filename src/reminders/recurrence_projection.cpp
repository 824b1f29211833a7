#include "reminders/recurrence_projection.h"

#include <algorithm>

#include "recurrence/recurrence_rule.h"
#include "recurrence/rule_calendar.h"

namespace reminders {

namespace {

using recurrence::RecurrenceRule;

RecurrenceRule ruleOf(const storage::AppointmentRecord& record) { return RecurrenceRule::decode(record.recurrence); }

// How many days ahead of its date a reminder of the appointment can be due.
calendar::DayNumber reachAhead(const storage::AppointmentRecord& record) {
  const int preview = std::clamp<int>(record.previewDays, 0, 999);
  // A working day is at most a week of free days away from the next one.
  return 2 + (record.previewInWorkingDays != 0 ? 2 * preview + 7 : preview);
}

// A series walked from a date long past (one the program never transferred) ends
// here at the latest; a daily rule over 300 years stays below it.
constexpr int maxSteps = 110'000;

}  // namespace

bool recursFurther(const storage::AppointmentRecord& record) {
  const RecurrenceRule rule = ruleOf(record);
  return rule.hasRecurrence() && rule.count != 0;
}

std::vector<storage::AppointmentRecord> projectedOccurrences(const storage::AppointmentRecord& record,
                                                             calendar::DayNumber today,
                                                             const calendar::CalendarSet& calendars) {
  std::vector<storage::AppointmentRecord> copies;
  const RecurrenceRule rule = ruleOf(record);
  if (!rule.hasRecurrence() || rule.count == 0) return copies;
  const calendar::DayNumber last = today + reachAhead(record);
  int left = rule.count;  // negative: without end
  calendar::DayNumber d = record.key.day;
  for (int step = 0; step < maxSteps && left != 0; ++step) {
    const calendar::DayNumber next = recurrence::nextOccurrenceIn(d, rule, calendars);
    if (next <= d || next > last) break;  // none, or beyond what can be due
    d = next;
    if (left > 0) --left;
    if (d < today - 1) continue;  // long past: nothing of it is given any more
    storage::AppointmentRecord copy = record;
    copy.key.day = d;
    copy.recurrence = {};
    copies.push_back(copy);
  }
  return copies;
}

}  // namespace reminders
