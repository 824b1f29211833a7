// Every date is held as the Julian Day Number of its civil (Gregorian) date.
#pragma once

#include <cstdint>

namespace calendar {

using DayNumber = std::int32_t;

inline constexpr DayNumber noDate = 0;  // "no date" wherever a day number may be empty

// Weekdays: 0 = Monday ... 6 = Sunday (the day number modulo 7).
inline constexpr int monday = 0;
inline constexpr int wednesday = 2;
inline constexpr int saturday = 5;
inline constexpr int sunday = 6;

}  // namespace calendar
