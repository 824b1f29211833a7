#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "appointments/insert_appointment.h"
#include "appointments_fixture.h"
#include "support/small_drive.h"

namespace appointments {
namespace {

using testing_support::day;

class FullDiskTest : public testing_support::AppointmentsTest {
 protected:
  static void writeHostBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
};

TEST_F(FullDiskTest, InsertionOnAFullDiskFailsAndKeepsWhatWasStored) {
  support::SmallDrive small(48 * 1024);
  if (!small.available()) GTEST_SKIP() << small.reason();
  name = small.dos("VOLL.TQ7");
  openFile();
  int placed = 0;
  int result = insertPlaced;
  for (int i = 0; i < 1000 && result == insertPlaced; ++i) {
    Appointment a = make(day(1, 1, 1993) + i, 9, 0, "Termin " + std::to_string(i));
    result = insertAppointment(a, a.record.key, false);
    if (result == insertPlaced) ++placed;
  }
  EXPECT_EQ(result, insertFailed);
  ASSERT_GT(placed, 0);
  ASSERT_FALSE(script.questions().empty());
  EXPECT_EQ(script.questions().back().type, common::Question::Type::fileError);
  // Every appointment reported as placed is there, through index and record.
  std::vector<std::string> all = contents();
  EXPECT_GE(static_cast<int>(all.size()), placed);
  EXPECT_EQ(all.front(), "01.01.1993 09:00 Termin 0");
  EXPECT_EQ(all[static_cast<std::size_t>(placed - 1)],
            testing_support::keyText({6, day(1, 1, 1993) + placed - 1, 9, 0}) + " Termin " +
                std::to_string(placed - 1));
  storage::commitAppointmentFile(*file, false);
}

// The disk full just when a moved appointment's key needs a page written (here: the
// cache full of another index's new pages): the file-error message every time it is
// tried, the file and its index as they were each time, and stored whole once there
// is room again. (Deleting the old key first used to leave the record moved but not
// indexed, and every later try failed without a word.)
TEST_F(FullDiskTest, MoveThatCannotBeIndexedLeavesTheAppointmentWhereItWas) {
  support::SmallDrive small(1024 * 1024);
  if (!small.available()) GTEST_SKIP() << small.reason();
  name = small.dos("VOLL.TQ7");
  openFile();
  Appointment a = make(day(1, 3, 1993), 9, 0, "");
  a.editState = esKeyChanged;
  ASSERT_TRUE(storeAppointment(a, *file));
  // Another index whose new pages wait in the shared cache to be written.
  storage::IndexFile other;
  storage::makeIndex(other, small.dos("ANDERE.TDX"), 6, true);
  for (int i = 0; i < 4000; ++i) storage::addKey(other, i + 1, storage::AppointmentKey{6, 2450000 + i, 9, 0}.indexKey());
  ASSERT_TRUE(storage::ioOk);
  writeHostBytes(small.host("FILLER"), std::vector<std::uint8_t>(std::filesystem::space(small.hostRoot()).available, 0));
  // Reading the other index's first pages again takes the clean buffers, until the
  // ones left to take hold pages that cannot be written.
  for (int i = 0; i < 4000 && storage::ioOk; i += 40) {
    std::string key = storage::AppointmentKey{6, 2450000 + i, 9, 0}.indexKey();
    std::int32_t ref = 0;
    storage::searchKey(other, ref, key);
  }
  ASSERT_FALSE(storage::ioOk) << "the cache never needed a write";
  script.clear();
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    Appointment moved = a;
    moved.record.key = {6, day(2, 3, 1993), 10, 0};
    moved.record.text = "Verschoben";
    moved.editState = esKeyChanged;
    EXPECT_FALSE(storeAppointment(moved, *file));
    ASSERT_EQ(script.questions().size(), static_cast<std::size_t>(attempt + 1)) << "the message each time";
    EXPECT_EQ(script.questions().back().type, common::Question::Type::fileError);
    storage::AppointmentRecord r;
    ASSERT_TRUE(storage::readAppointment(*file, a.recordNumber, r));
    EXPECT_EQ(r.key, a.record.key) << "the record stays where it was";
    EXPECT_EQ(r.text, "");
  }
  std::filesystem::remove(small.host("FILLER"));
  Appointment moved = a;
  moved.record.key = {6, day(2, 3, 1993), 10, 0};
  moved.record.text = "Verschoben";
  moved.editState = esKeyChanged;
  EXPECT_TRUE(storeAppointment(moved, *file));
  EXPECT_EQ(contents(), std::vector<std::string>{"02.03.1993 10:00 Verschoben"});
  storage::closeIndex(other);
  storage::commitAppointmentFile(*file, false);
}

}  // namespace
}  // namespace appointments
