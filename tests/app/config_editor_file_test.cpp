// The configuration editor's reading and writing: what it accepts and refuses, the
// written layout, the .BAK copy, and a file it wrote read back at start-up to the
// same settings.
#include "app/config_editor_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/config_file.h"
#include "common/scripted_prompter.h"
#include "platform/cp437.h"
#include "support/host_files.h"
#include "support/temp_drive.h"

namespace app {
namespace {

using ::testing::ElementsAre;
using support::readHostFile;
using support::writeHostFile;

// The whole layout for the state of a file with comments only (CP437 as UTF-8).
const std::vector<std::string> kEmptyLayout = {
    "[Termine für heute anzeigen]",
    "[+ Zeichen am Ende des Dateinamens bewirkt, daß das Programm auch dann]",
    "[gestartet wird, wenn keine Termine vorliegen]",
    "TermineHeute=",
    "",
    "[Voranzeige für alle Termine xxx Tage]",
    "Voranzeige=0",
    "",
    "[Termindatei bei Suche nach Terminen für heute automatisch aktualisieren]",
    "[ 1 = ja, 0 = nein]",
    "AutomatischUebertragen=0",
    "",
    "[Termindatei laden und gesamten Inhalt anzeigen]",
    "TermineGlobal=",
    "",
    "[Kalenderdefinition laden, aber nicht anzeigen]",
    "LadeKalender=",
    "",
    "[Kalenderdefinition laden und Kalender anzeigen]",
    "ZeigeKalender=",
    "",
    "[Bei EGA/VGA-Karten 43/50-Zeilen-Modus benutzen]",
    "VGA=0",
    "",
    "[Druckertreiber laden]",
    "[Standardeinstellung ist EPSON-Emulation]",
    "Druckertreiber=",
    "",
    "[Druckerdefinitionsdatei laden]",
    "Druckerdefinition=",
    "",
    "[Oberfläche automatisch laden und wiederherstellen]",
    "[1 = ja, 0 = nein]",
    "DeskTopAutoStore=0",
    "",
    "[Beim Laden von Terminen für HEUTE abfragen, ob zurückliegende Termine]",
    "[angezeigt werden sollen]",
    "[1 = ja, 0 = nein]",
    "FrageZurueckliegende=0",
    "",
    "[Externer Editor für Notizen (z. B. C:\\DOS\\EDIT.COM)]",
    "Editor=",
};

// The layout holds CP437 bytes while this source is UTF-8, so each line is converted before it is
// compared with kEmptyLayout; failure output is then readable too.
std::vector<std::string> utf8(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(platform::cp437ToUtf8(l));
  return out;
}

bool parse(const std::vector<std::string>& lines, ConfigEditorState& s) { return parseConfigEditorLines(lines, s); }

TEST(ConfigEditorParse, ACommentOnlyFileGivesEmptyListsAndTheWholeLayout) {
  ConfigEditorState s;
  // The four lines are a comment, an indented comment, an empty line and one of blanks. None
  // carries a setting, so the file is accepted and every value keeps its default.
  ASSERT_TRUE(parse({"[nur ein Kommentar]", "  [eingerückt]", "", "   "}, s));
  // A list ends with one empty entry, so a list without files is {""} and not {}. Code that adds a
  // file must insert before that entry.
  for (const OptionFileList& list : s.lists) EXPECT_EQ(list, OptionFileList{""}) << "the placeholder only";
  EXPECT_FALSE(s.autoTransfer || s.askForPastAppointments || s.desktopAutoStore || s.manyLinesMode);
  EXPECT_EQ(s.previewDays, 0);
  EXPECT_EQ(utf8(configEditorLayout(s)), kEmptyLayout);
}

TEST(ConfigEditorParse, KeysInAnyCaseAndTheValuesTheyTake) {
  ConfigEditorState s;
  // The lines mix upper and lower case, blanks around key and value, a key given twice, two empty
  // values and a line without an equals sign. The umlaut is given in CP437 because the parser
  // works on that encoding.
  ASSERT_TRUE(parse({"voranzeige=14", "  termineheute = c:\\termine\\privat.tq7+ ", std::string("TermineHeute=büro"_cp),
                     "TERMINEGLOBAL=alle", "ladekalender=deutsch", "ZeigeKalender=england.cx3",
                     "ZeigeKalender=england.cx3", "vga=1", "AutomatischUebertragen=1", "DeskTopAutoStore=0",
                     "FrageZurueckliegende=1", "Druckertreiber=epson.q7p", "Druckerdefinition=std.pdf",
                     "Editor=/usr/bin/vim -u NONE", "TermineGlobal=", "Editor=", "ohne Gleichheitszeichen"},
                    s));
  using L = ConfigEditorList;
  // A repeated list key appends in file order. File names are put in upper case, umlauts included,
  // and the + stays part of the entry here, whereas the start-up takes it off and turns it into
  // quitWhenNothingToday.
  EXPECT_THAT(s.list(L::todayFiles), ElementsAre("C:\\TERMINE\\PRIVAT.TQ7+", std::string("BÜRO"_cp), ""));
  EXPECT_THAT(s.list(L::wholeFiles), ElementsAre("ALLE", ""));
  EXPECT_THAT(s.list(L::calendarsToLoad), ElementsAre("DEUTSCH", ""));
  EXPECT_THAT(s.list(L::calendarsToShow), ElementsAre("ENGLAND.CX3", "ENGLAND.CX3", "")) << "duplicates stay";
  EXPECT_EQ(s.previewDays, 14);
  EXPECT_TRUE(s.manyLinesMode);
  EXPECT_TRUE(s.autoTransfer);
  EXPECT_FALSE(s.desktopAutoStore);
  EXPECT_TRUE(s.askForPastAppointments);
  EXPECT_EQ(s.printerDriverName, "EPSON.Q7P");
  EXPECT_EQ(s.printerDefinitionName, "STD.PDF");
  EXPECT_EQ(s.editorValue, "/usr/bin/vim -u NONE") << "as read: an empty EDITOR line changes nothing";
}

// A long name is cut to 79 characters as the start-up cuts it; a blank the cut
// leaves at the end would not read back, so it goes too.
TEST(ConfigEditorParse, ALongValueIsCutWithoutATrailingBlank) {
  ConfigEditorState s;
  // 78 letters, a blank and one more letter make 80 characters. The cut to 79 drops the last
  // letter and leaves the blank at the end, which is then removed, so 78 letters remain.
  ASSERT_TRUE(parse({"TermineGlobal=" + std::string(78, 'a') + " b", "Druckertreiber=" + std::string(78, 'd') + " x"}, s));
  EXPECT_EQ(s.list(ConfigEditorList::wholeFiles)[0], std::string(78, 'A'));
  EXPECT_EQ(s.printerDriverName, std::string(78, 'D'));
  // Parsing the written layout and laying it out again must change nothing; a blank left at the
  // end of a name would be lost on this second pass and make the two differ.
  ConfigEditorState again;
  ASSERT_TRUE(parse(configEditorLayout(s), again));
  EXPECT_EQ(configEditorLayout(again), configEditorLayout(s));
}

TEST(ConfigEditorParse, FilesTheEditorRefuses) {
  // Each inner list is one file. Switches take only 0 or 1, the preview takes 0 to 999 without
  // signs or inner blanks, and an unknown key with a value is refused. One bad line refuses the
  // whole file, even after a good one. The explicit length 16 keeps the zero byte and the b behind
  // it in the string.
  const std::vector<std::vector<std::string>> bad = {
      {"VGA=2"},
      {"AutomatischUebertragen=ja"},
      {"DESKTOPAUTOSTORE=10"},
      {"FrageZurueckliegende=-1"},
      {"Voranzeige=1000"},
      {"Voranzeige=-3"},
      {"Voranzeige=zwei"},
      {"Voranzeige=1 4"},
      {"Unbekannt=1"},
      {"TermineHeute=a", "Drucker=x"},
      {std::string("TermineHeute=a\0b", 16)},  // binary bytes: not a text file
      {"\x01\x02\x03"},
      {"Editor=vi\x1b"},
  };
  for (const auto& lines : bad) {
    // A fresh state for each file keeps one case from influencing the next. The offending line is
    // the last of its file, so printing lines.back() names it.
    ConfigEditorState s;
    EXPECT_FALSE(parse(lines, s)) << lines.back();
  }
  ConfigEditorState s;
  EXPECT_TRUE(parse({"Voranzeige=999", "Voranzeige=0007", "Unbekannt=", "Editor=vi\t-n"}, s))
      << "an empty value is skipped before the key is looked at; a tab is text";
  // The later of two preview lines wins, and leading zeros do no harm: 0007 is 7.
  EXPECT_EQ(s.previewDays, 7);
}

TEST(ConfigEditorParse, PreviewOfTheForm) {
  struct Case {
    const char* text;
    bool ok;
    int days;
  };
  // The form is more lenient about blanks than the file: "1 0" counts as 10 here, while
  // "Voranzeige=1 4" in a file is refused. Empty input is an error instead of zero, and signs or
  // exponents are not digits.
  const Case cases[] = {{"0", true, 0},    {"14", true, 14}, {" 7 ", true, 7}, {"999", true, 999},
                        {"1 0", true, 10}, {"", false, 0},   {"  ", false, 0}, {"-1", false, 0},
                        {"1e2", false, 0}, {"+5", false, 0}};
  for (const Case& c : cases) {
    // No accepted case yields -1, so a call that reports success without storing a number is
    // noticed.
    int days = -1;
    EXPECT_EQ(parseFormPreviewDays(c.text, days), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(days, c.days) << c.text;
    }
  }
}

class ConfigEditorFileTest : public ::testing::Test {
 protected:
  // Members are built in this order: the drive must exist before the two names are taken from it,
  // and the script before it is installed as the prompter. The DOS name goes to the code under
  // test, the host path serves to look at the bytes directly.
  support::TempDrive drive;
  common::ScriptedPrompter script;
  common::ScopedPrompter installed{script};
  std::string name = drive.dos("MV4.CFG");
  std::string host = drive.host("MV4.CFG");
};

TEST_F(ConfigEditorFileTest, WritingKeepsTheOldFileAsBakAndTheEditorValue) {
  const std::string original = "[alt]\r\nVoranzeige=3\r\nEditor=/opt/My Editor/ed --wait\r\nVGA=1\r\n";
  writeHostFile(host, original);
  // A backup from an earlier save is already there and has to give way to the file as it was just
  // before this save.
  writeHostFile(drive.host("MV4.BAK"), "an older backup");
  ConfigEditorState s;
  ASSERT_EQ(readConfigEditorFile(name, s), ConfigEditorRead::read);
  s.previewDays = 21;
  // The new entry goes to the front, so the empty entry stays last.
  s.list(ConfigEditorList::todayFiles).insert(s.list(ConfigEditorList::todayFiles).begin(), "D:\\PRIVAT.TQ7+");
  ASSERT_TRUE(writeConfigEditorFile(name, s));
  EXPECT_EQ(readHostFile(drive.host("MV4.BAK")), original);
  std::string written = readHostFile(host);
  // The line end at the start of the search text ties the match to the beginning of a line, so a
  // piece of a longer line cannot pass for the setting.
  EXPECT_NE(written.find("\r\nTermineHeute=D:\\PRIVAT.TQ7+\r\n"), std::string::npos);
  EXPECT_NE(written.find("\r\nVoranzeige=21\r\n"), std::string::npos);
  EXPECT_NE(written.find("\r\nVGA=1\r\n"), std::string::npos);
  EXPECT_NE(written.find("\r\nEditor=/opt/My Editor/ed --wait\r\n"), std::string::npos) << "unchanged, case and all";
  // The editor line has 31 characters and its CR LF two more, so it must start 33 bytes before the
  // end of the file.
  EXPECT_EQ(written.rfind("Editor=/opt/My Editor/ed --wait\r\n"), written.size() - 33) << "the last line";
  // Replacing the older backup and the file itself needs no confirmation.
  EXPECT_TRUE(script.questions().empty());
}

TEST_F(ConfigEditorFileTest, AFileIsWrittenInItsOwnEncodingAndLineEnds) {
  writeHostFile(host, "TermineGlobal=büro\nVoranzeige=1\n");  // UTF-8 with LF
  ConfigEditorState s;
  ASSERT_EQ(readConfigEditorFile(name, s), ConfigEditorRead::read);
  ASSERT_TRUE(writeConfigEditorFile(name, s));
  std::string written = readHostFile(host);
  // Searching backwards from position 0 can match only at position 0, so this asks whether the
  // file starts with the text. The same form is used for the other first-line checks.
  EXPECT_EQ(written.rfind("[Termine für heute anzeigen]\n", 0), 0u) << "UTF-8 and LF again";
  // The name is put in upper case as CP437 text and converted back on writing, so the umlaut must
  // survive both conversions.
  EXPECT_NE(written.find("\nTermineGlobal=BÜRO\n"), std::string::npos);
  EXPECT_EQ(written.find('\r'), std::string::npos);

  ConfigEditorState fresh;  // a new file: the program's own CP437 and CR LF
  // Nothing was read into this state and no file of that name exists, so there is no encoding or
  // line end to follow and the defaults apply.
  ASSERT_TRUE(writeConfigEditorFile(drive.dos("NEU.CFG"), fresh));
  EXPECT_EQ(readHostFile(drive.host("NEU.CFG")).rfind(std::string("[Termine für heute anzeigen]\r\n"_cp), 0), 0u);
  EXPECT_FALSE(support::hostFileExists(drive.host("NEU.BAK"))) << "nothing to keep";
}

TEST_F(ConfigEditorFileTest, AUtf8FileWithAByteOrderMarkIsEdited) {
  // The first content also shows its encoding by the umlaut; the second is plain ASCII, so only
  // the mark tells that it is UTF-8.
  for (std::string rest : {std::string("Voranzeige=5\r\nTermineGlobal=büro\r\n"), std::string("Voranzeige=5\r\n")}) {
    SCOPED_TRACE(rest);
    writeHostFile(host, "\xEF\xBB\xBF" + rest);
    ConfigEditorState s;
    ASSERT_EQ(readConfigEditorFile(name, s), ConfigEditorRead::read);
    // The mark has to be taken off before the first line is parsed. Otherwise it would belong to
    // the key, and an unknown key with a value makes the file invalid.
    EXPECT_EQ(s.previewDays, 5);
    ASSERT_TRUE(writeConfigEditorFile(name, s));
    const std::string written = readHostFile(host);
    EXPECT_EQ(written.rfind("[Termine für heute anzeigen]\r\n", 0), 0u) << "UTF-8 again, without the mark";
    EXPECT_NE(written.find("\r\nVoranzeige=5\r\n"), std::string::npos);
  }
}

TEST_F(ConfigEditorFileTest, InvalidBinaryAndUnreadableFilesAreNotEdited) {
  writeHostFile(host, "VGA=2\r\n");
  ConfigEditorState s;
  // 5 differs from the default 0, so both a value taken over and a reset of the state would show.
  s.previewDays = 5;
  EXPECT_EQ(readConfigEditorFile(name, s), ConfigEditorRead::invalid);
  EXPECT_EQ(s.previewDays, 5) << "nothing taken from an invalid file";
  // The literal is split after \x7f because E is a hexadecimal digit and would be read as part of
  // the escape. The length is taken from the array, since the zero bytes inside would end a C
  // string early.
  const char elf[] = "\x7f" "ELF\x02\x01\x01\0\0\0=\x03\0>\0\x01";
  std::string binary(elf, sizeof elf - 1);
  writeHostFile(host, binary);
  EXPECT_EQ(readConfigEditorFile(name, s), ConfigEditorRead::invalid);
  EXPECT_EQ(readHostFile(host), binary) << "left as it was";
  // Lines over 255 characters are cut as the start-up cuts them; a long comment is harmless.
  writeHostFile(host, "[" + std::string(400, 'k') + "]\nDruckertreiber=" + std::string(300, 'd') + "\n");
  // The comment loses its closing bracket in the cut and still counts as a comment. The key with
  // its equals sign takes 15 of the 255 characters, which leaves 240 of the 300 letters, and the
  // limit for names then cuts these to 79.
  EXPECT_EQ(readConfigEditorFile(name, s), ConfigEditorRead::read);
  EXPECT_EQ(s.printerDriverName, std::string(79, 'D'));
  // A file that cannot be opened: the file-error dialog, then nothing.
  ::unlink(host.c_str());
  // A directory brings about the failure without touching access rights, which would not stop
  // root.
  ASSERT_EQ(::mkdir(host.c_str(), 0755), 0);  // a directory under the file's name
  EXPECT_EQ(readConfigEditorFile(name, s), ConfigEditorRead::failed);
  // The count covers the whole test: the two invalid files above raised no dialog, and the failed
  // read raised exactly one.
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].type, common::Question::Type::fileError);
}

