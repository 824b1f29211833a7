/*
 * Formats days and times for display and reads typed numbers and times back. Times pass through as
 * one value with the hour in the high byte and the minute in the low byte. Reading is layered:
 * readWholeNumber handles the digits, readTimeText splits and checks the range, and parseTimeText
 * adds the message, so code that must stay silent can use the lower layers.
 */
#include "appointments/time_text.h"

#include <cstdio>

#include "common/prompter.h"
#include "platform/cp437.h"

namespace appointments {

std::string dateTextOf(calendar::DayNumber day, const calendar::CalendarDefinition* calendar) {
  if (day == calendar::noDate) return std::string(11, ' ');
  if (calendar != nullptr && calendar->isValidDayNumber(day)) {
    int d = 0, m = 0, y = 0;
    calendar->dayNumberToDate(day, d, m, y);
    return calendar->dateText(d, m, y);
  }
  char buf[24];
  std::snprintf(buf, sizeof buf, "%11ld", static_cast<long>(day));
  return buf;
}

std::string pickedDateText(calendar::DayNumber day, const calendar::CalendarDefinition& calendar) {
  int d = 0, m = 0, y = 0;
  calendar.dayNumberToDate(day, d, m, y);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%2d. %2d.%5d", d, m, y);
  return buf;
}

std::string timeTextOf(const storage::AppointmentKey& key) {
  if (key.length < 5 || !key.hasTime()) return std::string(5, ' ');
  return timeValueText(timeValueOf(key));
}

std::string timeValueText(std::uint16_t value) {
  if (!hasTimeValue(value)) return {};
  char buf[8];
  // The remainders limit each part to two digits, so even a value with bytes out of range fits the
  // buffer. 2309 gives 9 and 5, hence "09:05".
  std::snprintf(buf, sizeof buf, "%02d:%02d", (value >> 8) % 100, (value & 0xFF) % 100);
  return buf;
}

std::optional<long> readWholeNumber(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  // Refuses an empty text and a lone "-". At most nine digits are taken, which keeps the sum
  // within a 32-bit long.
  if (i == text.size() || text.size() - i > 9) return std::nullopt;
  long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

std::optional<std::uint16_t> readTimeText(std::string_view text) {
  if (text.empty()) return noTimeValue;
  // The hour run never takes the last character.
  std::size_t end = 0;
  while (end + 1 < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '-')) ++end;
  // For "8:30" the run stops at end = 1, giving hour "8" and minute "30". "830" is refused: the
  // run stops before the last character, which then counts as the separator and leaves no minute.
  std::optional<long> hour = readWholeNumber(text.substr(0, end));
  // The text is not empty and end stops at its last character at the latest, so end + 1 is never
  // beyond the size and substr cannot throw.
  std::optional<long> minute = readWholeNumber(text.substr(end + 1));
  // Negative parts are refused as well: they would make no time of the day.
  if (!hour || !minute || *hour < 0 || *hour > 23 || *minute < 0 || *minute > 59) return std::nullopt;
  return timeValueOf(static_cast<int>(*hour), static_cast<int>(*minute));
}

std::optional<std::uint16_t> parseTimeText(std::string_view text) {
  std::optional<std::uint16_t> t = readTimeText(text);
  if (!t) common::messageBox(common::MessageKind::error, "\x03Ungültige Zeitangabe!"_cp, {}, common::buttonOK);
  return t;
}

}  // namespace appointments
