// Note files on a temporary drive: the notes directory beside the appointment file,
// names and numbers, the first free number, reading (end mark, too long, a directory
// in the note's place) and writing (the end mark, replacing a note whole), and the
// copy of a note into another file's notes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/prompter.h"
#include "common/scripted_prompter.h"
#include "notes/note_copy.h"
#include "notes/note_file.h"
#include "platform/cp437.h"
#include "support/host_files.h"
#include "support/small_drive.h"
#include "support/temp_drive.h"

namespace notes {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace fs = std::filesystem;

// Each test has a temporary drive of its own. Names from drive.dos() go to the code under test,
// while drive.host() gives the path of the same file on the host, where the tests prepare and
// check the bytes. Questions are answered from the script in the order in which the answers were
// queued.
class NoteFileTest : public ::testing::Test {
 protected:
  // The notes directory of PRIVAT.TQ7 with note files of these numbers (text "Notiz n").
  void makeNotes(std::initializer_list<int> numbers, std::string_view dirName = "PRIVAT") {
    // The directory is made even for an empty list, which gives a file whose notes directory
    // exists but holds nothing.
    fs::create_directories(drive.host(std::string(dirName)));
    for (int n : numbers) {
      char name[32];
      std::snprintf(name, sizeof name, "/%08d.NTZ", n);
      support::writeHostFile(drive.host(std::string(dirName)) + name, "Notiz " + std::to_string(n) + "\x1A");
    }
  }
  // The name starts with a slash because it is appended to the host path of the directory: 3 and
  // "ZIEL" give ZIEL/00000003.NTZ on the drive.
  std::string noteHost(int n, std::string_view dirName = "PRIVAT") {
    char name[32];
    std::snprintf(name, sizeof name, "/%08d.NTZ", n);
    return drive.host(std::string(dirName)) + name;
  }

  support::TempDrive drive;
  common::ScriptedPrompter script;
  // Declared after script because it refers to it. Members are destroyed in reverse order, so the
  // prompter is taken out before the script goes away.
  common::ScopedPrompter installed{script};
  // Both names are built from drive, so they must stay below it in the class.
  std::string data = drive.dos("PRIVAT.TQ7");
  std::string dir = drive.dos("PRIVAT\\");
};

TEST_F(NoteFileTest, NamesOfDirectoryAndFiles) {
  EXPECT_EQ(notesDirectoryName("C:\\TERMINE\\PRIVAT.TQ7"), "C:\\TERMINE\\PRIVAT\\");
  // Just the extension of the last part is dropped. The dot in the directory A.B must not be taken
  // for its start.
  EXPECT_EQ(notesDirectoryName("D:\\A.B\\PRIVAT.TQ7"), "D:\\A.B\\PRIVAT\\");
  struct Case {
    std::int32_t number;
    const char* name;
  };
  // Eight digits are the least width, not a limit: 42 is padded to 00000042, while 100000000 keeps
  // its nine digits. Each name is also read back into its number, so the two functions are checked
  // against each other.
  for (const Case& c : {Case{42, "00000042.NTZ"}, Case{1, "00000001.NTZ"}, Case{99999999, "99999999.NTZ"},
                        Case{100000000, "100000000.NTZ"}}) {
    EXPECT_EQ(noteFileName(c.number, "C:\\TERMINE\\PRIVAT\\"), std::string("C:\\TERMINE\\PRIVAT\\") + c.name);
    EXPECT_EQ(noteNumberOfFileName(c.name), c.number) << c.name;
  }
  // Names that are no note file's: 0, short or extra zeros, other extensions, letters.
  for (const char* other : {"00000000.NTZ", "42.NTZ", "000000042.NTZ", "00000042.TXT", "0000004X.NTZ",
                            "00000042.NTZ.~MV", "99999999999.NTZ", ".NTZ", ""})
    EXPECT_EQ(noteNumberOfFileName(other), 0) << other;
  // The extension may be in either case. The digits are stricter: 42 is accepted as 00000042 and
  // in none of its shorter or longer spellings above, and 99999999999 would not fit into 32 bits.
  EXPECT_EQ(noteNumberOfFileName("00000042.ntz"), 42);
}

TEST_F(NoteFileTest, TheNotesDirectoryIsMadeWhenMissing) {
  ASSERT_FALSE(fs::exists(drive.host("PRIVAT")));
  EXPECT_EQ(notesDirectory(data), dir);
  EXPECT_TRUE(fs::is_directory(drive.host("PRIVAT")));
  // A directory that exists is no error. The call can be repeated and gives the same name, with
  // the backslash at its end.
  EXPECT_EQ(notesDirectory(data), dir);  // there already
  EXPECT_THAT(script.questions(), IsEmpty());
}

TEST_F(NoteFileTest, ANotesDirectoryThatCannotBeMadeIsReportedAndRetried) {
  support::writeHostFile(drive.host("PRIVAT"), "a file in the way");
  script.answer(common::giveUpAnswer);
  // Giving up ends the attempt after one question, and the empty optional tells the caller that
  // there is no directory to use.
  EXPECT_EQ(notesDirectory(data), std::nullopt);
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].type, common::Question::Type::fileError);
  // The question names the directory without the backslash that notesDirectory() puts at the end.
  EXPECT_EQ(script.questions()[0].fileName, drive.dos("PRIVAT"));
  EXPECT_EQ(support::readHostFile(drive.host("PRIVAT")), "a file in the way");

  // The user clears the way and retries.
  script.clear();
  script.answer(common::retryAnswer);
  fs::remove(drive.host("PRIVAT"));
  EXPECT_EQ(notesDirectory(data), dir);
  EXPECT_TRUE(fs::is_directory(drive.host("PRIVAT")));
}

