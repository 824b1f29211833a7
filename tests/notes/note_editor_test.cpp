// The note editor dialog on the headless screen: its layout over the desktop, typing
// and saving, the edge cases of loading and saving, "~N~eu~", "~T~ermin", "~M~akro",
// find and replace through the buttons, the questions before it opens, and editNote
// choosing between the dialog and the external editor.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "appointments/entry_dialogs_fixture.h"
#include "notes/edit_note.h"
#include "notes/note_editor_dialog.h"
#include "notes/note_file.h"
#include "platform/cp437.h"
#include "support/host_files.h"
#include "support/scoped_env.h"
#include "textui/keys.h"

namespace notes {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using namespace textui;
namespace fs = std::filesystem;
using appointments::testing_support::day;

// Copies the view that a _cp literal gives into a std::string, so that expected texts can be
// joined with + and compared with the raw bytes of a note file.
std::string cp(std::string_view cp437) { return std::string(cp437); }
// Takes a string rather than a char because the frame and shadow characters are several bytes each
// in UTF-8, so std::string(n, c) could not repeat them.
std::string repeat(std::string_view s, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

// A test first queues its input in order: keys, typed text, snapshots and actions that run between
// two keys. The queue is worked off only once edit() or executeDialog() runs a dialog. Input left
// over afterwards shows that no dialog opened, which is what the checks on backend->drained() rely
// on.
class NoteEditorTest : public appointments::testing_support::EntryDialogsTest {
 protected:
  // The base fixture must be ready before openFile() uses it. The appointment's date, 5 March
  // 1993, was a Friday, and its text carries a placeholder on purpose so that tests can see it
  // filled.
  void SetUp() override {
    EntryDialogsTest::SetUp();
    openFile();
    noteHooks() = NoteHooks{};
    appointment = make(day(5, 3, 1993), 9, 30, "Besprechung am %DWT").record;
  }
  // The hooks are global and outlive a test. One test stores a lambda that refers to its own local
  // variable, so the hooks must be emptied before another test could call it.
  void TearDown() override {
    noteHooks() = NoteHooks{};
    EntryDialogsTest::TearDown();
  }

  // The number is padded to eight digits, so 42 gives PRIVAT/00000042.NTZ on the host.
  std::string noteHost(int n) {
    char noteName[32];
    std::snprintf(noteName, sizeof noteName, "PRIVAT/%08d.NTZ", n);
    return drive.host(noteName);
  }
  // The bytes are written as they stand, so callers add the end mark \x1A themselves. The
  // directory comes first because the file cannot be created without it.
  void note(int n, const std::string& bytes) {
    fs::create_directories(drive.host("PRIVAT"));
    support::writeHostFile(noteHost(n), bytes);
  }
  // Runs editNote for `number`; the script must end the dialog.
  bool edit(std::int32_t& number) { return editNote(number, name, appointment); }
  // The note editor dialog of note `number`, loaded.
  std::unique_ptr<NoteEditorDialog> dialogFor(std::int32_t number) {
    // Builds the dialog without going through editNote. Some tests pass a number that has no file:
    // load() must succeed for it too and leave the editor empty.
    auto d = std::make_unique<NoteEditorDialog>(app->desktop()->getExtent(), drive.dos("PRIVAT\\"), number,
                                                appointment);
    EXPECT_TRUE(d->load());
    return d;
  }
  // The question texts asked through the prompter.
  std::vector<std::string> asked() const {
    std::vector<std::string> out;
    for (const common::Question& q : script.questions()) out.push_back(q.text);
    return out;
  }

  storage::AppointmentRecord appointment;
};

TEST_F(NoteEditorTest, TheDialogCoversTheDesktop) {
  note(42, "Hallo\r\nWelt\x1A");
  std::vector<std::string> screen;
  // The end row is not included: rows 1 to 23 give the 23 lines checked below. The snapshot stands
  // before the Esc so that it is taken while the dialog is still open.
  snapshot(screen, 1, 24);
  keys({kbEsc});
  std::int32_t number = 42;
  EXPECT_FALSE(edit(number));
  ASSERT_EQ(screen.size(), 23u);
  // Title, editor with its bars, the buttons in two rows, the indicator in the frame.
  const std::string title = " " + drive.dos("PRIVAT\\00000042.NTZ") + " ";
  const std::size_t left = (80 - title.size()) / 2;  // centred; "╔═[■]" takes 5 columns of it
  // The pieces must add up to 80 columns. With a title of 24 characters left is 28, and the row is
  // 5 + 23 + 24 + 27 + 1.
  EXPECT_EQ(screen[0], "╔═[■]" + repeat("═", left - 5) + title + repeat("═", 80 - 1 - left - title.size()) + "╗");
  EXPECT_THAT(std::vector<std::string>(screen.begin() + 1, screen.begin() + 3),
              ElementsAre("║Hallo                                                                        ▲║",
                          "║Welt                                                                         ■║"));
  // Indexes 17 to 22 are the last six rows. The text rows 3 to 16 are not compared.
  EXPECT_THAT(std::vector<std::string>(screen.begin() + 17, screen.end()),
              ElementsAre("║                                                                             ▼║",
                          "║◄■" + repeat("▒", 74) + "► ║",
                          "║                                                                              ║",
                          "║   Ok  ▄ Abbruch  ▄ Suchen  ▄ Ersetzen  ▄ Weiter  ▄ Termin  ▄ Makro  ▄ Neu  ▄ ║",
                          "║   ▀▀▀▀▀ ▀▀▀▀▀▀▀▀▀▀ ▀▀▀▀▀▀▀▀▀ ▀▀▀▀▀▀▀▀▀▀▀ ▀▀▀▀▀▀▀▀▀ ▀▀▀▀▀▀▀▀▀ ▀▀▀▀▀▀▀▀ ▀▀▀▀▀▀ ║",
                          "╚═══════ 1:1 ══════════════════════════════════════════════════════════════════╝"));
  EXPECT_EQ(number, 42);
  EXPECT_EQ(support::readHostFile(noteHost(42)), "Hallo\r\nWelt\x1A");  // Esc writes nothing
}

TEST_F(NoteEditorTest, TypedTextIsSavedInCodePage437WithTheEndMark) {
  // This note holds no text, yet its file takes number 1.
  note(1, "\x1A");
  type("Grüße aus Köln"_cp);
  keys({kbEnter});
  type("zweite Zeile");
  keys({kbAltK});
  // 0 stands for an appointment without a note, so editNote picks a number and hands it back
  // through this variable.
  std::int32_t number = 0;
  EXPECT_TRUE(edit(number));
  EXPECT_EQ(number, 2);  // the first free one
  // Enter ends up in the file as \r\n, and the end mark is added on saving although nobody typed
  // it.
  EXPECT_EQ(support::readHostFile(noteHost(2)), cp("Grüße aus Köln\r\nzweite Zeile\x1A"_cp));
  EXPECT_THAT(script.questions(), IsEmpty());
}

TEST_F(NoteEditorTest, OneByteLoadsEmptyAndAnEmptyNoteSavesOneByte) {
  note(3, "\x1A");
  auto d = dialogFor(3);
  EXPECT_EQ(d->editor()->text(), "");
  EXPECT_EQ(d->editor()->bufLen(), 0u);
  EXPECT_FALSE(d->editor()->modified);

  std::int32_t number = 0;
  fs::remove(noteHost(3));
  keys({kbAltK});
  // Ok without any typing still counts as saving: the result is true and the file is made.
  EXPECT_TRUE(edit(number));
  EXPECT_EQ(number, 1);
  EXPECT_EQ(support::readHostFile(noteHost(1)), "\x1A");
}

TEST_F(NoteEditorTest, NewOnNoteFiveWithOneToSevenTakesEight) {
  for (int n = 1; n <= 7; ++n) note(n, "Notiz " + std::to_string(n) + "\x1A");
  std::vector<std::string> before, after;
  snapshot(before, 1, 3);
  // Alt-N switches the open dialog to a new, empty note. The snapshots on both sides of it show
  // the title and the first text line change.
  keys({kbAltN});
  snapshot(after, 1, 3);
  type("acht");
  keys({kbAltK});
  std::int32_t number = 5;
  EXPECT_TRUE(edit(number));
  EXPECT_THAT(before[0], HasSubstr("00000005.NTZ"));
  EXPECT_THAT(before[1], HasSubstr("Notiz 5"));
  EXPECT_THAT(after[0], HasSubstr("00000008.NTZ"));
  EXPECT_THAT(after[1], Not(HasSubstr("Notiz")));
  // The number goes in as 5 and comes back as 8, so a caller has to take it over after the call.
  EXPECT_EQ(number, 8);
  EXPECT_EQ(support::readHostFile(noteHost(8)), "acht\x1A");
  EXPECT_EQ(support::readHostFile(noteHost(5)), "Notiz 5\x1A");
}

TEST_F(NoteEditorTest, AppointmentInsertsItsTextSelected) {
  auto d = dialogFor(1);
  // Text already in the editor shows that the insertion goes in at the cursor and that the
  // selection covers the inserted part alone.
  d->editor()->insertText("Zu: ");
  std::string selected;
  keys({kbAltT});
  // The selection is read between the two keys, while the dialog is still running.
  backend->pushAction([&] { selected = d->editor()->selectedText(); });
  keys({kbEsc});
  app->executeDialog(*d);
  EXPECT_EQ(selected, "Besprechung am Freitag");  // 5 March 1993, placeholders filled
  EXPECT_EQ(d->editor()->text(), "Zu: Besprechung am Freitag");
}

TEST_F(NoteEditorTest, MacroFillsEveryWordWithAPercentSign) {
  // This makes one word of 263 characters. Its %DT must stay as it is, while the separate %DT
  // behind it still becomes 5.
  const std::string longWord = "%DT" + std::string(260, 'x');
  struct Case {
    const char* what;
    std::string text;
    std::string expected;
  };
  // Words end at blanks, tabs and line ends, and these survive unchanged. %% gives one percent
  // sign that starts no new placeholder, so %%DT becomes %DT and not %5.
  const Case cases[] = {
      {"date words", "Am %DT.%DMZ.%DJ (%DWT)", "Am 5.3.1993 (Freitag)"},
      {"the appointment's own text", "Zu %TERMIN!", "Zu Besprechung am Freitag!"},
      {"lines are separate words", "%DT\r\n%DJ\r\n\tx%DMZ", "5\r\n1993\r\n\tx3"},
      {"literal and unknown ones", "100%% %unbekannt % %%DT", "100% %unbekannt % %DT"},
      {"words without one stay", "Keine Platzhalter hier", "Keine Platzhalter hier"},
      {"a word too long to fill stays whole", "a " + longWord + " %DT", "a " + longWord + " 5"},
  };
  for (const Case& c : cases) {
    // Every case gets a fresh dialog. Esc saves nothing, so note 1 has no file in the next case
    // either.
    auto d = dialogFor(1);
    d->editor()->setText(c.text);
    keys({kbAltM, kbEsc});
    app->executeDialog(*d);
    EXPECT_EQ(d->editor()->text(), c.expected) << c.what;
  }
}

TEST_F(NoteEditorTest, FindReplaceAndFindAgainWorkFromTheButtons) {
  note(1, "eins zwei eins drei eins\x1A");
  auto d = dialogFor(1);
  std::vector<std::string> findDialog;
  std::vector<std::uint32_t> found;
  keys({kbAltS});
  // The redraw brings the find dialog onto the screen before its rows are read.
  backend->pushAction([&] {
    app->redraw();
    findDialog = rows(1, 24);
  });
  type("eins");
  keys({kbEnter});
  // "eins" stands at offsets 0, 10 and 20. The first search stops at 0 and Alt-W goes on to 10.
  backend->pushAction([&] { found.push_back(d->editor()->selStart()); });
  keys({kbAltW});
  backend->pushAction([&] { found.push_back(d->editor()->selStart()); });
  // Replace every "eins" after the cursor, without asking.
  keys({kbAltE});
  type("eins");
  keys({kbTab});
  type("EINS");
  // Enter closes the replace dialog and the final Esc the note editor. The cursor is behind the
  // match at 10 by now, so only the one at 20 is replaced.
  keys({kbTab, kbDown, kbDown, kbDown, kbSpace, kbEnter, kbEsc});
  app->executeDialog(*d);
  EXPECT_THAT(findDialog, testing::Contains(HasSubstr("Suchen")));
  EXPECT_THAT(found, ElementsAre(0u, 10u));
  EXPECT_EQ(d->editor()->text(), "eins zwei eins drei EINS");
}

TEST_F(NoteEditorTest, AMissingNoteFileIsOfferedNew) {
  script.answer(common::cmNo);
  std::int32_t number = 12;
  keys({kbEsc});  // stays unread: no dialog opens
  EXPECT_FALSE(edit(number));
  EXPECT_FALSE(backend->drained());
  // The literal is split after \x03 because a hex escape swallows all hex digits that follow, and
  // D and a are such digits. Before the N of "Neu" no split is needed.
  EXPECT_THAT(asked(), ElementsAre(cp("\x03" "Datei "_cp) + drive.dos("PRIVAT\\00000012.NTZ") +
                                   cp(" nicht gefunden!\r\x03Neu anlegen?"_cp)));
  EXPECT_EQ(script.questions()[0].kind, common::MessageKind::warning);
  EXPECT_FALSE(fs::exists(noteHost(12)));
  // Otherwise this Esc would be the first key the next dialog reads, closing it before "neu" is
  // typed.
  app->run();  // the Esc goes to the desktop

  script.clear();
  script.answer(common::cmYes);
  type("neu");
  keys({kbAltK});
  EXPECT_TRUE(edit(number));
  // A missing note that is made anew keeps its number 12, although 1 would be free.
  EXPECT_EQ(number, 12);
  EXPECT_EQ(support::readHostFile(noteHost(12)), "neu\x1A");
}

TEST_F(NoteEditorTest, ANoteTooBigForTheEditorIsCutOnlyWhenTheUserSaysSo) {
  const std::string big = std::string(70000, 'a') + "\x1A";
  note(2, big);
  script.answer(common::cmNo);
  std::int32_t number = 2;
  EXPECT_FALSE(edit(number));
  EXPECT_THAT(asked(), ElementsAre(cp("Datei "_cp) + drive.dos("PRIVAT\\00000002.NTZ") + cp(" zu groß! - Kürzen?"_cp)));
  EXPECT_EQ(support::readHostFile(noteHost(2)), big);

  script.clear();
  // The answer has to be queued before load(), which is called here without editNote around it.
  script.answer(common::cmYes);
  auto d = std::make_unique<NoteEditorDialog>(app->desktop()->getExtent(), drive.dos("PRIVAT\\"), 2, appointment);
  EXPECT_TRUE(d->load());
  EXPECT_EQ(d->editor()->bufLen(), kDefaultEditorBuffer);
  keys({kbEsc});
  app->executeDialog(*d);
  EXPECT_EQ(support::readHostFile(noteHost(2)), big);  // cut only in the editor, not saved
}

TEST_F(NoteEditorTest, ASaveThatFailsKeepsTheDialogOpen) {
  note(3, "alt\x1A");
  std::vector<std::string> screen;
  type("neu ");
  // This runs after the typing, so the note has been loaded already and only the saving meets the
  // directory.
  backend->pushAction([&] {
    // The note's place is taken by a directory while the dialog is open.
    fs::remove(noteHost(3));
    fs::create_directories(noteHost(3));
  });
  script.answer(common::giveUpAnswer);
  keys({kbAltK});
  snapshot(screen, 1, 3);
  // A second key is needed to end the dialog because the failed Ok leaves it open.
  keys({kbEsc});
  std::int32_t number = 3;
  EXPECT_FALSE(edit(number));
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].type, common::Question::Type::fileError);
  EXPECT_EQ(script.questions()[0].fileName, drive.dos("PRIVAT\\00000003.NTZ"));
  EXPECT_THAT(screen[1], HasSubstr("neu alt"));  // still editing after the error
  EXPECT_TRUE(fs::is_directory(noteHost(3)));
}

