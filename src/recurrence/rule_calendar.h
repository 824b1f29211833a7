// The calendar a recurrence rule is computed in: the most recently loaded calendar of
// the rule's type letter; when none is loaded and the letter is 'G' or 'E', a
// temporary arithmetic-only calendar of that type, freed with this object; any other
// letter leaves the rule without a calendar.
#pragma once

#include <memory>

#include "calendar/calendar_definition.h"
#include "calendar/calendar_set.h"
#include "recurrence/recurrence_rule.h"

namespace recurrence {

class RuleCalendar {
 public:
  RuleCalendar() = default;
  explicit RuleCalendar(const calendar::CalendarDefinition* loaded) : calendar_(loaded) {}
  explicit RuleCalendar(std::unique_ptr<calendar::CalendarDefinition> temporary)
      : temporary_(std::move(temporary)), calendar_(temporary_.get()) {}

  const calendar::CalendarDefinition* get() const { return calendar_; }
  const calendar::CalendarDefinition& operator*() const { return *calendar_; }
  const calendar::CalendarDefinition* operator->() const { return calendar_; }
  explicit operator bool() const { return calendar_ != nullptr; }
  // True for the temporary calendar made because none of the letter was loaded.
  bool isTemporary() const { return temporary_ != nullptr; }

 private:
  std::unique_ptr<calendar::CalendarDefinition> temporary_;
  const calendar::CalendarDefinition* calendar_ = nullptr;
};

RuleCalendar calendarForRule(const RecurrenceRule& rule, const calendar::CalendarSet& calendars);

// nextOccurrence in the rule's calendar with the free days of the set's main
// calendar; 0 when the rule has no calendar.
calendar::DayNumber nextOccurrenceIn(calendar::DayNumber a, const RecurrenceRule& rule,
                                     const calendar::CalendarSet& calendars);

}  // namespace recurrence