TEST_F(NoteFileTest, FirstFreeNumber) {
  struct Case {
    const char* what;
    std::vector<int> existing;
    std::int32_t expected;
  };
  // The lowest gap wins, not the highest number plus one: 1, 2, 4, 5 gives 3, and 2, 3 gives 1.
  for (const Case& c : {Case{"none", {}, 1}, Case{"one to seven", {1, 2, 3, 4, 5, 6, 7}, 8},
                        Case{"a gap", {1, 2, 4, 5}, 3}, Case{"gap at one", {2, 3}, 1}}) {
    // Each case starts from an empty directory, or notes of the case before would fill its gaps.
    fs::remove_all(drive.host("PRIVAT"));
    fs::create_directories(drive.host("PRIVAT"));
    for (int n : c.existing) support::writeHostFile(noteHost(n), "\x1A");
    EXPECT_EQ(firstFreeNoteNumber(dir), c.expected) << c.what;
  }
  // A missing directory has every number free.
  EXPECT_EQ(firstFreeNoteNumber(drive.dos("FEHLT\\")), 1);
  // Whatever stands under a note's name takes it: a directory, a lower-case name. Names
  // that only look alike ("1.NTZ") do not.
  fs::remove_all(drive.host("PRIVAT"));
  fs::create_directories(drive.host("PRIVAT/00000001.NTZ"));
  support::writeHostFile(drive.host("PRIVAT/00000002.ntz"), "\x1A");
  support::writeHostFile(drive.host("PRIVAT/3.NTZ"), "\x1A");
  // 1 is taken by the directory and 2 by the lower-case file. The name for 3 would be
  // 00000003.NTZ, so 3.NTZ leaves that number free.
  EXPECT_EQ(firstFreeNoteNumber(dir), 3);
}

TEST_F(NoteFileTest, FreeNumbersAreTakenOneAfterTheOther) {
  makeNotes({1, 3, 4});
  // The object remembers what it has handed out. No file is written between the calls, and still 2
  // is followed by 5, because 3 and 4 exist, and then by 6.
  FreeNoteNumbers free(dir);
  EXPECT_EQ(free.take(), 2);
  EXPECT_EQ(free.take(), 5);
  EXPECT_EQ(free.take(), 6);
}

TEST_F(NoteFileTest, ReadingTakesTheTextWithoutTheEndMark) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string text;
  };
  // Only an end mark in the last place is removed. Some literals are split because b and e are hex
  // digits and would otherwise become part of the escape before them.
  const Case cases[] = {
      {"only the end mark", "\x1A", ""},
      {"empty file", "", ""},
      {"two lines", "Zeile 1\r\nZeile 2\x1A", "Zeile 1\r\nZeile 2"},
      {"umlauts in code page 437", "Gr\x81\xE1" "e\x1A", "Gr\x81\xE1" "e"},
      {"an end mark inside stays", "a\x1A" "b\x1A", "a\x1A" "b"},
      {"no end mark: nothing lost", "von einem anderen Editor\r\n", "von einem anderen Editor\r\n"},
  };
  fs::create_directories(drive.host("PRIVAT"));
  for (const Case& c : cases) {
    support::writeHostFile(noteHost(7), c.bytes);
    // The old content shows that the text is replaced even when the note is empty.
    std::string text = "old";
    EXPECT_EQ(readNoteFile(noteFileName(7, dir), 65520, false, text), NoteRead::read) << c.what;
    EXPECT_EQ(text, c.text) << c.what;
  }
  std::string text = "old";
  // A missing file has a result of its own and asks nothing here, so the caller decides whether
  // that needs a question. The text is cleared all the same.
  EXPECT_EQ(readNoteFile(noteFileName(8, dir), 65520, false, text), NoteRead::missing);
  EXPECT_EQ(text, "");
  EXPECT_THAT(script.questions(), IsEmpty());
}

