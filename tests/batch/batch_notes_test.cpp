// "--list --notes": each appointment's note below its line, indented; appointments
// without a note, an empty note and a missing note file print nothing more, and a note
// that cannot be read is reported while the list goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "appointments/appointment.h"
#include "appointments/appointment_store.h"
#include "batch/batch_options.h"
#include "batch/batch_run.h"
#include "platform/cp437.h"
#include "storage/appointment_file.h"
#include "storage/storage_status.h"
#include "support/host_files.h"
#include "support/scoped_env.h"
#include "support/temp_drive.h"

namespace batch {
namespace {

using testing::day;
using testing::Strings;
namespace fs = std::filesystem;

class BatchNotesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    storage::initStorage();
    storage::setCurrentSettings(storage::initialSettings());
    support::writeHostFile(drive.host("MV4.CFG"), "LADEKALENDER=DEUTSCH\r\n");  // dates as installed
    storage::AppointmentFile file;
    ASSERT_TRUE(storage::openAppointmentFile(file, drive.dos("PRIVAT.TQ7"), false, false));
    ASSERT_TRUE(storage::ensureFilesOpen(file));
    // One appointment a day from 1 October 2025, with these note numbers.
    const std::int32_t notes[] = {1, 0, 2, 3, 4};
    for (int i = 0; i < 5; ++i) {
      appointments::Appointment a = appointments::newAppointment(&file);
      a.record.key = {6, day(1 + i, 10, 2025), 9, 0};
      a.record.text = "Termin " + std::to_string(i + 1);
      a.record.noteNumber = notes[i];
      a.editState = appointments::esKeyChanged;
      ASSERT_TRUE(appointments::storeAppointment(a, file));
    }
    storage::commitWithoutQuestion(file);
    fs::create_directories(drive.host("PRIVAT"));
    support::writeHostFile(drive.host("PRIVAT/00000001.NTZ"), std::string("Grüße\r\n  eingerückt\r\n\x1A"_cp));
    support::writeHostFile(drive.host("PRIVAT/00000002.NTZ"), "\x1A");  // empty; 3 has no file
  }

  support::ScopedEnv programDirectory{"MV4DIR", MOLVENDA_PROGRAM_DIR};
  support::TempDrive drive;
  support::ScopedCurrentDirectory cwd{drive.hostRoot()};
};

TEST_F(BatchNotesTest, NotesFollowTheirAppointmentsIndented) {
  testing::BatchRun r = testing::runBatchInMemory({"--list", "PRIVAT", "--notes"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.lines(), (Strings{" 1.10. 2025, 09:00 Termin 1", "        Grüße", "          eingerückt",
                                " 2.10. 2025, 09:00 Termin 2", " 3.10. 2025, 09:00 Termin 3",
                                " 4.10. 2025, 09:00 Termin 4", " 5.10. 2025, 09:00 Termin 5"}));
  EXPECT_EQ(r.err, "");
  // Without --notes only the appointments; in code page 437 on another locale.
  EXPECT_EQ(testing::runBatchInMemory({"--list", "PRIVAT"}).lines().size(), 5u);
  testing::BatchRun cp437 = testing::runBatchInMemory({"--list", "PRIVAT", "--notes", "--to", "1.10.2025"}, false);
  EXPECT_EQ(cp437.lines()[1], std::string("        Grüße"_cp));
  EXPECT_FALSE(fs::exists(drive.host("PRIVAT/00000003.NTZ")));
}

TEST_F(BatchNotesTest, ANoteThatCannotBeReadIsReportedAndTheListGoesOn) {
  fs::create_directories(drive.host("PRIVAT/00000004.NTZ"));
  testing::BatchRun r = testing::runBatchInMemory({"--list", "PRIVAT", "--notes", "--from", "4.10.2025"});
  EXPECT_EQ(r.lines(), (Strings{" 4.10. 2025, 09:00 Termin 4", " 5.10. 2025, 09:00 Termin 5"}));
  EXPECT_NE(r.err.find("00000004.NTZ"), std::string::npos) << r.err;
  EXPECT_EQ(r.code, 2);  // a file error, though the list is whole
}

TEST(BatchNotesOptions, OnlyTheListTakesNotes) {
  BatchParse list = parseBatchOptions({"--list", "PRIVAT", "--notes"});
  ASSERT_TRUE(list.options.has_value());
  EXPECT_TRUE(list.options->notes);
  EXPECT_FALSE(parseBatchOptions({"--list", "PRIVAT"}).options->notes);
  BatchParse today = parseBatchOptions({"--today", "PRIVAT", "--notes"});
  EXPECT_FALSE(today.options.has_value());
  EXPECT_EQ(platform::cp437ToUtf8(today.error), "Ungültiger Parameter! (--notes)");
}

}  // namespace
}  // namespace batch