TEST_F(ConfigEditorFileTest, AFailedBackupLeavesTheFileUntouched) {
  writeHostFile(host, "Voranzeige=3\n");
  // The file put inside makes the directory non-empty, so removing it as a directory fails as
  // well.
  ASSERT_EQ(::mkdir(drive.host("MV4.BAK").c_str(), 0755), 0);  // the old backup cannot be deleted
  support::writeHostFile(drive.host("MV4.BAK/x"), "x");
  ConfigEditorState s;
  s.previewDays = 9;
  EXPECT_FALSE(writeConfigEditorFile(name, s));
  // The backup has to be complete before the configuration file is replaced; when it fails, the
  // write stops there and the 9 never reaches the disk.
  EXPECT_EQ(readHostFile(host), "Voranzeige=3\n");
  EXPECT_FALSE(script.questions().empty()) << "the file-error dialog told why";
}

TEST_F(ConfigEditorFileTest, AFileNamedBakIsNotDeletedAsItsOwnBackup) {
  // The backup name is formed with the extension .BAK, which for this file is its own name.
  // Clearing away an old backup would therefore remove the very file being edited.
  std::string bak = drive.dos("ALT.BAK");
  writeHostFile(drive.host("ALT.BAK"), "Voranzeige=3\n");
  ConfigEditorState s;
  ASSERT_EQ(readConfigEditorFile(bak, s), ConfigEditorRead::read);
  s.previewDays = 4;
  ASSERT_TRUE(writeConfigEditorFile(bak, s));
  EXPECT_NE(readHostFile(drive.host("ALT.BAK")).find("Voranzeige=4"), std::string::npos);
}

