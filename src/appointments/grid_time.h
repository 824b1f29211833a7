// Times of the time grid: hour and minute, compared as hour * 256 + minute.
// Hours run from 0 to 24 (24:00 stands for the end of a day); stepping past hour 24
// wraps to hour 0 with a carry of +1, stepping back from hour 0 to hour 24 with -1.
#pragma once

#include <cstdint>
#include <string>

#include "storage/file_settings.h"

namespace appointments {

struct GridTime {
  std::uint8_t hour = 0;
  std::uint8_t minute = 0;

  std::uint16_t value() const { return static_cast<std::uint16_t>(hour * 256 + minute); }
  static GridTime fromValue(std::uint16_t v) {
    return {static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v & 0xFF)};
  }
  friend bool operator==(const GridTime&, const GridTime&) = default;
  friend bool operator<(const GridTime& a, const GridTime& b) { return a.value() < b.value(); }
  friend bool operator>(const GridTime& a, const GridTime& b) { return a.value() > b.value(); }
};

// Steps t by n minutes (n may be negative); returns the day carry (-1, 0, +1, or more
// for steps of several days).
int addMinutes(GridTime& t, int n);
// Minutes from the earlier of the two to the later one.
int minutesBetween(GridTime a, GridTime b);
// "08:05": two digits each.
std::string timeText(GridTime t);

enum class GridPlace { onGrid = 0, between = 1, tooEarly = 2, tooLate = 3 };

struct GridPosition {
  GridPlace place = GridPlace::onGrid;
  GridTime earlier;  // the grid point before t (or the grid start / end)
  GridTime later;    // the grid point after t
};

// Where t lies on the grid from start to end in steps of `step` minutes.
// A step of 0 (no grid) puts every time on the grid.
GridPosition gridPosition(GridTime t, GridTime start, GridTime end, int step);
GridPosition gridPosition(GridTime t, const storage::FileSettings& s);

inline GridTime gridStartOf(const storage::FileSettings& s) { return GridTime::fromValue(s.gridStart); }
inline GridTime gridEndOf(const storage::FileSettings& s) { return GridTime::fromValue(s.gridEnd); }

}  // namespace appointments
