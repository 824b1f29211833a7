/*
 * Converts holiday rule records to and from their 11-byte form and tests a rule's span of years.
 * Numbers go through put16 and get16 byte by byte, so neither the machine's byte order nor the odd
 * offsets matter. encode and decode must keep the same offsets, and both need a buffer of at least
 * 11 bytes.
 */
#include "calendar/holiday_rule.h"

namespace calendar {

namespace {
void put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v & 0xFF);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
std::uint16_t get16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
}  // namespace

void HolidayRuleRecord::encode(std::uint8_t* out) const {
  out[0] = active;
  put16(out + 1, static_cast<std::uint16_t>(firstYear));
  put16(out + 3, static_cast<std::uint16_t>(lastYear));
  out[5] = static_cast<std::uint8_t>(kind);
  put16(out + 6, static_cast<std::uint16_t>(value));
  put16(out + 8, reserved);
  out[10] = weekday;
}

HolidayRuleRecord HolidayRuleRecord::decode(const std::uint8_t* in) {
  HolidayRuleRecord r;
  r.active = in[0];
  // The cast to a signed type brings negative numbers back: bytes FE FF read as 65534 become -2.
  r.firstYear = static_cast<std::int16_t>(get16(in + 1));
  r.lastYear = static_cast<std::int16_t>(get16(in + 3));
  r.kind = static_cast<char>(in[5]);
  r.value = static_cast<std::int16_t>(get16(in + 6));
  r.reserved = get16(in + 8);
  r.weekday = in[10];
  return r;
}

std::array<std::uint8_t, HolidayRuleRecord::size> HolidayRuleRecord::bytes() const {
  std::array<std::uint8_t, size> out{};
  encode(out.data());
  return out;
}

bool ruleInYearRange(int firstYear, int lastYear, int year) {
  // Both limits are inclusive and independent: 1990 and 0 mean from 1990 on without end.
  if (firstYear != 0 && year < firstYear) return false;
  if (lastYear != 0 && year > lastYear) return false;
  return true;
}

}  // namespace calendar
