/*
 * Pins the 17-byte stored form of a recurrence rule: where each field sits, that bytes survive
 * decoding and encoding, and how a holiday rule shares the space. Bytes 0 to 5 hold letter, count,
 * shift and kind. From byte 6 on, the parameters, start day and last byte are the same storage as
 * the holiday record, so writing one overwrites the other.
 */
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "recurrence/recurrence_rule.h"

namespace recurrence {
namespace {

TEST(RecurrenceRuleBytes, FieldsSitAtTheirOffsetsLittleEndian) {
  RecurrenceRule r;
  r.calendarLetter = 'G';
  r.count = -1;
  r.holidayShift = 1;
  r.kind = 3;
  r.p1 = 0x0102;
  // Negative values are stored in two's complement, low byte first: -36 is 0xFFDC and appears as
  // DC FF.
  r.p2 = -36;
  r.p3 = 0x7FFF;
  r.startDay = 2451545;  // 0x00256859
  r.unused = 0xAB;
  const std::array<std::uint8_t, 17> expected{'G',  0xFF, 0xFF, 0x01, 0x00, 0x03, 0x02, 0x01, 0xDC,
                                              0xFF, 0xFF, 0x7F, 0x59, 0x68, 0x25, 0x00, 0xAB};
  EXPECT_EQ(r.bytes(), expected);
  EXPECT_EQ(RecurrenceRule::decode(expected), r);
  EXPECT_FALSE(RecurrenceRule{}.hasRecurrence());
  EXPECT_EQ(RecurrenceRule{}.bytes(), (std::array<std::uint8_t, 17>{}));
}

TEST(RecurrenceRuleBytes, AnyBytesRoundTripUnchanged) {
  // The fixed seed makes every run try the same thousand arrays, so a failure can be repeated.
  std::mt19937 random(17);
  for (int i = 0; i < 1000; ++i) {
    std::array<std::uint8_t, 17> b;
    for (auto& x : b) x = static_cast<std::uint8_t>(random());
    ASSERT_EQ(RecurrenceRule::decode(b).bytes(), b);
  }
}

// A holiday-relative rule as the holiday dialog stores it: bytes 11 ... 16 identify the
// holiday (kind, value, reserved word, weekday), bytes 7 ... 8 hold the distance, and
// bytes 6, 9 and 10 are 0.
TEST(RecurrenceRuleBytes, HolidayRuleOccupiesBytes6To16) {
  RecurrenceRule r;
  r.calendarLetter = 'G';
  r.count = 3;
  r.kind = 10;
  calendar::HolidayRuleRecord h;
  h.active = 0;
  h.firstYear = -3;  // the distance
  h.lastYear = 0;
  h.kind = 'W';
  h.value = 320;
  h.reserved = 0x1234;
  h.weekday = 2;
  r.setHolidayRule(h);
  const auto b = r.bytes();
  // The distance -3 becomes FD FF across the upper half of p1 and the lower half of p2; 320 is
  // 0x0140 and becomes 40 01.
  const std::array<std::uint8_t, 11> tail{0x00, 0xFD, 0xFF, 0x00, 0x00, 'W', 0x40, 0x01, 0x34, 0x12, 0x02};
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), b.begin() + 6));
  EXPECT_EQ(r.holidayRule(), h);
  EXPECT_EQ(r.holidayDistance(), -3);
  EXPECT_EQ(RecurrenceRule::decode(b).holidayRule(), h);
  EXPECT_EQ(b[0], 'G');
  EXPECT_EQ(b[1], 3);
  EXPECT_EQ(b[5], 10);
}

TEST(RecurrenceRuleBytes, HolidayRelativeAsTheHolidayDialogStoresIt) {
  RecurrenceRule r;
  r.calendarLetter = 'G';
  r.count = -1;
  r.startDay = 0x11223344;  // overwritten: bytes 12 ... 15 belong to the holiday record
  calendar::HolidayRuleRecord bettag;
  bettag.active = 1;
  bettag.firstYear = 1934;
  bettag.lastYear = 1994;
  bettag.kind = 'W';
  bettag.value = 320;
  bettag.reserved = 7;
  bettag.weekday = 2;
  // This call also sets the kind to 10, which the test never does itself. The record's active flag
  // and years leave no trace: bytes 6, 9 and 10 are 0, and bytes 7 and 8 hold -99 as 9D FF.
  r.setHolidayRelative(bettag, -99);
  const auto b = r.bytes();
  const std::array<std::uint8_t, 17> expected{'G', 0xFF, 0xFF, 0x00, 0x00, 10,   0x00, 0x9D, 0xFF,
                                              0x00, 0x00, 'W',  0x40, 0x01, 0x07, 0x00, 0x02};
  EXPECT_EQ(b, expected);
  EXPECT_TRUE(r.namesHoliday(bettag));
  calendar::HolidayRuleRecord other = bettag;
  other.weekday = 3;
  EXPECT_FALSE(r.namesHoliday(other));
  other = bettag;
  other.firstYear = 0;  // the years do not take part
  other.active = 0;
  EXPECT_TRUE(r.namesHoliday(other));
}

}  // namespace
}  // namespace recurrence