// Every key written by the editor and read by the start-up gives the same settings.
TEST_F(ConfigEditorFileTest, WhatTheEditorWritesTheStartUpReadsBack) {
  using L = ConfigEditorList;
  ConfigEditorState s;
  // Inserting before the last element keeps the empty entry at the end and the files in the order
  // of the calls. The list must not be empty, or end() - 1 would be invalid.
  auto add = [&](L list, std::string entry) { s.list(list).insert(s.list(list).end() - 1, std::move(entry)); };
  add(L::todayFiles, "D:\\PRIVAT.TQ7");
  // Only one of the two entries carries the +, which is enough to clear quitWhenNothingToday for
  // the whole start-up.
  add(L::todayFiles, std::string("D:\\BÜRO.TQ7+"_cp));
  add(L::wholeFiles, "D:\\ALLE.TQ7");
  add(L::calendarsToLoad, "D:\\DEUTSCH.CX3");
  add(L::calendarsToLoad, "D:\\BAYERN.CX3");
  add(L::calendarsToShow, "D:\\ENGLAND.CX3");
  s.printerDriverName = "D:\\EPSON.Q7P";
  s.printerDefinitionName = "D:\\STANDARD.PDF";
  s.autoTransfer = true;
  s.askForPastAppointments = true;
  s.desktopAutoStore = true;
  s.manyLinesMode = true;
  // 100 is still accepted by the start-up; the 365 of the next test is not.
  s.previewDays = 100;
  s.editorValue = "C:\\BIN\\EDIT.COM";
  ASSERT_TRUE(writeConfigEditorFile(name, s));

  AppConfig c;
  std::vector<std::string> errors;
  // The name has a directory, so empty search places suffice. The texts are copied into strings
  // because the callback gets only a view of them.
  readConfigFile(c, name, true, SearchPlaces{}, [&](std::string_view t) { errors.emplace_back(t); });
  EXPECT_TRUE(errors.empty());
  EXPECT_THAT(c.todayFiles, ElementsAre("D:\\PRIVAT.TQ7", std::string("D:\\BÜRO.TQ7"_cp)));
  EXPECT_FALSE(c.quitWhenNothingToday) << "from the +";
  EXPECT_THAT(c.wholeFiles, ElementsAre("D:\\ALLE.TQ7"));
  EXPECT_THAT(c.calendarsToLoad, ElementsAre("D:\\DEUTSCH.CX3", "D:\\BAYERN.CX3"));
  EXPECT_THAT(c.calendarsToShow, ElementsAre("D:\\ENGLAND.CX3"));
  EXPECT_EQ(c.printerDriverName, "D:\\EPSON.Q7P");
  EXPECT_EQ(c.printerDefinitionName, "D:\\STANDARD.PDF");
  EXPECT_TRUE(c.autoTransfer);
  EXPECT_TRUE(c.askForPastAppointments);
  EXPECT_TRUE(c.desktopAutoStore);
  EXPECT_TRUE(c.manyLinesMode);
  EXPECT_EQ(c.previewDays, 100);
  EXPECT_EQ(c.noteEditorPath, "C:\\BIN\\EDIT.COM");

  // And the editor reads its own file back to the same form.
  ConfigEditorState again;
  ASSERT_EQ(readConfigEditorFile(name, again), ConfigEditorRead::read);
  EXPECT_EQ(again.lists, s.lists);
  // Comparing the written lines covers the switches, the printer names, the preview and the editor
  // value in one step.
  EXPECT_EQ(configEditorLayout(again), configEditorLayout(s));

  // Everything off and empty comes back off and empty.
  ConfigEditorState off;
  // This replaces the file of the first half with a state nobody has touched. The error list is
  // used again and must still be empty afterwards.
  ASSERT_TRUE(writeConfigEditorFile(name, off));
  AppConfig d;
  readConfigFile(d, name, true, SearchPlaces{}, [&](std::string_view t) { errors.emplace_back(t); });
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(d.todayFiles.empty() && d.wholeFiles.empty() && d.calendarsToLoad.empty() && d.calendarsToShow.empty());
  // Without any + entry the flag keeps its default, true.
  EXPECT_TRUE(d.quitWhenNothingToday);
  EXPECT_FALSE(d.autoTransfer || d.askForPastAppointments || d.desktopAutoStore || d.manyLinesMode);
  EXPECT_TRUE(d.printerDriverName.empty() && d.printerDefinitionName.empty() && d.noteEditorPath.empty());
}