TEST_F(NoteFileTest, ANoteLongerThanTheLimitIsNotCutUnlessAsked) {
  fs::create_directories(drive.host("PRIVAT"));
  support::writeHostFile(noteHost(1), "abcdefghij\x1A");
  std::string text;
  // The file has 11 bytes, but the limit is compared with the 10 that remain without the end mark.
  EXPECT_EQ(readNoteFile(noteFileName(1, dir), 10, false, text), NoteRead::read);  // the end mark does not count
  EXPECT_EQ(text, "abcdefghij");
  EXPECT_EQ(readNoteFile(noteFileName(1, dir), 9, false, text), NoteRead::tooLong);
  EXPECT_EQ(text, "");
  // With cutting allowed the first 4 characters are delivered, yet the result is still tooLong. A
  // caller can thus tell a cut note from a whole one.
  EXPECT_EQ(readNoteFile(noteFileName(1, dir), 4, true, text), NoteRead::tooLong);
  EXPECT_EQ(text, "abcd");
  EXPECT_EQ(support::readHostFile(noteHost(1)), "abcdefghij\x1A");
}

TEST_F(NoteFileTest, ANoteFileThatIsADirectoryIsReportedNotRead) {
  fs::create_directories(drive.host("PRIVAT/00000003.NTZ"));
  // The retry leads to a second attempt, which fails in the same way, so two questions are
  // expected before the read gives up.
  script.answer(common::retryAnswer).answer(common::giveUpAnswer);
  std::string text = "old";
  EXPECT_EQ(readNoteFile(noteFileName(3, dir), 65520, false, text), NoteRead::failed);
  EXPECT_EQ(text, "");
  ASSERT_EQ(script.questions().size(), 2u);
  EXPECT_EQ(script.questions()[0].fileName, noteFileName(3, dir));
  EXPECT_EQ(script.questions()[0].code, platform::dosAccessDenied);

  // Writing into its place is refused the same way, and the directory stays.
  script.clear();
  script.answer(common::giveUpAnswer);
  EXPECT_FALSE(writeNoteFile(noteFileName(3, dir), "Text"));
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].type, common::Question::Type::fileError);
  EXPECT_TRUE(fs::is_directory(drive.host("PRIVAT/00000003.NTZ")));
  // The empty braces are the end iterator. The directory is the single entry, so the refused write
  // has left no temporary file beside it.
  EXPECT_THAT(std::vector<fs::path>(fs::directory_iterator(drive.host("PRIVAT")), {}),
              ElementsAre(fs::path(drive.host("PRIVAT/00000003.NTZ"))));
}

TEST_F(NoteFileTest, WritingAddsTheEndMark) {
  fs::create_directories(drive.host("PRIVAT"));
  // Writing does not make the notes directory here; the test has done so before.
  EXPECT_TRUE(writeNoteFile(noteFileName(1, dir), ""));
  EXPECT_EQ(support::readHostFile(noteHost(1)), "\x1A");  // an empty note is one byte
  const std::string text(std::string_view("Grüße\r\nzweite Zeile"_cp));
  EXPECT_TRUE(writeNoteFile(noteFileName(2, dir), text));
  EXPECT_EQ(support::readHostFile(noteHost(2)), text + "\x1A");
  std::string back;
  EXPECT_EQ(readNoteFile(noteFileName(2, dir), 65520, false, back), NoteRead::read);
  EXPECT_EQ(back, text);
  // Nothing else is left in the directory (the temporary file went into place).
  EXPECT_EQ(std::distance(fs::directory_iterator(drive.host("PRIVAT")), {}), 2);
}

TEST_F(NoteFileTest, AFullDiskLeavesTheOldNoteWhole) {
  // The drive has 65536 bytes. The old note takes 20001 and the filler 30720, which leaves at most
  // 14815 for a new note of 30001. Written over the old one it could fit by size, so the failure
  // also shows that the new text goes beside the old note first.
  support::SmallDrive small(64 * 1024);
  // The limited drive may be impossible to set up on a machine. The test is then skipped with the
  // reason instead of failing.
  if (!small.available()) GTEST_SKIP() << small.reason();
  fs::create_directories(small.host("PRIVAT"));
  const std::string old = std::string(20000, 'a') + "\x1A";
  support::writeHostFile(small.host("PRIVAT/00000001.NTZ"), old);
  support::writeHostFile(small.host("FILLER"), std::string(30 * 1024, 'f'));
  script.answer(common::giveUpAnswer);
  EXPECT_FALSE(writeNoteFile(small.dos("PRIVAT\\00000001.NTZ"), std::string(30000, 'b')));
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].type, common::Question::Type::fileError);
  EXPECT_EQ(support::readHostFile(small.host("PRIVAT/00000001.NTZ")), old);
  EXPECT_EQ(std::distance(fs::directory_iterator(small.host("PRIVAT")), {}), 1);  // no half file beside it
}

