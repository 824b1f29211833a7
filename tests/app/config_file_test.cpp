/*
 * Checks how configuration, option and hint files are found and read, using real files on
 * temporary drives. The fixture makes one drive each for the current directory, the program
 * directory, a PATH entry and the user's data, and passes the last three to the code as search
 * places. A test writes bytes through a host path, reads them by DOS name, and then compares the
 * settings, the collected error texts and the questions put to the scripted prompter. The hint
 * file tests derive from the same fixture and build their files from fixed-length records.
 * Settings are filled into an existing AppConfig, so a test that reads several times sees later
 * values replace earlier ones.
 */
#include "app/config_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/hint_file.h"
#include "app/option_file_search.h"
#include "common/scripted_prompter.h"
#include "platform/cp437.h"
#include "support/temp_drive.h"
#include "support/unprivileged.h"

namespace app {
namespace {

// Binary mode and an explicit length bring CR LF, Ctrl+Z and zero bytes to the disk unchanged. An
// existing file is replaced.
void writeHost(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class ConfigFileTest : public ::testing::Test {
 protected:
  support::TempDrive work;   // the current directory
  support::TempDrive prog;   // the program directory
  support::TempDrive onPath;
  support::TempDrive data;   // the per-user data directory
  // Declared after the drive it points to, so it is destroyed before that drive is.
  support::ScopedCurrentDirectory cd{work.hostRoot()};
  common::ScriptedPrompter script;
  common::ScopedPrompter installed{script};
  std::vector<std::string> errors;
  ShowError showError = [this](std::string_view t) { errors.emplace_back(t); };
  // The order of these members is not the search order: option files are looked for in the user's
  // data before the program directory. The member comes last because it needs the roots of the
  // drives above.
  SearchPlaces places{prog.root(), {onPath.root()}, data.root()};
};

TEST_F(ConfigFileTest, ReadsLinesWithCrLfCommentsAndCtrlZ) {
  writeHost(work.host("MV4.CFG"),
            "[Kommentar]\r\nTermineHeute=privat+\r\n\r\nVoranzeige=12\r\nVGA=1\r\n\x1AVoranzeige=3\r\n");
  AppConfig c;
  readConfigFile(c, work.dos("MV4.CFG"), false, places, showError);
  // The + is taken off the name and shows up only in the flag checked next.
  EXPECT_EQ(c.todayFiles, OptionFileList{"PRIVAT"});
  EXPECT_FALSE(c.quitWhenNothingToday);
  EXPECT_EQ(c.previewDays, 12) << "nothing after Ctrl+Z counts";
  EXPECT_TRUE(c.manyLinesMode);
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(script.questions().empty());
}

TEST_F(ConfigFileTest, LastLineWithoutLineEndAndLongLines) {
  std::string longValue(300, 'x');
  // The line has 307 characters. What is cut off must not be taken for a line of its own, and the
  // last line must count although no line end follows it.
  writeHost(work.host("MV4.CFG"), "Editor=" + longValue + "\nVoranzeige=4");
  AppConfig c;
  readConfigFile(c, work.dos("MV4.CFG"), false, places, showError);
  EXPECT_EQ(c.previewDays, 4);
  EXPECT_EQ(c.noteEditorPath, std::string(79, 'x'));  // cut, its case kept
}

TEST_F(ConfigFileTest, Utf8FileIsReadAsCodePage437) {
  // This literal is UTF-8 and the one in the CP437 test below is not, yet both must give the same
  // name, so the encoding has to be recognised from the bytes. In CP437 the ü is the single byte
  // 0x81, which is not valid UTF-8 by itself.
  writeHost(work.host("MV4.CFG"), "TermineGlobal=büro\n");
  AppConfig c;
  readConfigFile(c, work.dos("MV4.CFG"), false, places, showError);
  EXPECT_EQ(c.wholeFiles, OptionFileList{std::string("BÜRO"_cp)});
}

// An editor that marks its UTF-8 files (Notepad does) puts a byte order mark before
// the first line; that line's setting counts like every other.
TEST_F(ConfigFileTest, Utf8FileWithAByteOrderMark) {
  writeHost(work.host("MV4.CFG"), "\xEF\xBB\xBFVoranzeige=5\r\nTermineGlobal=büro\r\n");
  AppConfig c;
  readConfigFile(c, work.dos("MV4.CFG"), false, places, showError);
  EXPECT_EQ(c.previewDays, 5);
  EXPECT_EQ(c.wholeFiles, OptionFileList{std::string("BÜRO"_cp)});
  EXPECT_TRUE(errors.empty());
}

TEST_F(ConfigFileTest, Cp437FileStaysAsItIs) {
  writeHost(work.host("MV4.CFG"), std::string("TermineGlobal=büro\n"_cp));
  AppConfig c;
  readConfigFile(c, work.dos("MV4.CFG"), false, places, showError);
  EXPECT_EQ(c.wholeFiles, OptionFileList{std::string("BÜRO"_cp)});
}

TEST_F(ConfigFileTest, MissingFileIsReportedOnlyWhenAsked) {
  AppConfig c;
  readConfigFile(c, work.dos("MV4.CFG"), false, places, showError);
  EXPECT_TRUE(errors.empty());
  // The third argument decides whether a missing file is reported. The message shows the name as
  // given, with the extension added.
  readConfigFile(c, "meins", true, places, showError);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Konfigurationsdatei meins.CFG nicht gefunden!");
}

TEST_F(ConfigFileTest, NameWithoutDirectoryIsSearchedInOrder) {
  // The files are added from the last place searched to the first and the earlier ones stay, so
  // each new value proves precedence and not mere presence. The last read gives the extension
  // itself, which must not be added twice.
  writeHost(onPath.host("EXTRA.CFG"), "Voranzeige=7\n");
  AppConfig c;
  readConfigFile(c, "extra", true, places, showError);
  EXPECT_EQ(c.previewDays, 7) << "found along PATH";
  writeHost(prog.host("EXTRA.CFG"), "Voranzeige=8\n");
  readConfigFile(c, "extra", true, places, showError);
  EXPECT_EQ(c.previewDays, 8) << "the program directory comes before PATH";
  writeHost(work.host("EXTRA.CFG"), "Voranzeige=9\n");
  readConfigFile(c, "EXTRA.CFG", true, places, showError);
  EXPECT_EQ(c.previewDays, 9) << "the current directory comes first";
  EXPECT_TRUE(errors.empty());
}

// The configuration the installation gives a new user loads the German calendar and
// leaves everything else at its default.
TEST_F(ConfigFileTest, TheStarterConfigurationLoadsDeutschOnly) {
  std::ifstream in(MOLVENDA_SOURCE_DIR "/data/starter/MV4.CFG", std::ios::binary);
  ASSERT_TRUE(in) << "no starter configuration";
  // Stream buffer iterators copy every byte, whereas formatted reading would drop blanks and line
  // ends.
  writeHost(work.host("MV4.CFG"), std::string(std::istreambuf_iterator<char>(in), {}));
  AppConfig c;
  readConfigFile(c, work.dos("MV4.CFG"), false, places, showError);
  AppConfig expected;
  expected.calendarsToLoad = {"DEUTSCH"};
  // Comparing the whole structure makes the test fail for any further setting in the starter file.
  EXPECT_EQ(c, expected);
  EXPECT_TRUE(errors.empty());
}

TEST_F(ConfigFileTest, ConfigurationFilesAreNotLookedForAmongTheUsersData) {
  writeHost(data.host("EXTRA.CFG"), "Voranzeige=7\n");
  AppConfig c;
  // The file lies in a directory that is part of the search places, yet the search for
  // configuration files passes it over.
  readConfigFile(c, "extra", true, places, showError);
  EXPECT_EQ(c.previewDays, 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Konfigurationsdatei extra.CFG nicht gefunden!");
}

// The user's own files (the per-user data directory) come after the current
// directory and before the shipped ones and PATH.
TEST_F(ConfigFileTest, OptionFilesAreSearchedInTheUsersDataBeforeTheProgramDirectory) {
  struct Case {
    std::vector<const support::TempDrive*> holding;
    const support::TempDrive* found;
  };
  // Each row takes away the drive that won the row before, so the next in rank has to be found;
  // the last row leaves none and expects an empty result.
  const Case cases[] = {
      {{&work, &data, &prog, &onPath}, &work},
      {{&data, &prog, &onPath}, &data},
      {{&prog, &onPath}, &prog},
      {{&onPath}, &onPath},
      {{}, nullptr},
  };
  for (const Case& c : cases) {
    // The rows share the drives, so files of the previous row are removed first.
    for (const support::TempDrive* d : {&work, &data, &prog, &onPath}) ::unlink(d->host("PRIVAT.TQ7").c_str());
    for (const support::TempDrive* d : c.holding) writeHost(d->host("PRIVAT.TQ7"), "");
    EXPECT_EQ(searchOptionFile("PRIVAT", ".TQ7", places), c.found ? c.found->root() + "PRIVAT.TQ7" : "")
        << c.holding.size();
  }
  SearchPlaces noData = places;
  noData.userDataDirectory.clear();
  writeHost(prog.host("BAYERN.CX3"), "");
  EXPECT_EQ(searchOptionFile("BAYERN", ".CX3", noData), prog.root() + "BAYERN.CX3") << "no data directory: skipped";
}

TEST_F(ConfigFileTest, UnreadableFileGoesThroughTheRetryLoop) {
  writeHost(work.host("MV4.CFG"), "Voranzeige=5\n");
  ::chmod(work.hostRoot().c_str(), 0755);
  ::chmod(work.host("MV4.CFG").c_str(), 0);
  support::runUnprivileged([&] {  // root reads every file
    // Each failed attempt asks once: the first answer leads to a second attempt, the second ends
    // the loop. That makes two questions and leaves the preview at its default.
    script.answer(common::retryAnswer).answer(common::giveUpAnswer);
    AppConfig c;
    readConfigFile(c, work.dos("MV4.CFG"), false, places, showError);
    ASSERT_EQ(script.questions().size(), 2u);
    EXPECT_EQ(script.questions()[0].type, common::Question::Type::fileError);
    EXPECT_EQ(script.questions()[0].code, platform::dosAccessDenied);
    EXPECT_EQ(c.previewDays, 0);
  });
}

TEST(SplitDosPath, BackslashAddedUnlessPresent) {
  // A bare drive such as "D:" gets no backslash, since that would turn the drive's current
  // directory into its root. The empty part between two semicolons is dropped.
  EXPECT_EQ(splitDosPath("C:\\DOS;D:;E:\\BIN\\;;F:\\X"),
            (std::vector<std::string>{"C:\\DOS\\", "D:", "E:\\BIN\\", "F:\\X\\"}));
  EXPECT_TRUE(splitDosPath("").empty());
}

TEST_F(ConfigFileTest, SearchOptionFileSkipsDirectoriesAndKeepsDirectoryNames) {
  ::mkdir(work.host("PRIVAT.TQ7").c_str(), 0755);  // a directory of that name does not count
  writeHost(prog.host("PRIVAT.TQ7"), "");
  EXPECT_EQ(searchOptionFile("privat", ".TQ7", places), prog.root() + "privat.TQ7");
  EXPECT_EQ(searchOptionFile("nirgends", ".TQ7", places), "");
  // A name with a directory is only completed with the extension and not searched for; the result
  // does not show that the file exists.
  EXPECT_EQ(searchOptionFile("X:\\A", ".TQ7", places), "X:\\A.TQ7") << "directory part: unchanged";
  EXPECT_EQ(searchOptionFile("a.b", ".TQ7", places), "") << "own extension kept";
}

class HintFileTest : public ConfigFileTest {
 protected:
  // Builds a record of 81 bytes: a length byte, then 80 bytes of text filled up with zeros. The
  // length is passed separately so that a test can store a wrong one. The text must not exceed 80
  // characters.
  static std::string record(std::string_view text, std::size_t length) {
    std::string r(81, '\0');
    r[0] = static_cast<char>(length);
    text.copy(&r[1], text.size());
    return r;
  }
};

TEST_F(HintFileTest, RecordsByContextModuloThousand) {
  // These are records 0 to 3. Context 1001 modulo 1000 selects record 1, "Desktop", and 2002
  // selects record 2.
  std::string file = record("", 0) + record("Desktop", 7) + record("Zwei", 4) + record("Lang", 200);
  writeHost(prog.host("MV4.HLQ"), file);
  HintFile hints;
  hints.openShipped(prog.root());
  ASSERT_TRUE(hints.isOpen());
  EXPECT_EQ(hints.hint(1001), "Desktop");
  EXPECT_EQ(hints.hint(2002), "Zwei");
  EXPECT_EQ(hints.hint(1000), "");
  EXPECT_EQ(hints.hint(999), "");
  // 1 modulo 1000 would also select "Desktop", but contexts below 1000 have no hint.
  EXPECT_EQ(hints.hint(1).size(), 0u);
  EXPECT_EQ(hints.hint(1003), std::string("Lang") + std::string(76, '\0')) << "length capped at 80";
  // Record 500 would begin at byte 40500, while the file has only 324 bytes. The read fails, and
  // the later request for 1001 shows that the file can still be used after it.
  EXPECT_EQ(hints.hint(1500), "") << "past the end: no hint";
  EXPECT_TRUE(hints.isOpen()) << "a missing record does not stop the hints";
  EXPECT_EQ(hints.hint(1001), "Desktop");
}

TEST_F(HintFileTest, CurrentDirectoryBeforeProgramDirectory) {
  writeHost(prog.host("MV4.HLQ"), record("", 0) + record("prog", 4));
  // The name is in lower case on the host, so the lookup must ignore case. The empty record 0 only
  // moves the text to record 1, which 1001 selects.
  writeHost(work.host("mv4.hlq"), record("", 0) + record("hier", 4));
  HintFile hints;
  hints.openShipped(prog.root());
  EXPECT_EQ(hints.hint(1001), "hier");
}

TEST_F(HintFileTest, MissingFileGivesNoHints) {
  HintFile hints;
  hints.openShipped(prog.root());
  EXPECT_FALSE(hints.isOpen());
  // Asking without an open file is allowed and gives an empty text, so callers need not check
  // isOpen first.
  EXPECT_EQ(hints.hint(1001), "");
}

}  // namespace
}  // namespace app
