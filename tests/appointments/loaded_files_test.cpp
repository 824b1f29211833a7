/*
 * Checks how loaded appointment files are shared, saved, renamed and rolled back, mostly by
 * comparing bytes on disk with a snapshot. The fixture writes and closes one file; a test then
 * loads it through an AppointmentList, alters it with change(), queues answers in script and calls
 * the save or release function. Answers have to be queued before the call that asks for them.
 * Questions, notices and disk contents are examined afterwards, with disposeAll() called first
 * where the appointments must be read back from disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "appointments_fixture.h"
#include "platform/cp437.h"

namespace appointments {
namespace {

using testing_support::day;
using testing_support::hostBytes;

class LoadedFilesTest : public testing_support::AppointmentsTest {
 protected:
  // PRIVAT.TQ7 with two appointments, closed properly; its bytes as they are then.
  void SetUp() override {
    AppointmentsTest::SetUp();
    openFile();
    put(day(5, 3, 1993), 9, 0, "Arzt");
    put(day(6, 3, 1993), 10, 0, "Friseur");
    // Commit and close come before the snapshot, so that dataBefore and indexBefore hold the
    // finished files with both appointments. The rollback tests compare against exactly these
    // bytes.
    storage::commitAppointmentFile(*file, true);
    file.reset();
    dataBefore = hostBytes(drive.host("PRIVAT.TQ7"));
    indexBefore = hostBytes(drive.host("PRIVAT.TDX"));
    ASSERT_FALSE(dataBefore.empty());
    // Drops the notices caused by building the file, because one test compares the whole event
    // list.
    notices.log.clear();
  }

  // The list gets the result even on failure, so list.file is null when the file was not opened.
  // The list only borrows the pointer; loadedFiles() owns the file.
  storage::AppointmentFile* load(AppointmentList& list, const std::string& n) {
    list.file = loadedFiles().findOrOpenFile(n);
    return list.file;
  }

  // The 7th of March lies after both appointments of SetUp, so "neu" comes last when the texts are
  // read back in date order. A failing ASSERT leaves only this helper, not the calling test.
  void change(storage::AppointmentFile& f) {
    Appointment a = newAppointment(&f);
    a.record.key = {6, day(7, 3, 1993), 11, 0};
    a.record.text = "neu";
    a.editState = esKeyChanged;
    ASSERT_TRUE(storeAppointment(a, f));
  }

  // Goes through loadedFiles() and therefore sees the loaded state if the file is still loaded;
  // call disposeAll() first to see the disk. A file that cannot be opened gives an empty result.
  // The file stays loaded afterwards.
  std::vector<std::string> textsIn(const std::string& n) {
    AppointmentList list;
    std::vector<std::string> out;
    if (load(list, n) == nullptr) return out;
    EXPECT_TRUE(loadPeriod(list, 1, openEndDay - 1, list.textPattern, true));
    for (std::size_t i = 0; i < list.size(); ++i) out.push_back(list.at(i).record.text);
    return out;
  }

  std::vector<std::uint8_t> dataBefore, indexBefore;
};

// The second name differs in case and has no extension, yet must lead to the same object: names
// are completed before they are compared. A refused creation returns null and adds no entry.
TEST_F(LoadedFilesTest, OneFileSharedByName) {
  AppointmentList a, b;
  ASSERT_NE(load(a, name), nullptr);
  EXPECT_EQ(load(b, "d:\\privat"), a.file);
  EXPECT_EQ(loadedFiles().size(), 1u);
  script.answer(common::cmNo);  // "Neue Datei anlegen?"
  EXPECT_EQ(loadedFiles().findOrOpenFile(drive.dos("FEHLT.TQ7")), nullptr);
  EXPECT_EQ(loadedFiles().size(), 1u);
}

TEST_F(LoadedFilesTest, DiscardingRollsBackByteForByte) {
  AppointmentList list;
  ASSERT_NE(load(list, name), nullptr);
  change(*list.file);
  script.answer(common::cmNo);
  // True means that the window may close, which holds for "no" as well as for "yes"; only
  // cancelling gives false.
  EXPECT_TRUE(askSaveOnClose(list));
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].text, std::string("\x03Änderungen in "_cp) + name + " speichern?");
  EXPECT_EQ(script.questions()[0].buttons, common::buttonsYesNoCancel);
  EXPECT_EQ(hostBytes(drive.host("PRIVAT.TQ7")), dataBefore);
  EXPECT_EQ(hostBytes(drive.host("PRIVAT.TDX")), indexBefore);
  loadedFiles().disposeAll();
  EXPECT_EQ(textsIn(name), (std::vector<std::string>{"Arzt", "Friseur"}));
}

// The backup holds the bytes from opening, without "neu", while the data file keeps the change.
TEST_F(LoadedFilesTest, KeepingLeavesTheOpeningStateAsBackup) {
  AppointmentList list;
  ASSERT_NE(load(list, name), nullptr);
  change(*list.file);
  script.answer(common::cmYes);
  EXPECT_TRUE(askSaveOnClose(list));
  EXPECT_EQ(hostBytes(drive.host("PRIVAT.BAK")), dataBefore);
  loadedFiles().disposeAll();
  EXPECT_EQ(textsIn(name), (std::vector<std::string>{"Arzt", "Friseur", "neu"}));
}

// Cancelling must use up nothing: the file stays changed and uncommitted, and a later "no" can
// still restore the opening bytes.
TEST_F(LoadedFilesTest, CancelKeepsTheWindowAndTheChanges) {
  AppointmentList list;
  ASSERT_NE(load(list, name), nullptr);
  change(*list.file);
  script.answer(common::cmCancel);
  EXPECT_FALSE(askSaveOnClose(list));
  EXPECT_FALSE(list.file->committed);
  EXPECT_TRUE(list.file->changed);
  script.answer(common::cmNo);
  EXPECT_TRUE(askSaveOnClose(list));
  EXPECT_EQ(hostBytes(drive.host("PRIVAT.TQ7")), dataBefore);
}

TEST_F(LoadedFilesTest, NoQuestionWhenAnotherWindowShowsTheFileOrNothingChanged) {
  AppointmentList list;
  ASSERT_NE(load(list, name), nullptr);
  change(*list.file);
  // Stands for a second window on the same file. Closing is then allowed without a question, and
  // committed stays false because the decision is left to the last window.
  notices.otherWindow = true;
  EXPECT_TRUE(askSaveOnClose(list));
  EXPECT_TRUE(script.questions().empty());
  EXPECT_FALSE(list.file->committed);

  AppointmentList other;
  EXPECT_EQ(load(other, drive.dos("ANDERE.TQ7")), nullptr);  // "Neue Datei anlegen?" unanswered: not made
  // Clears the recorded creation question, so that the later check for an empty question list
  // covers only the closing.
  script.clear();
  script.answer(common::cmYes);
  ASSERT_NE(load(other, drive.dos("ANDERE.TQ7")), nullptr);
  script.clear();
  notices.otherWindow = false;
  EXPECT_TRUE(askSaveOnClose(other));
  EXPECT_TRUE(script.questions().empty());
  EXPECT_FALSE(std::filesystem::exists(drive.host("ANDERE.TQ7")));  // an untouched new file leaves nothing
}

TEST_F(LoadedFilesTest, UnnamedFileMustGetANameFirst) {
  support::ScopedCurrentDirectory here(drive.hostRoot());
  const std::string unnamed = drive.dos("NEU0003.TQ7");
  AppointmentList list;
  script.answer(common::cmYes);
  ASSERT_NE(load(list, unnamed), nullptr);
  change(*list.file);
  script.clear();
  // Cancelling the naming step cancels the whole closing, although saving was already agreed to.
  script.answer(common::cmYes).answer(common::cmCancel);  // save? yes; "Speichern unter..." cancelled
  EXPECT_FALSE(askSaveOnClose(list));
  EXPECT_EQ(script.questions().back().title, "Speichern unter...");

  script.clear();
  // The questions come in this order: 0 save, 1 name ("privat"), 2 overwrite, 3 name again
  // ("TERMINE"). Hence index 2 below is the overwrite question, and refusing it leads back to the
  // name instead of ending the closing.
  script.answer(common::cmYes).answerText("privat");  // an existing file, and not loaded
  script.answer(common::cmNo).answerText("TERMINE");  // "überschreiben?" no, then a new name
  EXPECT_TRUE(askSaveOnClose(list));
  EXPECT_EQ(list.file->dataName, drive.dos("TERMINE.TQ7"));
  EXPECT_EQ(script.questions()[2].text, std::string("Datei ") + name + std::string(" überschreiben?"_cp));
  // The rename notice carries the old name in fileName and the new one in text, so that a receiver
  // can match the file it knows and then take over the new name.
  EXPECT_EQ(notices.log.back().event, 1048);
  EXPECT_EQ(notices.log.back().fileName, unnamed);
  EXPECT_EQ(notices.log.back().text, drive.dos("TERMINE.TQ7"));
  EXPECT_FALSE(std::filesystem::exists(drive.host("NEU0003.TQ7")));
  loadedFiles().disposeAll();
  EXPECT_EQ(textsIn(drive.dos("TERMINE.TQ7")), std::vector<std::string>{"neu"});
  EXPECT_EQ(hostBytes(drive.host("PRIVAT.TQ7")), dataBefore);
}

TEST_F(LoadedFilesTest, SavingAsALoadedFileIsRefused) {
  AppointmentList list, other;
  ASSERT_NE(load(list, name), nullptr);
  script.answer(common::cmYes);
  ASSERT_NE(load(other, drive.dos("ZWEI.TQ7")), nullptr);
  script.clear();
  // Question 0 asks for the name, 1 is the refusal and 2 asks again. "drei" is then completed to
  // DREI.TQ7, and the index file follows with the same base name.
  script.answerText(name).answer(common::cmOK).answerText("drei");
  EXPECT_TRUE(saveFileAs(*other.file));
  EXPECT_EQ(script.questions()[1].text,
            std::string("Datei ist bereits geladen und kann jetzt nicht überschrieben werden!"_cp));
  EXPECT_EQ(other.file->dataName, drive.dos("DREI.TQ7"));
  EXPECT_EQ(other.file->indexName, drive.dos("DREI.TDX"));
  EXPECT_TRUE(std::filesystem::exists(drive.host("DREI.TDX")));
}

TEST_F(LoadedFilesTest, NewFileNamesSkipLoadedAndExistingOnes) {
  support::ScopedCurrentDirectory here(drive.hostRoot());
  EXPECT_EQ(loadedFiles().newFileName(), drive.dos("NEU0000.TQ7"));
  // copy_file throws if the target exists, so this step also relies on newFileName() only
  // proposing a name and creating nothing. Afterwards 0000 is taken on disk and 0001 by a loaded
  // file, which leaves 0002.
  std::filesystem::copy_file(drive.host("PRIVAT.TQ7"), drive.host("NEU0000.TQ7"));
  AppointmentList list;
  script.answer(common::cmYes);
  ASSERT_NE(load(list, drive.dos("NEU0001.TQ7")), nullptr);
  EXPECT_EQ(loadedFiles().newFileName(), drive.dos("NEU0002.TQ7"));
}

struct UnnamedCase {
  const char* name;
  bool unnamed;
};

class UnnamedNames : public ::testing::TestWithParam<UnnamedCase> {};

TEST_P(UnnamedNames, NeuFourDigitsOrDashes) {
  EXPECT_EQ(isUnnamedFile(GetParam().name), GetParam().unnamed) << GetParam().name;
}

// The directory is ignored. After NEU exactly four characters must follow, each a digit or a dash,
// then the extension TQ7: "--1-" passes, "003" is too short, "00033" too long and "A003" has a
// letter.
INSTANTIATE_TEST_SUITE_P(Cases, UnnamedNames,
                         ::testing::Values(UnnamedCase{"C:\\NEU0003.TQ7", true}, UnnamedCase{"D:\\X\\NEU--1-.TQ7", true},
                                           UnnamedCase{"C:\\NEU003.TQ7", false}, UnnamedCase{"C:\\NEU0003.TQ8", false},
                                           UnnamedCase{"C:\\NEUA003.TQ7", false}, UnnamedCase{"C:\\NEU00033.TQ7", false},
                                           UnnamedCase{"C:\\PRIVAT.TQ7", false}));

TEST_F(LoadedFilesTest, ReleaseDisposesOnlyWhenNoWindowShowsTheFile) {
  AppointmentList list;
  ASSERT_NE(load(list, name), nullptr);
  notices.stillShown = true;
  loadedFiles().releaseFile(list.file);
  EXPECT_EQ(loadedFiles().size(), 1u);
  notices.stillShown = false;
  // Each release sends 1080 to ask whether the file is still shown; 1052 follows only when it is
  // disposed of, hence 1080, 1080, 1052. After this call list.file must not be used any more, so
  // the name is taken from the notice.
  loadedFiles().releaseFile(list.file);
  EXPECT_EQ(loadedFiles().size(), 0u);
  EXPECT_EQ(notices.events(), (std::vector<int>{1080, 1080, 1052}));
  EXPECT_EQ(notices.log.back().fileName, name);
  EXPECT_EQ(hostBytes(drive.host("PRIVAT.TQ7")), dataBefore);
}

TEST_F(LoadedFilesTest, SaveKeepsChangesAndStartsAfresh) {
  AppointmentList list;
  ASSERT_NE(load(list, name), nullptr);
  change(*list.file);
  saveFile(*list.file);
  EXPECT_FALSE(list.file->changed);
  EXPECT_FALSE(list.file->dataBackupName.empty());
  EXPECT_EQ(script.questions().back().text, std::string("Datei ") + name + " wurde gespeichert!");
  EXPECT_EQ(hostBytes(drive.host("PRIVAT.BAK")), dataBefore);
  // Taken after saving: these bytes, which include "neu", are the new rollback target. Going back
  // to the first opening would give dataBefore instead.
  const std::vector<std::uint8_t> saved = hostBytes(drive.host("PRIVAT.TQ7"));
  // Discarding now goes back to the saved state, not to the first opening.
  Appointment more = newAppointment(list.file);
  more.record.key = {6, day(8, 3, 1993), 8, 0};
  more.editState = esKeyChanged;
  ASSERT_TRUE(storeAppointment(more, *list.file));
  script.answer(common::cmNo);
  EXPECT_TRUE(askSaveOnClose(list));
  EXPECT_EQ(hostBytes(drive.host("PRIVAT.TQ7")), saved);
}

}  // namespace
}  // namespace appointments