TEST_F(NoteFileTest, NoteTextOfAFileAndItsLines) {
  makeNotes({});
  support::writeHostFile(noteHost(4), "eins\r\nzwei\ndrei\rvier\r\n\r\nsechs\r\n\x1A");
  EXPECT_EQ(noteTextOf(data, 4), "eins\r\nzwei\ndrei\rvier\r\n\r\nsechs\r\n");
  // \r\n, \n and \r each end one line, with \r\n counted once. The empty line in the middle is
  // kept, but the line end after "sechs" opens no further line.
  EXPECT_THAT(noteLines(noteTextOf(data, 4)), ElementsAre("eins", "zwei", "drei", "vier", "", "sechs"));
  EXPECT_EQ(noteTextOf(data, 5), "");  // missing
  // 0 means no note, and it gives an empty text without a question, just as a missing file does.
  EXPECT_EQ(noteTextOf(data, 0), "");
  EXPECT_THAT(noteLines(""), IsEmpty());
  EXPECT_THAT(noteLines("ohne Zeilenende"), ElementsAre("ohne Zeilenende"));
  // Checked beforehand as well, so that the same check after the call says something about
  // noteTextOf().
  EXPECT_FALSE(fs::exists(drive.host("ANDERE")));
  EXPECT_EQ(noteTextOf(drive.dos("ANDERE.TQ7"), 1), "");
  EXPECT_FALSE(fs::exists(drive.host("ANDERE")));  // showing a note makes no directory
}

TEST_F(NoteFileTest, ACopiedNoteGetsTheTargetsFirstFreeNumber) {
  makeNotes({3, 4});
  makeNotes({1, 2, 4}, "ZIEL");
  const std::string target = drive.dos("ZIEL.TQ7");
  // The target has 1, 2 and 4, so the copy of note 4 becomes note 3 there. The caller needs the
  // returned number, as the source's number would lead to a different note.
  NoteCopy c = copyNoteInto(data, 4, target);
  EXPECT_EQ(c.result, NoteCopy::Result::copied);
  EXPECT_EQ(c.number, 3);
  EXPECT_EQ(support::readHostFile(noteHost(3, "ZIEL")), "Notiz 4\x1A");
  EXPECT_EQ(support::readHostFile(noteHost(4, "ZIEL")), "Notiz 4\x1A");  // the target's own note 4 stays
  EXPECT_EQ(support::readHostFile(noteHost(4)), "Notiz 4\x1A");

  // Many in a row through the free numbers read once.
  FreeNoteNumbers free(notesDirectoryName(target));
  EXPECT_EQ(copyNoteInto(data, 3, target, &free).number, 5);
  EXPECT_EQ(copyNoteInto(data, 4, target, &free).number, 6);
  EXPECT_EQ(support::readHostFile(noteHost(5, "ZIEL")), "Notiz 3\x1A");

  // A missing note, or no note at all, copies nothing.
  for (std::int32_t n : {9, 0, -4}) {
    // No number is handed out when there is nothing to copy, and the user is not asked.
    NoteCopy none = copyNoteInto(data, n, target);
    EXPECT_EQ(none.result, NoteCopy::Result::missing) << n;
    EXPECT_EQ(none.number, 0) << n;
  }
  EXPECT_THAT(script.questions(), IsEmpty());
}

TEST_F(NoteFileTest, ACopyIntoAFileWithoutNotesMakesItsDirectory) {
  makeNotes({1});
  NoteCopy c = copyNoteInto(data, 1, drive.dos("NEU.TQ7"));
  EXPECT_EQ(c.result, NoteCopy::Result::copied);
  EXPECT_EQ(c.number, 1);
  EXPECT_EQ(support::readHostFile(noteHost(1, "NEU")), "Notiz 1\x1A");

  // The target's notes directory cannot be made: reported, nothing copied.
  support::writeHostFile(drive.host("BLOCK"), "");
  script.answer(common::giveUpAnswer);
  // This result differs from missing: the source note exists, but its copy has no place to go.
  EXPECT_EQ(copyNoteInto(data, 1, drive.dos("BLOCK.TQ7")).result, NoteCopy::Result::failed);
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].type, common::Question::Type::fileError);
}

}  // namespace
}  // namespace notes
