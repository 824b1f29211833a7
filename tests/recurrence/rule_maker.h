// Recurrence rules as the tests and benchmarks write them: made in the "G" calendar,
// without end, from the kind and its parameters.
#pragma once

#include <cstdint>

#include "recurrence/recurrence_rule.h"

namespace testing_rules {

inline recurrence::RecurrenceRule makeRule(recurrence::RecurrenceKind kind, int p1, int p2 = 0, int p3 = 0,
                                           int shift = 0) {
  recurrence::RecurrenceRule r;
  r.calendarLetter = 'G';
  r.count = -1;
  r.holidayShift = static_cast<std::int16_t>(shift);
  r.kind = static_cast<std::uint8_t>(kind);
  r.p1 = static_cast<std::int16_t>(p1);
  r.p2 = static_cast<std::int16_t>(p2);
  r.p3 = static_cast<std::int16_t>(p3);
  return r;
}

}  // namespace testing_rules
