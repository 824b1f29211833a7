/*
 * Converts a rule to and from its 17 stored bytes and gives access to the holiday record that
 * shares bytes 6 ... 16 with p1, p2, p3, startDay and unused. The holiday methods go through the
 * byte form: they encode the rule, read or overwrite the tail and decode it. Offsets changed in
 * encode must change in decode too.
 */
#include "recurrence/recurrence_rule.h"

namespace recurrence {

namespace {

void put16(std::span<std::uint8_t> b, std::size_t at, std::int16_t v) {
  // Unsigned, so that the shift brings in no sign bits: -1 is stored as FF FF, which get16 reads
  // back as -1.
  auto u = static_cast<std::uint16_t>(v);
  b[at] = static_cast<std::uint8_t>(u & 0xFF);
  b[at + 1] = static_cast<std::uint8_t>(u >> 8);
}

std::int16_t get16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)));
}

constexpr std::size_t holidayRuleOffset = 6;

}  // namespace

void RecurrenceRule::encode(std::span<std::uint8_t, size> out) const {
  out[0] = static_cast<std::uint8_t>(calendarLetter);
  put16(out, 1, count);
  put16(out, 3, holidayShift);
  out[5] = kind;
  put16(out, 6, p1);
  put16(out, 8, p2);
  put16(out, 10, p3);
  auto u = static_cast<std::uint32_t>(startDay);
  for (std::size_t i = 0; i < 4; ++i) out[12 + i] = static_cast<std::uint8_t>(u >> (8 * i));
  out[16] = unused;
}

std::array<std::uint8_t, RecurrenceRule::size> RecurrenceRule::bytes() const {
  std::array<std::uint8_t, size> out{};
  encode(out);
  return out;
}

RecurrenceRule RecurrenceRule::decode(std::span<const std::uint8_t, size> in) {
  RecurrenceRule r;
  r.calendarLetter = static_cast<char>(in[0]);
  r.count = get16(in, 1);
  r.holidayShift = get16(in, 3);
  r.kind = in[5];
  r.p1 = get16(in, 6);
  r.p2 = get16(in, 8);
  r.p3 = get16(in, 10);
  std::uint32_t u = 0;
  for (std::size_t i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(in[12 + i]) << (8 * i);
  r.startDay = static_cast<calendar::DayNumber>(u);
  r.unused = in[16];
  return r;
}

calendar::HolidayRuleRecord RecurrenceRule::holidayRule() const {
  auto b = bytes();
  return calendar::HolidayRuleRecord::decode(b.data() + holidayRuleOffset);
}

void RecurrenceRule::setHolidayRule(const calendar::HolidayRuleRecord& rule) {
  auto b = bytes();
  rule.encode(b.data() + holidayRuleOffset);
  // Decoding spreads the record over the fields without regard to their borders: a distance of -3
  // (FD FF in bytes 7 ... 8) fills the high byte of p1 and the low byte of p2.
  RecurrenceRule r = decode(b);
  p1 = r.p1;
  p2 = r.p2;
  p3 = r.p3;
  startDay = r.startDay;
  unused = r.unused;
}

void RecurrenceRule::setHolidayRelative(const calendar::HolidayRuleRecord& holiday, int distance) {
  calendar::HolidayRuleRecord embedded = holiday;
  embedded.active = 0;
  embedded.lastYear = 0;
  embedded.firstYear = static_cast<std::int16_t>(distance);
  kind = static_cast<std::uint8_t>(RecurrenceKind::fromHoliday);
  setHolidayRule(embedded);
}

// Leaves out firstYear, which holds the distance here, and the zeroed lastYear and active flag.
// The kind is not checked, so callers must know it is 10.
bool RecurrenceRule::namesHoliday(const calendar::HolidayRuleRecord& holiday) const {
  const calendar::HolidayRuleRecord h = holidayRule();
  return h.kind == holiday.kind && h.value == holiday.value && h.reserved == holiday.reserved &&
         h.weekday == holiday.weekday;
}

}  // namespace recurrence
