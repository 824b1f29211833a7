/*
 * Does the arithmetic of grid times: stepping with a day carry, distances, text, and finding the
 * grid points around a time by walking from the grid start.
 */
#include "appointments/grid_time.h"

namespace appointments {

int addMinutes(GridTime& t, int n) {
  constexpr int hoursPerCycle = 25;  // 0 ... 24
  int minutes = t.minute + n;
  // Rounds down for negative minutes too: 08:10 less 30 gives -20, so the hour drops by one and
  // the minutes become 40.
  int hours = t.hour + (minutes >= 0 ? minutes / 60 : -((59 - minutes) / 60));
  minutes -= (hours - t.hour) * 60;
  int carry = 0;
  while (hours >= hoursPerCycle) {
    hours -= hoursPerCycle;
    ++carry;
  }
  while (hours < 0) {
    hours += hoursPerCycle;
    --carry;
  }
  t.hour = static_cast<std::uint8_t>(hours);
  t.minute = static_cast<std::uint8_t>(minutes);
  return carry;
}

int minutesBetween(GridTime a, GridTime b) {
  int x = a.hour * 60 + a.minute;
  int y = b.hour * 60 + b.minute;
  return x > y ? x - y : y - x;
}

std::string timeText(GridTime t) {
  auto two = [](int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
  };
  return two(t.hour) + ":" + two(t.minute);
}

GridPosition gridPosition(GridTime t, GridTime start, GridTime end, int step) {
  // Both neighbours are set to the bound, so either one leads back into the grid.
  if (t < start) return {GridPlace::tooEarly, start, start};
  if (t > end) return {GridPlace::tooLate, end, end};
  if (step <= 0) return {GridPlace::onGrid, t, t};
  GridTime before = start;
  GridTime p = start;
  // Stops at the first point not before t, with `before` one step behind it.
  while (p < t) {
    before = p;
    if (addMinutes(p, step) != 0) break;  // ran past the day: t is after the last point
  }
  if (p == t) return {GridPlace::onGrid, t, t};
  return {GridPlace::between, before, p};
}

GridPosition gridPosition(GridTime t, const storage::FileSettings& s) {
  return gridPosition(t, gridStartOf(s), gridEndOf(s), s.gridStep);
}

}  // namespace appointments
