// Holiday rules: the 11-byte rule record (also embedded in holiday-relative
// recurrences of appointments) and a rule with its name.
//
// Rule record, little-endian, no padding:
//   offset 0  size 1  active     1: the holiday is a free day, 0: only named
//   offset 1  size 2  firstYear  signed, 0 = no lower limit
//   offset 3  size 2  lastYear   signed, 0 = no upper limit
//   offset 5  size 1  kind       'D' date, 'W' weekday on/after date, 'O' Easter,
//                                'A' first Advent, 'S' leap day; anything else never falls
//   offset 6  size 2  value      signed, meaning depends on the kind
//   offset 8  size 2  reserved   kept as read
//   offset 10 size 1  weekday    0-6, kind 'W' only
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace calendar {

namespace holiday_kind {
inline constexpr char date = 'D';         // value: day of year in a common year
inline constexpr char weekday = 'W';      // first `weekday` on or after that date
inline constexpr char easter = 'O';       // value: days from Easter Sunday
inline constexpr char advent = 'A';       // value: days from the first Sunday of Advent
inline constexpr char leapDay = 'S';      // 29 February in leap years
}  // namespace holiday_kind

struct HolidayRuleRecord {
  static constexpr std::size_t size = 11;

  std::uint8_t active = 0;
  std::int16_t firstYear = 0;
  std::int16_t lastYear = 0;
  char kind = 0;
  std::int16_t value = 0;
  std::uint16_t reserved = 0;
  std::uint8_t weekday = 0;

  void encode(std::uint8_t* out) const;  // writes `size` bytes
  static HolidayRuleRecord decode(const std::uint8_t* in);
  std::array<std::uint8_t, size> bytes() const;

  friend bool operator==(const HolidayRuleRecord&, const HolidayRuleRecord&) = default;
};

struct HolidayRule {
  HolidayRuleRecord rule;
  std::string name;  // CP437, up to 255 bytes
};

// false when firstYear != 0 and year < firstYear, or lastYear != 0 and year > lastYear.
bool ruleInYearRange(int firstYear, int lastYear, int year);

// Four holiday indices (positions in the rule list) of one day; -1 = empty, filled first.
struct HolidaySlots {
  static constexpr int count = 4;
  std::array<std::int16_t, count> index{-1, -1, -1, -1};
};

// The holiday table covers day of year 1 ... 386 (Easter and Advent rules may reach
// beyond 31 December).
inline constexpr int holidayTableDays = 386;

}  // namespace calendar
