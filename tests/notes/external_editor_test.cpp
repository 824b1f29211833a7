// The external note editor: the note handed over in this system's text form and taken
// back into code page 437, real editor scripts started with an argument vector, and
// an editor that fails, is killed, is missing or changes nothing, each leaving the
// note file as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/prompter.h"
#include "common/scripted_prompter.h"
#include "notes/external_editor.h"
#include "notes/note_file.h"
#include "platform/cp437.h"
#include "support/host_files.h"
#include "support/temp_drive.h"

namespace notes {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
namespace fs = std::filesystem;

// The result owns its bytes, so it can be stored in a Case or joined with +. Its length comes from
// the view.
std::string cp(std::string_view cp437) { return std::string(cp437); }

// The lines of a file a script wrote, one argument each.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Each LF closes one line, and whatever follows the last LF is dropped: "a\nb\n" gives "a" and
  // "b", while "a\nb" gives just "a". The scripts print their arguments with '%s\n', so every
  // argument is closed, and an empty one still counts as a line.
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

TEST(EditorText, ToTheEditorAndBack) {
  struct Case {
    const char* what;
    std::string note;
    bool utf8;
    std::string editorBytes;
    // Expected dropFinalLineEnd: the note did not end in a line break, so the last LF of the
    // editor's text must come off again on the way back. It is also true for the empty note,
    // although no LF is added there.
    bool added;
  };
  const Case cases[] = {
      {"empty", "", true, "", true},
      {"one line gets its line end", cp("Grüße"_cp), true, "Grüße\n", true},
      {"lines end in LF", cp("eins\r\nzwei\r\n"_cp), true, "eins\nzwei\n", false},
      {"code page 437 for an editor without UTF-8", cp("Öl\r\nß"_cp), false, cp("Öl\nß\n"_cp), true},
      {"box drawing and symbols", cp("╔═╗ √ ∞ ■"_cp), true, "╔═╗ √ ∞ ■\n", true},
      {"a lone CR stays", "a\rb", true, "a\rb\n", true},
      {"a tab stays", "a\tb\r\n", true, "a\tb\n", false},
  };
  for (const Case& c : cases) {
    EditorCopy copy = toEditorText(c.note, c.utf8);
    EXPECT_EQ(copy.bytes, c.editorBytes) << c.what;
    EXPECT_EQ(copy.dropFinalLineEnd, c.added) << c.what;
    // The flag must travel with the bytes: "Grüße\n" with true comes back without a line end,
    // while "eins\nzwei\n" with false keeps its last CR LF.
    EXPECT_EQ(fromEditorText(copy.bytes, copy.dropFinalLineEnd), c.note) << c.what;
  }
}

TEST(EditorText, EveryCharacterComesBackUnchanged) {
  std::string note;
  // CR and LF are left out because they form the line structure that the conversion rewrites; the
  // other 254 byte values, NUL and 0x1A among them, must survive as text. One CR LF is added
  // afterwards, so that a real line break is covered too.
  for (int b = 0; b < 256; ++b)
    if (b != '\r' && b != '\n') note += static_cast<char>(b);
  note += "\r\nzweite Zeile";
  for (bool utf8 : {true, false}) {
    EditorCopy copy = toEditorText(note, utf8);
    EXPECT_EQ(fromEditorText(copy.bytes, copy.dropFinalLineEnd), note) << utf8;
  }
}

TEST(EditorText, WhatEditorsWriteBack) {
  struct Case {
    const char* what;
    std::string bytes;
    bool added;
    std::string note;
  };
  // Some literals are split after a hex escape because the escape would otherwise swallow a
  // following hex digit, as with the "e" after \xE1. In that case the bytes are not valid UTF-8,
  // so the whole text is taken as code page 437. A character without a code page 437 form gives
  // one question mark, however many UTF-8 bytes it has.
  const Case cases[] = {
      {"UTF-8 umlauts", "Grüße aus Köln\n", true, cp("Grüße aus Köln"_cp)},
      {"a byte order mark is dropped", "\xEF\xBB\xBF" "Öl\n", true, cp("Öl"_cp)},
      {"only the line end added is taken off", "a\n\n", true, "a\r\n"},
      {"a kept last line end stays", "a\n", false, "a\r\n"},
      {"CR LF of a DOS editor stays single", "a\r\nb\r\n", true, "a\r\nb"},
      {"not UTF-8: code page 437 as it is", "Gr\x81\xE1" "e\n", true, "Gr\x81\xE1" "e"},
      {"no code page 437 form: a question mark", "Preis 5 € ✓\n", true, "Preis 5 ? ?"},
      {"the editor removed everything", "", true, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(fromEditorText(c.bytes, c.added), c.note) << c.what;
}

// Sets up a temporary drive with the data file name PRIVAT.TQ7 and its notes directory PRIVAT.
// Scripts and their traces go beside that directory, so a listing of it shows just the notes and
// any working copy left behind.
class ExternalEditorTest : public ::testing::Test {
 protected:
  ExternalEditorTest() { fs::create_directories(drive.host("PRIVAT")); }

  // An editor script: `body` runs with the note's copy as "$1" (its last argument).
  std::string editor(std::string_view scriptName, std::string_view body) {
    const std::string path = drive.host(std::string(scriptName));
    // The #! line lets the file be started directly as a program, which also needs the execute
    // permission set next. A second script of the same name replaces the first.
    support::writeHostFile(path, "#!/bin/sh\n" + std::string(body) + "\n");
    ::chmod(path.c_str(), 0755);
    return path;
  }
  // Writes the bytes as given, so the caller supplies the end mark \x1A where the note should have
  // one.
  void note(int n, const std::string& bytes) { support::writeHostFile(noteHost(n), bytes); }
  std::string noteHost(int n) {
    char name[32];
    // The number is padded to eight digits: note 3 is PRIVAT/00000003.NTZ.
    std::snprintf(name, sizeof name, "PRIVAT/%08d.NTZ", n);
    return drive.host(name);
  }
  std::vector<std::string> notesDirectoryEntries() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(drive.host("PRIVAT"))) names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted to be comparable with
    // ElementsAre.
    std::sort(names.begin(), names.end());
    return names;
  }
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const common::Question& q : script.questions()) out.push_back(q.text);
    return out;
  }

  // The order of these members matters: data is built from drive, and installed refers to script.
  // Destruction runs in reverse, so installed ends while script still exists.
  support::TempDrive drive;
  common::ScriptedPrompter script;
  common::ScopedPrompter installed{script};
  std::string data = drive.dos("PRIVAT.TQ7");
};

