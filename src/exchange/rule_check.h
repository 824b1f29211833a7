// Whether a recurrence rule read from outside holds numbers the recurrence dialogs
// accept (a rule of 0 months, say, would never move on).
#pragma once

#include "recurrence/recurrence_rule.h"

namespace exchange {

bool isSoundRule(const recurrence::RecurrenceRule& rule);

}  // namespace exchange