TEST_F(ConfigEditorFileTest, APreviewOver100IsWrittenAndReportedAtStartUp) {
  ConfigEditorState s;
  s.previewDays = 365;
  ASSERT_TRUE(writeConfigEditorFile(name, s));
  EXPECT_NE(readHostFile(host).find("\r\nVoranzeige=365\r\n"), std::string::npos);
  AppConfig c;
  // 7 is neither the default nor the value in the file, so the check below tells a refused value
  // from one that was stored or reset.
  c.previewDays = 7;
  std::vector<std::string> errors;
  readConfigFile(c, name, true, SearchPlaces{}, [&](std::string_view t) { errors.emplace_back(t); });
  // The literal is split because F is a hexadecimal digit and would otherwise join the escape
  // before it.
  EXPECT_THAT(errors, ElementsAre("\x03" "Fehler in Konfigurationsdatei!"));
  EXPECT_EQ(c.previewDays, 7);
  ConfigEditorState back;
  // The two readers have different limits: the editor takes up to 999, so it can still open and
  // correct a file that the start-up complains about.
  EXPECT_EQ(readConfigEditorFile(name, back), ConfigEditorRead::read) << "the editor takes it";
  EXPECT_EQ(back.previewDays, 365);
}

}  // namespace
}  // namespace app