TEST_F(NoteEditorTest, ANoteFileThatIsADirectoryOpensNoEditor) {
  // This makes PRIVAT as well, so the notes directory is in order and just the note's own name is
  // blocked.
  fs::create_directories(noteHost(4));
  script.answer(common::giveUpAnswer);
  keys({kbEsc});  // stays unread: no dialog opens
  std::int32_t number = 4;
  EXPECT_FALSE(edit(number));
  ASSERT_EQ(script.questions().size(), 1u);  // no "nicht gefunden": something is there
  EXPECT_EQ(script.questions()[0].type, common::Question::Type::fileError);
  EXPECT_FALSE(backend->drained());
}

TEST_F(NoteEditorTest, ANotesDirectoryThatCannotBeMadeOpensNoEditor) {
  support::writeHostFile(drive.host("PRIVAT"), "");  // a file where the directory belongs
  script.answer(common::giveUpAnswer);
  keys({kbEsc});  // stays unread: no dialog opens
  std::int32_t number = 0;
  EXPECT_FALSE(edit(number));
  // A failure before the dialog leaves the caller's number as it was.
  EXPECT_EQ(number, 0);
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].type, common::Question::Type::fileError);
  EXPECT_EQ(script.questions()[0].fileName, drive.dos("PRIVAT"));
  EXPECT_FALSE(backend->drained());
}