TEST_F(ExternalEditorTest, AnAppendedLineReachesTheNoteFileInCodePage437) {
  note(3, cp("Erste Zeile: Grüße\x1A"_cp));
  const std::string seen = drive.host("seen");
  const std::string args = drive.host("args");
  // The setting below puts two arguments before the file, so the copy is "$3" here and not "$1".
  // The script records its arguments and the text it received before it appends a line.
  std::string ed = editor("anhaengen.sh", "printf '%s\\n' \"$@\" >'" + args + "'\ncp \"$3\" '" + seen +
                                              "'\nprintf 'Angehängt: Öl\\n' >>\"$3\"");
  std::int32_t number = 3;
  // The setting is code page 437 text, yet with UTF-8 on, the umlaut reaches the script as UTF-8.
  // The double quotes keep "zwei Wörter" together as one argument and are themselves removed.
  EXPECT_TRUE(editNoteExternally(number, data, ed + cp(" --erste \"zwei Wörter\""_cp), true));
  EXPECT_EQ(number, 3);
  // The end mark is taken off before editing and put back behind the new last line. The LF added
  // after "Grüße" has become a real line break, and the final LF of the appended line is dropped.
  EXPECT_EQ(support::readHostFile(noteHost(3)), cp("Erste Zeile: Grüße\r\nAngehängt: Öl\x1A"_cp));
  // The editor saw UTF-8 lines; its arguments came as they were written, the file last.
  EXPECT_EQ(support::readHostFile(seen), "Erste Zeile: Grüße\n");
  std::vector<std::string> got = linesOf(support::readHostFile(args));
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], "--erste");
  EXPECT_EQ(got[1], "zwei Wörter");
  EXPECT_THAT(got[2], HasSubstr(drive.host("PRIVAT/")));
  EXPECT_THAT(notesDirectoryEntries(), ElementsAre("00000003.NTZ"));  // the copy is gone
  EXPECT_THAT(script.questions(), IsEmpty());
}

