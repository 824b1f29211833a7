/*
 * Checks in memory the byte layout of appointment records and of the settings block, the sort
 * order of index keys, the repair of odd records and the cipher. The tests encode known values and
 * look at single bytes, then decode them again, because a round trip alone would not notice a
 * field that had moved in both directions. The cipher tests rely on applying the same operation
 * twice giving back the start.
 */
#include "storage/appointment_record.h"

#include <gtest/gtest.h>

#include <string>

#include "storage/file_settings.h"
#include "storage/record_cipher.h"

namespace storage {
namespace {

TEST(AppointmentRecordTest, FieldsSitWhereTheTableSays) {
  AppointmentRecord r;
  // The key fills bytes 4 to 10: length, four bytes of day, hour and minute. Unlike the other
  // numbers in the record, the day has its most significant byte first.
  r.key = {6, 2451545, 14, 30};  // 1 January 2000, 14:30
  r.priority = 0x1234;
  r.previewDays = 7;
  r.previewInWorkingDays = 1;
  r.mayMove = 1;
  // The 17 recurrence bytes fill 19 to 35, so setting the first and the last pins down both ends
  // of the field.
  r.recurrence[0] = 0xAB;
  r.recurrence[16] = 0xCD;
  r.duration = 90;
  r.text = "Zahnarzt";
  // The note number lies behind the first 296 bytes, least significant byte first, so byte 296 is
  // 0x04 and byte 299 is 0x01.
  r.noteNumber = 0x01020304;
  RecordBytes b = encodeAppointment(r);
  EXPECT_EQ(b[0] | b[1] | b[2] | b[3], 0);
  EXPECT_EQ(b[4], 6);
  EXPECT_EQ(b[5], 0x00);  // 2451545 = 0x00256859, most significant byte first
  EXPECT_EQ(b[6], 0x25);
  EXPECT_EQ(b[7], 0x68);
  EXPECT_EQ(b[8], 0x59);
  EXPECT_EQ(b[9], 14);
  EXPECT_EQ(b[10], 30);
  EXPECT_EQ(b[11], 0x34);
  EXPECT_EQ(b[12], 0x12);
  EXPECT_EQ(b[15], 7);
  EXPECT_EQ(b[17], 1);
  EXPECT_EQ(b[18], 1);
  EXPECT_EQ(b[19], 0xAB);
  EXPECT_EQ(b[35], 0xCD);
  EXPECT_EQ(b[36], 90);
  EXPECT_EQ(b[40], 8);
  EXPECT_EQ(std::string(b.begin() + 41, b.begin() + 49), "Zahnarzt");
  EXPECT_EQ(b[296], 0x04);
  EXPECT_EQ(b[299], 0x01);
  EXPECT_EQ(decodeAppointment(b), r);
}

// Keys are compared as byte strings, which matches the order of days only with the most
// significant byte first. Day 0x01000000 shows it: stored the other way round it would begin with
// 00 00 00 and sort first instead of last.
TEST(AppointmentRecordTest, KeysSortByDateThenTimeWithUntimedLast) {
  std::vector<AppointmentKey> ordered = {
      {6, 2451544, noTime, noTime}, {6, 2451545, 0, 0},        {6, 2451545, 9, 5},
      {6, 2451545, 9, 30},          {6, 2451545, 23, 59},      {6, 2451545, noTime, noTime},
      {6, 2451546, 0, 0},           {6, 0x01000000, 0, 0},
  };
  for (std::size_t i = 1; i < ordered.size(); ++i)
    EXPECT_LT(ordered[i - 1].indexKey(), ordered[i].indexKey()) << i;
  AppointmentKey k{6, 2459000, 8, 15};
  EXPECT_EQ(AppointmentKey::fromIndexKey(k.indexKey()), k);
  // Start and end of a day have to enclose its appointments, so that a search by day can use them
  // as limits.
  EXPECT_LT(AppointmentKey::dayStart(2459000).indexKey(), k.indexKey());
  EXPECT_GT(AppointmentKey::dayEnd(2459000).indexKey(), k.indexKey());
}

TEST(AppointmentRecordTest, ReadRepairs) {
  struct Case {
    AppointmentKey stored;
    std::int16_t duration;
    AppointmentKey repaired;
    std::int16_t repairedDuration;
  };
  for (const Case& c : {
           Case{{4, 2451545, 12, 0}, 0, {6, 2451545, noTime, noTime}, 1},  // older record: date only
           Case{{6, 2451545, noTime, 7}, 30, {6, 2451545, noTime, noTime}, 30},
           Case{{6, 2451545, 10, 0}, 45, {6, 2451545, 10, 0}, 45},
       }) {
    AppointmentRecord r;
    r.key = c.stored;
    r.duration = c.duration;
    repairAppointment(r);
    EXPECT_EQ(r.key, c.repaired);
    EXPECT_EQ(r.duration, c.repairedDuration);
  }
}

TEST(AppointmentRecordTest, SettingsBlockRoundTrip) {
  FileSettings s;
  s.confirmMode = 2;
  s.defaultPriority = 500;
  // A time of day is hour * 256 + minute, so 7:30 is 1822. With the low byte first, byte 8 holds
  // the minute and byte 9 the hour.
  s.gridStart = 7 * 256 + 30;
  s.gridEnd = 18 * 256;
  s.gridStep = 180;
  s.password = scramblePassword("abcdefghijklmnopqrst");
  auto block = encodeSettings(s);
  EXPECT_EQ(block[6], 500 & 0xFF);
  EXPECT_EQ(block[7], 500 >> 8);
  EXPECT_EQ(block[8], 30);
  EXPECT_EQ(block[9], 7);
  EXPECT_EQ(block[13], 20);
  EXPECT_EQ(decodeSettings(block), s);
  // The password field has room for 20 characters, so following a length of 99 would take in bytes
  // that do not belong to it.
  block[13] = 99;  // a damaged length byte is cut to 20
  EXPECT_EQ(decodeSettings(block).password.size(), 20u);
}

TEST(RecordCipherTest, ScrambleAndCipherAreTheirOwnInverse) {
  std::string typed = "Geheim";
  std::string stored = scramblePassword(typed);
  EXPECT_NE(stored, typed);
  EXPECT_EQ(scramblePassword(stored), typed);
  // Longer input is cut to the 20 characters that the settings block can hold.
  EXPECT_EQ(scramblePassword(std::string(25, 'x')).size(), 20u);
  AppointmentRecord r;
  r.text = "Vertrauliche Besprechung";
  RecordBytes plain = encodeAppointment(r);
  RecordBytes b = plain;
  cipherRecord(b, stored);
  EXPECT_EQ(b[0] | b[1] | b[2] | b[3], 0) << "the status field stays plain";
  EXPECT_NE(b, plain);
  EXPECT_EQ(b[4], plain[4] ^ static_cast<std::uint8_t>(stored[0]));
  // The password repeats from byte 4 on: with 6 characters, bytes 4 and 10 are both combined with
  // the first one.
  EXPECT_EQ(b[4 + stored.size()], plain[4 + stored.size()] ^ static_cast<std::uint8_t>(stored[0]));
  cipherRecord(b, stored);
  EXPECT_EQ(b, plain);
  cipherRecord(b, "");
  EXPECT_EQ(b, plain);
}

TEST(RecordCipherTest, TheScrambleTableIsASetting) {
  // The table is shared by the whole process, so the saved one has to be put back, or later tests
  // would scramble differently.
  StorageSettings saved = storageSettings();
  EXPECT_EQ(saved.scrambleTable, StorageSettings::builtInScrambleTable());
  StorageSettings other;
  other.scrambleTable.fill(0x11);
  setStorageSettings(other);
  // With 0x11 throughout, 'A' (0x41) becomes 0x41 ^ 0x11 = 0x50.
  EXPECT_EQ(scramblePassword("A"), std::string(1, static_cast<char>('A' ^ 0x11)));
  setStorageSettings(saved);
  EXPECT_EQ(scramblePassword("A")[0], static_cast<char>('A' ^ StorageSettings::builtInScrambleTable()[0]));
}

}  // namespace
}  // namespace storage
