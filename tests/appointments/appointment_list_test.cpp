/*
 * Checks the in-memory appointment list and the byte form in which its settings are stored.
 * Entries are told apart by their record number, so an expected order is a short vector of tags.
 * The stored form goes from fields to bytes and back, and restoreList then uses it to fill a list
 * again from the appointment file it names. The restore tests run on the fixture's temporary drive
 * and commit and close the file first, so the entries have to come from disk. The other tests need
 * no file on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "appointments/appointment_list.h"
#include "appointments/list_stored_form.h"
#include "appointments_fixture.h"
#include "common/search_pattern.h"
#include "platform/dos_file.h"

namespace appointments {
namespace {

using testing_support::day;

// Builds an appointment by hand, without a file and its default settings. The tag goes into
// recordNumber, which plays no part in the sort order and so shows where each entry ended up.
Appointment entry(calendar::DayNumber d, int h, int m, int priority, std::string text, int tag = 0) {
  Appointment a;
  a.record.key = {6, d, static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(m)};
  // A negative hour asks for an entry without a time. Hour and minute both get the marker, so
  // whatever was passed for m is overwritten.
  if (h < 0) a.record.key.hour = a.record.key.minute = storage::noTime;
  a.record.priority = static_cast<std::uint16_t>(priority);
  a.record.text = std::move(text);
  a.recordNumber = tag;
  return a;
}

// Reads the list by position, so the result is the sorted order and not the order of insertion.
std::vector<int> order(const AppointmentList& list) {
  std::vector<int> tags;
  for (std::size_t i = 0; i < list.size(); ++i) tags.push_back(list.at(i).recordNumber);
  return tags;
}

struct OrderCase {
  const char* what;
  std::vector<Appointment> inserted;  // in this order
  std::vector<int> expected;          // record numbers in list order
};

class ListOrder : public ::testing::TestWithParam<OrderCase> {};

// The entries go in one at a time, so each insert has to find its place among those already there.
// The three criteria apply in turn: text matters only when key and priority are equal.
TEST_P(ListOrder, SortsByKeyThenHigherPriorityThenText) {
  AppointmentList list;
  for (const Appointment& a : GetParam().inserted) list.insert(a);
  EXPECT_EQ(order(list), GetParam().expected) << GetParam().what;
}

// Two consecutive days, so that the last minute of one and the first of the next can be compared.
const calendar::DayNumber d1 = day(5, 3, 1993);
const calendar::DayNumber d2 = day(6, 3, 1993);

// Two cases depend on how values are compared. 40000 read as a signed 16-bit number would be
// -25536 and sort behind 32767, so priorities must compare unsigned. In code page 437 the capital
// A umlaut is byte 142 and z is 122, so the umlaut comes last. Fully equal entries come out as 3,
// 2, 1 because each new one is placed in front.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListOrder,
    ::testing::Values(
        OrderCase{"dates", {entry(d2, 8, 0, 0, "a", 1), entry(d1, 9, 0, 0, "b", 2)}, {2, 1}},
        OrderCase{"times of a day", {entry(d1, 10, 0, 0, "a", 1), entry(d1, 9, 30, 0, "b", 2)}, {2, 1}},
        OrderCase{"untimed after the timed ones of its day, before the next day",
                  {entry(d1, -1, 0, 0, "a", 1), entry(d1, 23, 59, 0, "b", 2), entry(d2, 0, 0, 0, "c", 3)},
                  {2, 1, 3}},
        OrderCase{"same time: higher priority first",
                  {entry(d1, 9, 0, 1, "a", 1), entry(d1, 9, 0, 500, "z", 2)}, {2, 1}},
        OrderCase{"same priority: text by bytes (umlauts after z)",
                  {entry(d1, 9, 0, 1, std::string("Ärzte"_cp), 1), entry(d1, 9, 0, 1, "Zahn", 2),
                   entry(d1, 9, 0, 1, "Arzt", 3)},
                  {3, 2, 1}},
        OrderCase{"priority above 32767 is still higher",
                  {entry(d1, 9, 0, 32767, "a", 1), entry(d1, 9, 0, 40000, "a", 2)}, {2, 1}},
        OrderCase{"equal in all three: the new one goes before the old ones",
                  {entry(d1, 9, 0, 1, "x", 1), entry(d1, 9, 0, 1, "x", 2), entry(d1, 9, 0, 1, "x", 3)},
                  {3, 2, 1}}));

// Removal goes by record number, not by position. The second call finds no 7 any more, returns
// false and leaves entry 8 alone.
TEST(AppointmentListTest, RemovesByRecordNumber) {
  AppointmentList list;
  list.insert(entry(d1, 9, 0, 0, "a", 7));
  list.insert(entry(d1, 10, 0, 0, "b", 8));
  EXPECT_TRUE(list.removeRecord(7));
  EXPECT_FALSE(list.removeRecord(7));
  EXPECT_EQ(order(list), std::vector<int>{8});
}

// Pins the byte layout, since lists stored earlier must stay readable. Numbers are written low
// byte first. The pattern has its length at 5 and room for 255 characters from 6 on, so the first
// day starts at 6 + 255 = 261.
TEST(ListStoredFormTest, FieldsAtTheirOffsets) {
  ListStoredForm f;
  f.textPattern = common::compilePattern("Ar#t", true);
  // Four different bytes make the byte order visible: they must appear as 4, 3, 2, 1. The negative
  // last day checks that the sign survives as FE FF FF FF.
  f.fromDay = 0x01020304;
  f.toDay = -2;
  f.ignoreCase = true;
  f.withPreview = true;
  f.previewDays = -3;
  f.withPast = true;
  f.dataName = "D:\\PRIVAT.TQ7";
  std::vector<std::uint8_t> b;
  writeListFields(f, b);
  ASSERT_EQ(b.size(), listStoredSize);
  EXPECT_EQ(b[0], 0xE8);  // 1000
  EXPECT_EQ(b[1], 0x03);
  EXPECT_EQ(b[2], 20);
  // The length of the name comes before its characters: 3 for the drive and root, 6 for the name
  // and 4 for the extension.
  EXPECT_EQ(b[4], 1);
  EXPECT_EQ(b[5], f.textPattern.size());
  EXPECT_EQ(b[6], 'A');
  EXPECT_EQ((std::vector<std::uint8_t>(b.begin() + 261, b.begin() + 269)),
            (std::vector<std::uint8_t>{4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(b[269], 1);
  EXPECT_EQ(b[270], 1);
  EXPECT_EQ(b[271], 0xFD);
  EXPECT_EQ(b[272], 0xFF);
  EXPECT_EQ(b[273], 1);
  EXPECT_EQ(b[274], 13);
  EXPECT_EQ(b[275], 'D');
  auto back = readListFields(b);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, f);
}

// One byte too few is refused as a whole. With the full size the bytes are accepted whatever they
// hold, so the length bytes must be limited while reading.
TEST(ListStoredFormTest, ShortOrHostileBytes) {
  std::vector<std::uint8_t> b(listStoredSize - 1, 0xFF);
  EXPECT_FALSE(readListFields(b).has_value());
  b.push_back(0xFF);
  auto f = readListFields(b);  // every length byte 255: cut to the field, no overrun
  ASSERT_TRUE(f.has_value());
  EXPECT_EQ(f->textPattern.size(), 255u);
  EXPECT_EQ(f->dataName.size(), 79u);
}

class RestoreListTest : public testing_support::AppointmentsTest {};

// Of five entries two survive: the first and the last lie outside 5 to 8 March, and "Friseur" does
// not match the pattern. "Zahnarzt" does, because the pattern may match inside a word.
TEST_F(RestoreListTest, ReloadsThePeriodFromTheFileByName) {
  openFile();
  put(day(1, 3, 1993), 9, 0, "vorher");
  put(day(5, 3, 1993), 9, 0, "Arzt");
  put(day(6, 3, 1993), 9, 0, "Zahnarzt");
  put(day(6, 3, 1993), 10, 0, "Friseur");
  put(day(9, 3, 1993), 9, 0, "nachher");
  // Without the commit and the reset the entries might exist only in the fixture's open file.
  // restoreList has to open the file itself by the stored name.
  storage::commitAppointmentFile(*file, true);
  file.reset();

  ListStoredForm f;
  f.fromDay = day(5, 3, 1993);
  f.toDay = day(8, 3, 1993);
  f.textPattern = common::compilePattern("arzt", true);
  f.dataName = name;
  std::vector<std::uint8_t> bytes;
  writeListFields(f, bytes);

  AppointmentList list;
  ASSERT_TRUE(restoreList(*readListFields(bytes), list));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list.at(0).record.text, "Arzt");
  EXPECT_EQ(list.at(1).record.text, "Zahnarzt");
  // The restored list points to the file registered under this name in loadedFiles(), which the
  // fixture disposes of in TearDown.
  EXPECT_EQ(list.file, loadedFiles().find(name));
  EXPECT_EQ(ListStoredForm::of(list), f);
}

// A file whose absolute name does not fit the 79 characters of the stored form comes
// back with a cut name: the window is not restored, and no file is made under the cut
// name (the question "Neue Datei anlegen?" answered "~J~a" made an empty one).
TEST_F(RestoreListTest, ANameCutToTheFieldOpensNothing) {
  // Three names of 26 letters and two backslashes make 80 characters, so the full name is over 79
  // whatever drive prefix is put before it.
  const std::string dir = "ABCDEFGHIJKLMNOPQRSTUVWXYZ\\ABCDEFGHIJKLMNOPQRSTUVWXYZ\\ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::filesystem::create_directories(drive.host("ABCDEFGHIJKLMNOPQRSTUVWXYZ/ABCDEFGHIJKLMNOPQRSTUVWXYZ/"
                                                 "ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
  name = drive.dos(dir + "\\LANG.TQ7");
  ASSERT_GT(name.size(), 79u);
  openFile();
  put(day(5, 3, 1993), 9, 0, "Arzt");
  storage::commitAppointmentFile(*file, true);
  file.reset();

  ListStoredForm f;
  f.dataName = name;
  std::vector<std::uint8_t> bytes;
  writeListFields(f, bytes);
  const std::string cut = readListFields(bytes)->dataName;
  ASSERT_EQ(cut.size(), 79u);

  // Both answers are tried although no question may come. An answer of yes must not lead to a new
  // file, and the list must stay without a file either way.
  for (int answer : {common::cmYes, common::cmNo}) {
    script.clear();
    script.answer(answer);
    AppointmentList list;
    EXPECT_FALSE(restoreList(*readListFields(bytes), list));
    EXPECT_EQ(list.file, nullptr);
    EXPECT_TRUE(script.questions().empty()) << script.questions()[0].text;
    EXPECT_FALSE(platform::isExistingFile(cut));
    EXPECT_FALSE(platform::isExistingFile(cut + ".TQ7"));
  }
}

// A list takes a stored appointment only if file, period and pattern all fit, and the result tells
// whether it did. Each refused call here breaks just one condition, so no check can hide behind
// another. Dropping needs the right file too, because record numbers repeat from file to file.
TEST(AppointmentListTest, NoticesOfItsFileAndPeriodOnly) {
  storage::AppointmentFile mine, other;
  AppointmentList list;
  list.file = &mine;
  list.fromDay = d1;
  list.toDay = d1;
  list.textPattern = common::compilePattern("arzt", true);
  Appointment a = entry(d1, 9, 0, 0, "Zahnarzt", 5);
  a.marked = true;
  EXPECT_FALSE(list.takeStored(other, a));
  EXPECT_FALSE(list.takeStored(mine, entry(d2, 9, 0, 0, "Arzt", 6)));  // after the period
  EXPECT_FALSE(list.takeStored(mine, entry(d1, 9, 0, 0, "Friseur", 7)));  // text does not match
  EXPECT_TRUE(list.takeStored(mine, a));
  EXPECT_EQ(order(list), std::vector<int>{5});
  // The appointment was marked when it was handed over, but the entry in the list starts unmarked.
  EXPECT_FALSE(list.at(0).marked);
  EXPECT_FALSE(list.dropChanged(other, 5));
  EXPECT_TRUE(list.dropChanged(mine, 5));
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace appointments