TEST_F(NoteEditorTest, WithoutEditorSettingTheDialogIsUsedWhateverTheEnvironmentSays) {
  const std::string ran = drive.host("ran");
  const std::string envEditor = drive.host("env-editor.sh");
  // The script leaves a file behind when it runs. It has to be executable, or the absence of that
  // file would prove nothing.
  support::writeHostFile(envEditor, "#!/bin/sh\ntouch '" + ran + "'\n");
  ::chmod(envEditor.c_str(), 0755);
  support::ScopedEnv visual("VISUAL", envEditor);
  support::ScopedEnv editorVariable("EDITOR", envEditor);
  // An empty command from the hook means that no external editor is set.
  noteHooks().externalEditor = [] { return std::string(); };
  std::vector<std::string> screen;
  // Row 21 holds the button captions, so "Abbruch" there shows that the built-in dialog was open.
  snapshot(screen, 21, 22);
  type("intern");
  keys({kbAltK});
  std::int32_t number = 0;
  EXPECT_TRUE(edit(number));
  EXPECT_THAT(screen[0], HasSubstr("Abbruch"));
  EXPECT_FALSE(fs::exists(ran));
  EXPECT_EQ(support::readHostFile(noteHost(1)), "intern\x1A");

  // With "Editor=" set, that editor is used, in the encoding the hook names.
  noteHooks().externalEditor = [&] { return envEditor; };
  noteHooks().editorUsesUtf8 = [] { return true; };
  // Note 1 was saved in the first half, so the external editor gets an existing file.
  number = 1;
  keys({kbEsc});  // stays unread: no dialog opens
  EXPECT_FALSE(edit(number));  // it touched a file of its own and changed nothing
  EXPECT_TRUE(fs::exists(ran));
  EXPECT_FALSE(backend->drained());
}

}  // namespace
}  // namespace notes