TEST_F(ExternalEditorTest, ANewNoteTakesTheFirstFreeNumber) {
  // A note holding nothing but its end mark still occupies number 1, so the new note becomes 2.
  note(1, "\x1A");
  std::string ed = editor("neu.sh", "printf 'Neue Notiz\\n' >\"$1\"");
  // Zero stands for an appointment without a note; on success the call writes the new number back
  // here.
  std::int32_t number = 0;
  EXPECT_TRUE(editNoteExternally(number, data, ed, true));
  EXPECT_EQ(number, 2);
  EXPECT_EQ(support::readHostFile(noteHost(2)), "Neue Notiz\x1A");

  // A file without notes yet gets its notes directory.
  std::int32_t other = 0;
  EXPECT_TRUE(editNoteExternally(other, drive.dos("ANDERE.TQ7"), ed, true));
  // Numbers are counted per notes directory, so this one starts at 1 again.
  EXPECT_EQ(other, 1);
  EXPECT_EQ(support::readHostFile(drive.host("ANDERE/00000001.NTZ")), "Neue Notiz\x1A");
}

TEST_F(ExternalEditorTest, AnEditorWithoutUtf8GetsCodePage437) {
  note(1, cp("Öl\x1A"_cp));
  const std::string seen = drive.host("seen");
  std::string ed = editor("cp437.sh", "cp \"$1\" '" + seen + "'\nprintf 'x\\n' >>\"$1\"");
  std::int32_t number = 1;
  EXPECT_TRUE(editNoteExternally(number, data, ed, false));
  EXPECT_EQ(support::readHostFile(seen), cp("Öl\n"_cp));
  // The copy comes back as "Öl\nx\n" in code page 437: the inner LF turns into CR LF and the last
  // one is dropped before the end mark.
  EXPECT_EQ(support::readHostFile(noteHost(1)), cp("Öl\r\nx\x1A"_cp));
}

TEST_F(ExternalEditorTest, FailingKilledOrMissingEditorsLeaveTheNote) {
  struct Case {
    const char* what;
    std::string body;  // empty: no such program
    std::string message;
  };
  // The first two scripts write "halb" into the copy before they end, so the checks also show that
  // a half-finished edit is discarded. With kill -9 $$ the script kills its own shell, which must
  // be reported as an abort and not as an exit code.
  const Case cases[] = {
      {"exits with an error", "printf 'halb' >>\"$1\"\nexit 3",
       cp("\x03" "Der Editor meldet den Fehler 3!\r\x03" "Die Notiz bleibt unverändert."_cp)},
      {"is killed", "printf 'halb' >>\"$1\"\nkill -9 $$",
       cp("\x03" "Der Editor wurde abgebrochen!\r\x03" "Die Notiz bleibt unverändert."_cp)},
      {"is missing", "", cp("\x03" "Fehler bei der Programmausführung!"_cp)},
  };
  for (const Case& c : cases) {
    // Questions accumulate in the prompter, so each call needs an empty list for its message to be
    // the single one.
    script.clear();
    note(5, "Alt\x1A");
    std::string ed = c.body.empty() ? drive.host("gibt-es-nicht") : editor("fehler.sh", c.body);
    std::int32_t number = 5;
    EXPECT_FALSE(editNoteExternally(number, data, ed, true)) << c.what;
    EXPECT_EQ(number, 5) << c.what;
    EXPECT_THAT(messages(), ElementsAre(c.message)) << c.what;
    EXPECT_EQ(support::readHostFile(noteHost(5)), "Alt\x1A") << c.what;
    EXPECT_THAT(notesDirectoryEntries(), ElementsAre("00000005.NTZ")) << c.what;
    // A new note that failed keeps the appointment without one.
    std::int32_t none = 0;
    script.clear();
    EXPECT_FALSE(editNoteExternally(none, data, ed, true)) << c.what;
    EXPECT_EQ(none, 0) << c.what;
    EXPECT_THAT(notesDirectoryEntries(), ElementsAre("00000005.NTZ")) << c.what;
  }
}

