// Deleting the notes no appointment uses: from a list of numbers and from the list
// file packing writes, only in the notes directory of that appointment file, and
// through packing itself after "Unbenutzte Notiz-Dateien löschen?".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "appointments/appointments_fixture.h"
#include "notes/note_file.h"
#include "notes/orphan_notes.h"
#include "platform/cp437.h"
#include "storage/appointment_file.h"
#include "support/host_files.h"

namespace notes {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace fs = std::filesystem;

// The tests put note files on the temporary drive, run the deletion for the appointment file in
// name, and compare the names that remain in the directory.
class OrphanNotesTest : public appointments::testing_support::AppointmentsTest {
 protected:
  // The storage hooks are global, so the functions set by a test are removed before the next one
  // runs.
  void TearDown() override {
    storage::storageHooks().deleteOrphanNotes = {};
    storage::storageHooks().hintText = {};
    AppointmentsTest::TearDown();
  }
  void makeNotes(std::string_view dirName, std::initializer_list<int> numbers) {
    fs::create_directories(drive.host(std::string(dirName)));
    for (int n : numbers) {
      char noteName[32];
      std::snprintf(noteName, sizeof noteName, "/%08d.NTZ", n);
      support::writeHostFile(drive.host(std::string(dirName)) + noteName, "Notiz\x1A");
    }
  }
  // The names in a directory of the drive, sorted.
  std::set<std::string> namesIn(std::string_view dirName) {
    // A set makes the comparison independent of the order in which the host lists the directory.
    // Subdirectories are listed too.
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(drive.host(std::string(dirName))))
      names.insert(e.path().filename().string());
    return names;
  }
};

TEST_F(OrphanNotesTest, AnEmptyListDeletesEveryNoteOfThatFileAndOnlyOfThatFile) {
  makeNotes("PRIVAT", {1, 2, 5});
  makeNotes("ANDERE", {1, 2});
  support::writeHostFile(drive.host("PRIVAT/LIESMICH.TXT"), "bleibt");
  support::writeHostFile(drive.host("00000001.NTZ"), "beside the directory: not a note of it");
  fs::create_directories(drive.host("PRIVAT/00000009.NTZ"));  // a directory, not a note file
  // An empty list means that no note is in use, so all three files go. The directory 00000009.NTZ
  // is neither deleted nor counted. The span is spelled out to choose the overload that takes
  // numbers, as the other one takes the name of a list file.
  EXPECT_EQ(deleteOrphanNotes(std::span<const std::int32_t>(), name), 3);
  EXPECT_EQ(namesIn("PRIVAT"), (std::set<std::string>{"LIESMICH.TXT", "00000009.NTZ"}));
  EXPECT_EQ(namesIn("ANDERE"), (std::set<std::string>{"00000001.NTZ", "00000002.NTZ"}));
  EXPECT_TRUE(fs::exists(drive.host("00000001.NTZ")));
  EXPECT_THAT(script.questions(), IsEmpty());
}

TEST_F(OrphanNotesTest, OnlyTheNotesNotInTheListGo) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> used;
    std::set<std::string> left;
  };
  // Order and repetition in the list play no part. Of 7, 0, -3 and 4 just the 4 matches a file, so
  // it is the one note kept.
  const Case cases[] = {
      {"some used", {3, 1}, {"00000001.NTZ", "00000003.NTZ"}},
      {"all used, one twice", {1, 2, 3, 4, 9, 2}, {"00000001.NTZ", "00000002.NTZ", "00000003.NTZ", "00000004.NTZ",
                                                    "00000009.NTZ"}},
      {"numbers without a file, or without meaning", {7, 0, -3, 4}, {"00000004.NTZ"}},
  };
  for (const Case& c : cases) {
    // The call deletes files, so each case needs the full set of notes again.
    fs::remove_all(drive.host("PRIVAT"));
    makeNotes("PRIVAT", {1, 2, 3, 4, 9});
    support::writeHostFile(drive.host("PRIVAT/42.NTZ"), "looks like a note, is none");
    deleteOrphanNotes(std::span<const std::int32_t>(c.used), name);
    EXPECT_EQ(namesIn("PRIVAT"), c.left) << c.what;
  }
  // A note file whose host name is in lower case is the note of its number.
  fs::remove_all(drive.host("PRIVAT"));
  // An empty list of numbers makes the directory alone. The lower-case files are then written by
  // hand.
  makeNotes("PRIVAT", {});
  support::writeHostFile(drive.host("PRIVAT/00000005.ntz"), "\x1A");
  support::writeHostFile(drive.host("PRIVAT/00000006.ntz"), "\x1A");
  const std::vector<std::int32_t> five{5};
  EXPECT_EQ(deleteOrphanNotes(std::span<const std::int32_t>(five), name), 1);
  EXPECT_EQ(namesIn("PRIVAT"), (std::set<std::string>{"00000005.ntz"}));
}

