// The 75-byte header every calendar object holds: the head of its calendar file
// (the byte layout is documented and encoded in calendar_file.cpp).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace calendar {

// The identification of a calendar file: a length byte 65, a 64-character line and
// the byte 1Ah that stops a text display of the file.
inline constexpr std::size_t identificationSize = 66;
std::array<std::uint8_t, identificationSize> calendarIdentification();

struct WeekendSlot {
  std::uint8_t weekday = 0;  // 0 = Monday ... 6 = Sunday
  std::uint8_t enabled = 0;  // 0/1
  friend bool operator==(const WeekendSlot&, const WeekendSlot&) = default;
};

struct CalendarHeader {
  static constexpr std::size_t size = 75;

  std::array<std::uint8_t, identificationSize> identification = calendarIdentification();
  char typeLetter = 'G';           // 'G' Gregorian, 'E' English
  std::uint8_t weekdayCount = 7;   // W
  std::uint8_t monthCount = 12;    // M
  std::int16_t holidayCount = 0;   // H
  std::array<WeekendSlot, 2> weekend{WeekendSlot{5, 1}, WeekendSlot{6, 1}};

  bool hasValidIdentification() const { return identification == calendarIdentification(); }
  friend bool operator==(const CalendarHeader&, const CalendarHeader&) = default;
};

}  // namespace calendar