TEST_F(ExternalEditorTest, AnEditorThatChangesNothingTouchesNothing) {
  // Without the end mark, a needless save would be likely to show in the bytes as well.
  note(1, "Zeile ohne Ende");  // another editor's file, without the end mark
  struct stat before {};
  ::stat(noteHost(1).c_str(), &before);
  std::string ed = editor("nichts.sh", "true");
  std::int32_t number = 1;
  // An unchanged text gives false although the editor succeeded; the result tells whether a note
  // was stored.
  EXPECT_FALSE(editNoteExternally(number, data, ed, true));
  EXPECT_EQ(support::readHostFile(noteHost(1)), "Zeile ohne Ende");
  struct stat after {};
  ::stat(noteHost(1).c_str(), &after);
  // A new inode would mean the file had been replaced, a changed modification time that it had
  // been rewritten in place.
  EXPECT_EQ(before.st_ino, after.st_ino);
  EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
  // Nor is a new note made for nothing.
  std::int32_t none = 0;
  EXPECT_FALSE(editNoteExternally(none, data, ed, true));
  EXPECT_EQ(none, 0);
  EXPECT_THAT(notesDirectoryEntries(), ElementsAre("00000001.NTZ"));
}

TEST_F(ExternalEditorTest, TheSettingIsNeverReadByAShell) {
  const std::string args = drive.host("args");
  std::string ed = editor("args.sh", "printf '%s\\n' \"$@\" >'" + args + "'");
  std::int32_t number = 0;
  // A shell would run touch and id here. Split at the blanks instead, the setting gives the
  // program and five arguments, and the note's copy makes six: "$(touch", the path with its ")",
  // "';'", "`id`", "|x" and the copy. Single quotes do not group and stay in the argument.
  const std::string setting = ed + " $(touch " + drive.host("PWNED") + ") ';' `id` |x";
  editNoteExternally(number, data, setting, true);
  EXPECT_FALSE(fs::exists(drive.host("PWNED")));
  std::vector<std::string> got = linesOf(support::readHostFile(args));
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(got[0], "$(touch");
  EXPECT_EQ(got[2], "';'");
  EXPECT_EQ(got[3], "`id`");
  EXPECT_EQ(got[4], "|x");
  // A program name with a shell command behind it is just a name that does not exist.
  script.clear();
  // There is no blank before the semicolon, so the program name looked up is "args.sh;touch", with
  // the path as its argument.
  editNoteExternally(number, data, ed + ";touch " + drive.host("PWNED2"), true);
  EXPECT_FALSE(fs::exists(drive.host("PWNED2")));
  EXPECT_THAT(messages(), ElementsAre(cp("\x03" "Fehler bei der Programmausführung!"_cp)));
}

TEST_F(ExternalEditorTest, ANotesDirectoryThatCannotBeMadeStartsNoEditor) {
  // A plain file named BLOCK stands where the notes directory for BLOCK.TQ7 would have to be made,
  // so creating it fails.
  support::writeHostFile(drive.host("BLOCK"), "");
  const std::string ran = drive.host("ran");
  std::string ed = editor("ran.sh", "touch '" + ran + "'");
  // The answer must be queued before the call, which asks about the file error while it runs;
  // giving up ends the attempt after that one question.
  script.answer(common::giveUpAnswer);
  std::int32_t number = 0;
  EXPECT_FALSE(editNoteExternally(number, drive.dos("BLOCK.TQ7"), ed, true));
  EXPECT_FALSE(fs::exists(ran));
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].type, common::Question::Type::fileError);
}

}  // namespace
}  // namespace notes