TEST_F(OrphanNotesTest, WithoutANotesDirectoryNothingHappens) {
  EXPECT_EQ(deleteOrphanNotes(std::span<const std::int32_t>(), name), 0);
  EXPECT_FALSE(fs::exists(drive.host("PRIVAT")));
  // The wait notice does not appear either when there is no directory to go through.
  EXPECT_THAT(script.waitNotices(), IsEmpty());
}

TEST_F(OrphanNotesTest, TheListFileOfPackingAndItsWaitNotice) {
  makeNotes("PRIVAT", {1, 2, 3, 258});
  storage::storageHooks().hintText = [](int context) {
    return context == 1715 ? std::string("Nicht mehr benötigte Notizen werden gelöscht ..."_cp) : std::string();
  };
  // 3 and 258 as 4-byte numbers, and two bytes of a number cut off.
  support::writeHostFile(drive.host("LISTE.TMP"), std::string("\x03\0\0\0\x02\x01\0\0\x01\0", 10));
  EXPECT_EQ(deleteOrphanNotes(drive.dos("LISTE.TMP"), name), 2);
  EXPECT_EQ(namesIn("PRIVAT"), (std::set<std::string>{"00000003.NTZ", "00000258.NTZ"}));
  // The empty second entry is the notice being taken down again after the work.
  EXPECT_THAT(script.waitNotices(), ElementsAre(std::string("Nicht mehr benötigte Notizen werden gelöscht ..."_cp), ""));

  // A list that cannot be read deletes nothing.
  script.answer(common::giveUpAnswer);
  // An unreadable list must not be treated as an empty one, since an empty list would delete all
  // the notes.
  EXPECT_EQ(deleteOrphanNotes(drive.dos("FEHLT.TMP"), name), 0);
  EXPECT_EQ(namesIn("PRIVAT"), (std::set<std::string>{"00000003.NTZ", "00000258.NTZ"}));
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].fileName, drive.dos("FEHLT.TMP"));
}

TEST_F(OrphanNotesTest, DecodingTheList) {
  EXPECT_THAT(decodeNoteNumbers({}), IsEmpty());
  // The 13 bytes give three signed numbers. FF FF FF 7F is the largest positive one, four times FF
  // is -1, and the single 9 at the end is dropped.
  const std::uint8_t bytes[] = {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 9};
  EXPECT_THAT(decodeNoteNumbers(bytes), ElementsAre(1, 0x7FFFFFFF, -1));
}

// Packing: the records kept give the list, and the answer to the question decides.
class PackingNotesTest : public OrphanNotesTest {
 protected:
  void SetUp() override {
    OrphanNotesTest::SetUp();
    openFile();
    // Storage reaches the notes code only through this hook. The count of deleted notes is not
    // passed on.
    storage::storageHooks().deleteOrphanNotes = [](std::string_view list, std::string_view dataName) {
      notes::deleteOrphanNotes(list, dataName);
    };
    // Five appointments with the notes 1 to 5, note 9 of none; the ones with 2 and 4 go.
    for (int i = 1; i <= 5; ++i) {
      appointments::Appointment a = make(appointments::testing_support::day(i, 3, 1993), 10, 0, "T" + std::to_string(i));
      a.record.noteNumber = i;
      a.editState = appointments::esKeyChanged;
      ASSERT_TRUE(appointments::storeAppointment(a, *file));
      // Kept after storing, so that the deletion below works on the appointment as
      // storeAppointment() left it.
      stored.push_back(a);
    }
    makeNotes("PRIVAT", {1, 2, 3, 4, 5, 9});
    // These are indexes, and index 1 holds the appointment with note 2, index 3 the one with note
    // 4. Deleting the appointments leaves their note files for packing to find.
    for (int i : {1, 3}) {
      appointments::Appointment gone = stored[static_cast<std::size_t>(i)];
      gone.editState = appointments::esDelete;
      ASSERT_TRUE(appointments::storeAppointment(gone, *file));
    }
    // Drops what the preparation may have recorded, so that a test counts the questions of packing
    // alone.
    script.clear();
  }
  std::vector<appointments::Appointment> stored;
};

TEST_F(PackingNotesTest, YesDeletesExactlyTheOrphans) {
  script.answer(common::cmYes);
  storage::packAppointmentFile(*file);
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].text, std::string("Unbenutzte Notiz-Dateien löschen?"_cp));
  // Notes 2 and 4 lost their appointments and 9 never had one. The other three are still referred
  // to by the records kept.
  EXPECT_EQ(namesIn("PRIVAT"), (std::set<std::string>{"00000001.NTZ", "00000003.NTZ", "00000005.NTZ"}));
  EXPECT_THAT(contents(), ElementsAre("01.03.1993 10:00 T1", "03.03.1993 10:00 T3", "05.03.1993 10:00 T5"));
}

TEST_F(PackingNotesTest, NoKeepsEveryNote) {
  script.answer(common::cmNo);
  storage::packAppointmentFile(*file);
  EXPECT_EQ(namesIn("PRIVAT").size(), 6u);
  // The answer concerns the note files alone: the two deleted appointments are gone after packing
  // in this case too.
  EXPECT_EQ(contents().size(), 3u);
}

}  // namespace
}  // namespace notes
