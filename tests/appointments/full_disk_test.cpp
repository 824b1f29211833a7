#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appointments/insert_appointment.h"
#include "appointments_fixture.h"
#include "support/small_drive.h"

namespace appointments {
namespace {

using testing_support::day;

class FullDiskTest : public testing_support::AppointmentsTest {};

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

}  // namespace
}  // namespace appointments
