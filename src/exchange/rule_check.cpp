/*
 * Checks each number of a rule against the range its kind allows, as the same field means
 * something different from kind to kind.
 */
#include "exchange/rule_check.h"

namespace exchange {

namespace {

bool within(int v, int lo, int hi) { return lo <= v && v <= hi; }
// Both signs pass but 0 does not: with limit 4, -4 to -1 and 1 to 4.
bool signedWithin(int v, int limit) { return v != 0 && within(v, -limit, limit); }

}  // namespace

bool isSoundRule(const recurrence::RecurrenceRule& r) {
  if (!r.hasRecurrence()) return true;
  // -1 is allowed as a value of its own beside the range 0 to 999.
  if (!(r.count == -1 || within(r.count, 0, 999))) return false;
  if (!within(r.holidayShift, -1, 1)) return false;
  using K = recurrence::RecurrenceKind;
  switch (static_cast<K>(r.kind)) {
    case K::everyNDays:
    case K::everyNWorkingDays: return within(r.p1, 1, 999);
    case K::monthlyOnDay:
    case K::monthlyOnWorkingDay: return within(r.p1, 1, 999) && signedWithin(r.p2, 36);
    case K::monthlyWeekOfMonth: return within(r.p1, 1, 999) && signedWithin(r.p2, 4) && within(r.p3, 0, 6);
    case K::monthlyNthWeekday: return within(r.p1, 1, 999) && signedWithin(r.p2, 5) && within(r.p3, 0, 6);
    case K::yearly: return within(r.p1, 1, 31) && within(r.p2, 1, 12) && within(r.p3, 1, 99);
    case K::weekly: return within(r.p1, 1, 999) && within(r.p2, 0, 6);
    case K::dateOnWeekday: return within(r.p1, 1, 31) && within(r.p2, 0, 6);
    case K::fromHoliday: return within(r.holidayDistance(), -99, 99);
    // The cast also lets through numbers that no kind has; they end here.
    default: return false;
  }
}

}  // namespace exchange
