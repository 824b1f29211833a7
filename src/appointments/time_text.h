// The text forms in which dates and times of appointments are shown and typed.
//
// A time value as the dialogs pass it: hour * 256 + minute (the order in which keys
// and the time grid hold them); noTimeValue (hour 255) stands for no time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calendar/calendar_definition.h"
#include "calendar/day_number.h"
#include "storage/appointment_record.h"

namespace appointments {

inline constexpr std::uint16_t noTimeValue = 65535;

inline std::uint16_t timeValueOf(int hour, int minute) {
  return static_cast<std::uint16_t>((hour & 0xFF) * 256 + (minute & 0xFF));
}
inline std::uint16_t timeValueOf(const storage::AppointmentKey& key) {
  return key.hasTime() ? timeValueOf(key.hour, key.minute) : noTimeValue;
}
inline bool hasTimeValue(std::uint16_t value) { return (value >> 8) != storage::noTime; }

// 11 characters: the calendar's date text (" 5. 3. 1993") for a day the calendar
// accepts; without a calendar or outside its range the day number right-aligned;
// 11 blanks for day 0.
std::string dateTextOf(calendar::DayNumber day, const calendar::CalendarDefinition* calendar);
// What the date button puts into the entry dialog: "24. 12. 1992".
std::string pickedDateText(calendar::DayNumber day, const calendar::CalendarDefinition& calendar);

// "09:05", or 5 blanks for a key without a time (or one shorter than 5).
std::string timeTextOf(const storage::AppointmentKey& key);
// "09:05" of a time value; empty for no time.
std::string timeValueText(std::uint16_t value);

// Reads a typed time: the hour is the run of digits and "-" at the start (never the
// last character), the character after it is the separator, the rest the minute.
// An empty text is no time. Nothing when the text is not a time of the day.
std::optional<std::uint16_t> readTimeText(std::string_view text);
// The same, showing "Ungültige Zeitangabe!" when the text is not accepted.
std::optional<std::uint16_t> parseTimeText(std::string_view text);

// A whole decimal number (an optional "-" and digits, nothing else), or nothing.
std::optional<long> readWholeNumber(std::string_view text);

}  // namespace appointments
