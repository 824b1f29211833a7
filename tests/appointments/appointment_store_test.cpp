/*
 * Follows appointments into the file and back. newAppointment fills one from the file's settings,
 * storeAppointment acts on its editState, and readStoredAppointment and loadPeriod fetch what was
 * written. Results are checked through contents(), which walks the index and compares each key
 * with its record, and through the recorded notices. Each test starts with a newly opened file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appointments_fixture.h"
#include "common/search_pattern.h"

namespace appointments {
namespace {

using testing_support::day;
using testing_support::Notice;

class StoreTest : public testing_support::AppointmentsTest {
 protected:
  void SetUp() override {
    // The base has to run first: it initialises the storage and installs the notices that openFile
    // relies on.
    AppointmentsTest::SetUp();
    openFile();
  }
  std::vector<Notice> log() const { return notices.log; }
};

// Priority and move permission come from the settings applied to the file, so they must be applied
// before the appointment is made. It starts without a time, and record number 0 means that it has
// not been stored yet.
TEST_F(StoreTest, NewAppointmentTakesTheCurrentDefaults) {
  storage::FileSettings s = storage::initialSettings();
  s.defaultPriority = 700;
  s.defaultMayMove = 0;
  storage::applyFileSettings(*file, s);
  Appointment a = newAppointment(file.get());
  EXPECT_EQ(a.record.priority, 700);
  EXPECT_EQ(a.record.mayMove, 0);
  EXPECT_FALSE(a.hasTime());
  EXPECT_EQ(a.record.key.minute, storage::noTime);
  EXPECT_EQ(a.record.duration, 1);
  EXPECT_EQ(a.recordNumber, 0);
  EXPECT_EQ(a.file, file.get());
}

// One appointment passes through all the steps, each building on the one before. A successful
// store resets editState to esUnchanged, so every step has to set it again before storing.
TEST_F(StoreTest, EachEditStateReachesRecordAndIndex) {
  const calendar::DayNumber d = day(5, 3, 1993);
  Appointment a = make(d, 9, 0, "Arzt");
  a.editState = esKeyChanged;
  ASSERT_TRUE(storeAppointment(a, *file));
  const std::int32_t n = a.recordNumber;
  EXPECT_GT(n, 0);
  EXPECT_EQ(a.editState, esUnchanged);
  EXPECT_EQ(contents(), std::vector<std::string>{"05.03.1993 09:00 Arzt"});
  EXPECT_EQ(log(), (std::vector<Notice>{{1046, name, n, "Arzt"}}));  // new: no drop notice

  // Only the text: the record is rewritten, the index entry stays.
  notices.log.clear();
  a.record.text = "Zahnarzt";
  a.editState = esOtherChanged;
  ASSERT_TRUE(storeAppointment(a, *file));
  EXPECT_EQ(a.recordNumber, n);
  EXPECT_EQ(contents(), std::vector<std::string>{"05.03.1993 09:00 Zahnarzt"});
  EXPECT_EQ(log(), (std::vector<Notice>{{1045, name, n, "Zahnarzt"}, {1046, name, n, "Zahnarzt"}}));

  // The time: the index entry is replaced.
  a.record.key.hour = 11;
  a.editState = esKeyChanged;
  ASSERT_TRUE(storeAppointment(a, *file));
  EXPECT_EQ(contents(), std::vector<std::string>{"05.03.1993 11:00 Zahnarzt"});

  // A key changed without saying so does not tear record and index apart.
  a.record.key.hour = 15;
  // The appointment in memory says 15:00 but only announces another change. The store keeps the
  // 11:00 already filed, for otherwise the record would say 15:00 while the index still led to it
  // under 11:00.
  a.editState = esOtherChanged;
  ASSERT_TRUE(storeAppointment(a, *file));
  EXPECT_EQ(contents(), std::vector<std::string>{"05.03.1993 11:00 Zahnarzt"});

  // Deleting: record and key go, and only the drop notice is sent.
  notices.log.clear();
  a.record.key.hour = 16;  // moved in memory meanwhile: the stored key is deleted
  a.editState = esDelete;
  ASSERT_TRUE(storeAppointment(a, *file));
  EXPECT_TRUE(contents().empty());
  EXPECT_EQ(notices.events(), std::vector<int>{1045});
  EXPECT_TRUE(file->changed);
}

// The change is made on a copy read from the file and checked on a second copy, so the byte must
// have been written to the record. The index entry has to stay as it was.
TEST_F(StoreTest, RecurrenceChangeKeepsTheIndex) {
  std::int32_t n = put(day(5, 3, 1993), 9, 0, "Arzt");
  Appointment a;
  ASSERT_TRUE(readStoredAppointment(*file, n, a));
  a.record.recurrence[5] = 1;
  a.editState = esRecurrenceChanged;
  ASSERT_TRUE(storeAppointment(a, *file));
  Appointment back;
  ASSERT_TRUE(readStoredAppointment(*file, n, back));
  EXPECT_EQ(back.record.recurrence[5], 1);
  EXPECT_EQ(contents(), std::vector<std::string>{"05.03.1993 09:00 Arzt"});
}

// The entries surround the period from 5 to 7 March as closely as possible: 23:59 on the 4th and
// 0:00 on the 8th must stay out. Untimed entries on the first and the last day show that both
// count in full.
class LoadPeriodTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    put(day(4, 3, 1993), 23, 59, "davor");
    put(day(5, 3, 1993), -1, 0, "ohne Zeit");
    put(day(5, 3, 1993), 8, 0, "Arzt");
    // The same time as "Arzt" but priority 9 against 0, so this one comes first although its text
    // sorts later.
    put(day(5, 3, 1993), 8, 0, "Zahnarzt", 9);
    put(day(6, 3, 1993), 12, 0, "Friseur");
    put(day(7, 3, 1993), -1, 0, "Ende ohne Zeit");
    put(day(8, 3, 1993), 0, 0, "danach");
  }

  // Loads into a new list on each call, so no result depends on an earlier one. The empty default
  // pattern lets every entry through.
  std::vector<std::string> texts(calendar::DayNumber from, calendar::DayNumber to, const char* pattern = "") {
    AppointmentList list;
    list.file = file.get();
    EXPECT_TRUE(loadPeriod(list, from, to, common::compilePattern(pattern, true), true));
    std::vector<std::string> out;
    for (std::size_t i = 0; i < list.size(); ++i) out.push_back(list.at(i).record.text);
    return out;
  }
};

// The entries of one day come by time with the untimed one last. A period given backwards must
// yield the same list as the right way round.
TEST_F(LoadPeriodTest, WholeDaysInListOrder) {
  const std::vector<std::string> expected{"Zahnarzt", "Arzt", "ohne Zeit", "Friseur", "Ende ohne Zeit"};
  EXPECT_EQ(texts(day(5, 3, 1993), day(7, 3, 1993)), expected);
  EXPECT_EQ(texts(day(7, 3, 1993), day(5, 3, 1993)), expected);  // swapped period
}

// "Z^h" matches "Zahnarzt" but not "Arzt". The last two periods lie wholly after and wholly before
// the entries; the second ends on 3 March, one day before the first of them.
TEST_F(LoadPeriodTest, PatternAndEmptyPeriods) {
  EXPECT_EQ(texts(day(1, 3, 1993), day(31, 3, 1993), "arzt"), (std::vector<std::string>{"Zahnarzt", "Arzt"}));
  EXPECT_EQ(texts(day(1, 3, 1993), day(31, 3, 1993), "Z^h"), (std::vector<std::string>{"Zahnarzt"}));
  EXPECT_TRUE(texts(day(1, 3, 1993), day(31, 3, 1993), "Kino").empty());
  EXPECT_TRUE(texts(day(1, 1, 2000), day(2, 1, 2000)).empty());
  EXPECT_TRUE(texts(day(1, 1, 1990), day(3, 3, 1993)).empty());
}

// The file must be set before loading, since loadPeriod takes the entries from list.file. The
// loaded entry keeps its record number, by which the same record can be read again.
TEST_F(LoadPeriodTest, ListKnowsItsFileAndRecordNumbers) {
  AppointmentList list;
  list.file = file.get();
  ASSERT_TRUE(loadPeriod(list, day(6, 3, 1993), day(6, 3, 1993), list.textPattern, true));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.fromDay, day(6, 3, 1993));
  EXPECT_EQ(list.at(0).file, file.get());
  Appointment again;
  ASSERT_TRUE(readStoredAppointment(*file, list.at(0).recordNumber, again));
  EXPECT_EQ(again.record, list.at(0).record);
}

}  // namespace
}  // namespace appointments
