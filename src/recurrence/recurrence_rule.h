// The recurrence part of an appointment ("Wiedervorlage"), 17 bytes at offset 19 of
// the stored appointment record. All numbers little-endian and signed.
//
//   offset size field           meaning
//        0    1 calendarLetter  type letter of the calendar the rule was made in
//        1    2 count           remaining occurrences 0 ... 999; -1 unlimited; 0 used up
//        3    2 holidayShift    on a free day: 0 keep, -1 working day before, 1 after
//        5    1 kind            0 none; 1 ... 10 (RecurrenceKind)
//        6    2 p1              first parameter of the kind
//        8    2 p2              second parameter
//       10    2 p3              third parameter
//       12    4 startDay        kinds 1 ... 9: start date of the series (day number)
//       16    1 (unused)        kinds 1 ... 9: kept as read
//
// Kind 10 (distance from a holiday) holds an 11-byte holiday rule record in bytes
// 6 ... 16; its active flag and last-year word are 0, and its first-year word
// (bytes 7 ... 8) holds the distance in days from the holiday, -99 ... +99.
// All 17 bytes zero: no recurrence.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "calendar/day_number.h"
#include "calendar/holiday_rule.h"

namespace recurrence {

enum class RecurrenceKind : std::uint8_t {
  none = 0,
  everyNDays = 1,            // p1 days
  everyNWorkingDays = 2,     // p1 working days
  monthlyOnDay = 3,          // every p1 months on day p2 (negative: from the end)
  monthlyOnWorkingDay = 4,   // every p1 months on working day p2 (negative: from the end)
  monthlyWeekOfMonth = 5,    // every p1 months, weekday p3 of week p2 (negative: from the end)
  monthlyNthWeekday = 6,     // every p1 months, the p2-th weekday p3 (negative: from the end)
  yearly = 7,                // day p1 of month p2, every p3 years
  weekly = 8,                // every p1 weeks on weekday p2
  dateOnWeekday = 9,         // when day p1 of a month falls on weekday p2
  fromHoliday = 10,          // distance from a holiday
};

struct RecurrenceRule {
  static constexpr std::size_t size = 17;

  char calendarLetter = 0;
  std::int16_t count = 0;
  std::int16_t holidayShift = 0;
  std::uint8_t kind = 0;
  std::int16_t p1 = 0;
  std::int16_t p2 = 0;
  std::int16_t p3 = 0;
  calendar::DayNumber startDay = calendar::noDate;
  std::uint8_t unused = 0;

  void encode(std::span<std::uint8_t, size> out) const;
  std::array<std::uint8_t, size> bytes() const;
  static RecurrenceRule decode(std::span<const std::uint8_t, size> in);

  bool hasRecurrence() const { return kind != 0; }
  bool isKind(RecurrenceKind k) const { return kind == static_cast<std::uint8_t>(k); }
  bool isUnlimited() const { return count == -1; }

  // Kind 10: the embedded holiday rule (bytes 6 ... 16) and its distance in days.
  calendar::HolidayRuleRecord holidayRule() const;
  void setHolidayRule(const calendar::HolidayRuleRecord& rule);
  int holidayDistance() const { return holidayRule().firstYear; }
  // Kind 10 for `distance` days from a holiday of a calendar, as the holiday dialog
  // stores it: the holiday's record with active flag and last year 0 and the distance
  // in the first-year word.
  void setHolidayRelative(const calendar::HolidayRuleRecord& holiday, int distance);
  // True when bytes 11 ... 16 name that holiday (kind, value, reserved word, weekday).
  bool namesHoliday(const calendar::HolidayRuleRecord& holiday) const;

  friend bool operator==(const RecurrenceRule&, const RecurrenceRule&) = default;
};

}  // namespace recurrence
