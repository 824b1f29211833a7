// The editor in a dialog on the headless screen: typing with CR LF line ends and
// auto-indent, editing keys, selection and the clipboard, undo, find, replace with
// and without confirmation, and the buffer limit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "platform/cp437.h"
#include "textui/control_commands.h"
#include "textui/editor.h"
#include "textui/input_line.h"

namespace textui::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Scripts keys, commands and checks into the headless backend's queue and plays them through a
// dialog that holds one editor. open() builds the dialog, setText() fills the editor directly, the
// push calls queue input, and run() adds the closing Esc and executes the dialog, so nothing
// queued takes effect before run(). Checks inside pushAction() see the screen at their place in
// the script, while those after run() read the finished text, as the fixture still owns the
// dialog. The overwrite mode and the clipboard are reached through static calls and outlive a
// dialog.
class EditorTest : public AppFixture {
 protected:
  EditorTest() : AppFixture(60, 20) { InputLine::setOverwriteMode(false); }

  // A 40 x 10 dialog at the desktop's corner with the editor in rows 1-7, its bars
  // and the indicator in the bottom frame line.
  Editor* open(std::uint32_t bufSize = kDefaultEditorBuffer) {
    // A second open() in the same test destroys the previous dialog here, and its editor with it;
    // the raw pointers are valid again once they are reassigned below.
    dialog = std::make_unique<Dialog>(Rect(0, 0, 40, 10), "Notiz");
    auto* v = dialog->insert(std::make_unique<ScrollBar>(Rect(38, 1, 39, 8)));
    auto* h = dialog->insert(std::make_unique<ScrollBar>(Rect(1, 8, 38, 9)));
    indicator = dialog->insert(std::make_unique<Indicator>(Rect(2, 9, 14, 10)));
    editor = dialog->insert(std::make_unique<Editor>(Rect(1, 1, 38, 8), h, v, indicator, bufSize));
    return editor;
  }
  // Queued rather than handed to the editor at once, so the command keeps its place among the keys
  // pushed before and after it.
  void command(Command c) {
    Event e;
    e.what = evCommand;
    e.message.command = c;
    backend->pushEvent(e);
  }
  Command run() {
    // The Esc must be the last event in the queue: it ends the modal loop, and anything pushed
    // later would not reach this dialog.
    backend->pushKey(kbEsc);
    return app->executeDialog(*dialog);
  }
  // The newline after each row keeps a search from matching text that runs from one row into the
  // next.
  std::string screenText() const {
    std::string all;
    for (const std::string& l : backend->lines()) all += l + "\n";
    return all;
  }

  std::unique_ptr<Dialog> dialog;
  // Both pointers are borrowed from the dialog, null until open() has run.
  Editor* editor = nullptr;
  Indicator* indicator = nullptr;
};

TEST_F(EditorTest, TypingMakesCrLfLinesAndKeepsTheIndent) {
  open();
  backend->pushText("Hallo");
  backend->pushKey(kbEnter);
  backend->pushText("  Welt");
  backend->pushKey(kbEnter);
  backend->pushText("eingerückt"_cp);
  backend->pushAction([&] {
    EXPECT_THAT(rows(2, 6), ElementsAre("║Hallo                                ▲║░░░░░░░░░░░░░░░░░░░░",
                                        "║  Welt                               ■║░░░░░░░░░░░░░░░░░░░░",
                                        "║  eingerückt                         ▒║░░░░░░░░░░░░░░░░░░░░",
                                        "║                                     ▒║░░░░░░░░░░░░░░░░░░░░"));
    // The last line has 2 indent blanks and 10 letters, so the cursor is at column 12 counted from
    // 0, shown as 13. On the screen that is 1 (frame) + 12 = 13 across and 1 (desktop) + 1 (frame)
    // + 2 = 4 down.
    EXPECT_THAT(backend->line(10), HasSubstr("3:13"));
    EXPECT_EQ(backend->cursorPos(), (Point{13, 4}));
  });
  run();
  // Only the second line's blanks were typed; those before the third come from the auto-indent.
  EXPECT_EQ(editor->text(), "Hallo\r\n  Welt\r\n  eingerückt"_cp);
  EXPECT_TRUE(editor->modified);
}

TEST_F(EditorTest, EditingKeys) {
  struct Case {
    const char* what;
    std::string start;  // the cursor starts at the beginning
    std::vector<KeyCode> keys;
    std::string expected;
  };
  // In the tab case, Right passes the tab to column 8 and Down keeps that column, so X lands after
  // "12345678". In the second overwrite case X replaces the "a", but Y meets the line end and is
  // inserted before it. Each undo case presses Ctrl+U once for several keys, so a run of typing or
  // deleting is one undo step.
  const Case cases[] = {
      {"Backspace takes a whole line end", "ab\r\ncd", {kbDown, kbBack}, "abcd"},
      {"Del at a line end joins the lines", "ab\r\ncd", {kbEnd, kbDel}, "abcd"},
      {"Right steps over CR LF as one", "ab\r\ncd", {kbEnd, kbRight, 'X'}, "ab\r\nXcd"},
      {"Down keeps the column", "abcdef\r\nxyz\r\n123456", {kbRight, kbRight, kbDown, kbDown, 'X'}, "abcdef\r\nxyz\r\n12X3456"},
      {"a short line takes the cursor to its end", "abcdef\r\nxy", {kbEnd, kbDown, 'X'}, "abcdef\r\nxyX"},
      {"a tab counts to the next multiple of 8", "\tab\r\n123456789", {kbRight, kbDown, 'X'}, "\tab\r\n12345678X9"},
      {"Ins switches to overwrite", "abcd", {kbIns, 'X', 'Y'}, "XYcd"},
      {"overwrite does not eat the line end", "a\r\nb", {kbIns, 'X', 'Y'}, "XY\r\nb"},
      {"Ctrl+Y deletes the line", "eins\r\nzwei\r\ndrei", {kbDown, kbCtrlY}, "eins\r\ndrei"},
      {"Ctrl+Right goes to the next word", "ein Wort", {kbCtrlRight, 'X'}, "ein XWort"},
      {"Tab inserts a tab", "ab", {kbRight, kbTab}, "a\tb"},
      {"undo takes back the last typing", "ab", {kbEnd, 'x', 'y', 'z', kbCtrlU}, "ab"},
      {"undo brings back deleted text", "abcd", {kbDel, kbDel, kbCtrlU}, "abcd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh editor for each case, so that no undo step, selection or cursor position is carried
    // over.
    open();
    // Needed in the loop as well as in the constructor: the Ins cases change the mode, and the
    // constructor runs once for the whole table.
    InputLine::setOverwriteMode(false);
    ASSERT_TRUE(editor->setText(c.start));
    for (KeyCode k : c.keys) backend->pushKey(k);
    run();
    EXPECT_EQ(editor->text(), c.expected);
  }
}

TEST_F(EditorTest, ShiftSelectsAndTheClipboardCopiesBetweenEditors) {
  open();
  editor->setText("Arzt morgen");
  for (int i = 0; i < 4; ++i) backend->pushKey(kbRight, kbShiftMask);
  backend->pushAction([&] {
    EXPECT_EQ(editor->selectedText(), "Arzt");
    // The selection has the second colour.
    EXPECT_EQ(backend->attr(1, 2), editor->getColor(0x02) & 0xFF);
    // Column 5 is 1 for the frame plus 4, the blank just behind the four selected letters.
    EXPECT_NE(backend->attr(5, 2), editor->getColor(0x02) & 0xFF);
  });
  backend->pushKey(kbCtrlIns);
  backend->pushKey(kbEnd);
  backend->pushText(": ");
  backend->pushKey(kbShiftIns);
  run();
  EXPECT_EQ(editor->text(), "Arzt morgen: Arzt");
  EXPECT_EQ(Editor::clipboard(), "Arzt");

  // The first editor is gone after this, so the paste below shows that the clipboard does not
  // belong to one editor.
  open();
  editor->setText("Termin");
  backend->pushKey(kbEnd);
  backend->pushKey(kbShiftIns);
  backend->pushKey(kbHome);
  // The paste made "TerminArzt"; six steps from the start select "Termin", and cutting it leaves
  // "Arzt".
  for (int i = 0; i < 6; ++i) backend->pushKey(kbRight, kbShiftMask);
  backend->pushKey(kbShiftDel);  // cut
  run();
  EXPECT_EQ(editor->text(), "Arzt");
  EXPECT_EQ(Editor::clipboard(), "Termin");
}

// The offsets count CR and LF: "arzt" is at 4 inside "Zahnarzt", and the next line starts at 8 + 2
// = 10. The first two searches ignore case, otherwise "Arzt" at 10 would not match.
TEST_F(EditorTest, FindSelectsTheMatchAndReportsAMissingText) {
  open();
  editor->setText("Zahnarzt\r\nArzt um 10\r\nARZTRECHNUNG");
  command(cmFind);
  backend->pushText("arzt");
  backend->pushKey(kbEnter);
  backend->pushAction([&] { EXPECT_EQ(editor->selStart(), 4u); });
  command(cmSearchAgain);
  backend->pushAction([&] { EXPECT_EQ(editor->selStart(), 10u); });
  // Case and whole words: only "Arzt" on its own.
  command(cmFind);
  // The search text stays as it was; Tab goes on to the options, where the blanks tick the first
  // and, after Down, the second.
  backend->pushKey(kbTab);
  backend->pushText(" ");
  backend->pushKey(kbDown);
  backend->pushText(" ");
  backend->pushKey(kbEnter);
  backend->pushAction([&] { EXPECT_TRUE(screenText().find("Text nicht gefunden!") != std::string::npos); });
  backend->pushKey(kbEnter);  // OK
  // The message must be gone by now, or it would take the Esc from run() in place of the dialog.
  backend->pushAction([&] { EXPECT_TRUE(screenText().find("Text nicht gefunden!") == std::string::npos); });
  // Not queued: this runs before any of the events above, so the first search starts at the
  // beginning of the text.
  editor->setSelect(0, 0);
  run();
  EXPECT_EQ(editor->search.find, "arzt");
  EXPECT_EQ(editor->search.options, efCaseSensitive | efWholeWordsOnly);
}

TEST_F(EditorTest, ReplaceAllWithoutAndWithConfirmation) {
  struct Case {
    const char* what;
    bool confirm;
    std::vector<KeyCode> answers;
    std::string expected;
  };
  const Case cases[] = {
      {"replace all", false, {}, "Neu neu\r\nneu"},
      {"confirm each: yes, no, yes", true, {'j', 'n', 'j'}, "Neu alt\r\nneu"},
      {"Zurück stops", true, {'j', kbEsc}, "Neu alt\r\nalt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open();
    editor->setText("alt alt\r\nalt");
    command(cmReplace);
    backend->pushText("alt");
    backend->pushKey(kbTab);
    backend->pushText("neu");
    backend->pushKey(kbTab);
    // Turns the confirmation on; Alt+A then asks for all matches instead of just the next.
    if (c.confirm) backend->pushKey(kbAltB);
    backend->pushKey(kbAltA);
    backend->pushKey(kbEnter);
    for (KeyCode k : c.answers) {
      // Checks that the question is up before each answer, as the letter would otherwise go into
      // the text.
      backend->pushAction([&] { EXPECT_THAT(screenText(), HasSubstr("Ersetzen?")); });
      backend->pushKey(k);
    }
    // Back to the start of the text, where "N" is typed and Del removes the "n" of "neu". The
    // expected "Neu" thus also shows that the editor takes keys normally after the replacing has
    // ended or been stopped.
    backend->pushKey(kbHome);
    backend->pushKey(kbCtrlPgUp);
    backend->pushText("N");
    backend->pushKey(kbDel);
    run();
    EXPECT_EQ(editor->text(), c.expected);
  }
}

TEST_F(EditorTest, TheConfirmationStaysClearOfTheCursor) {
  // The cursor in the upper half: the question goes to the bottom, and back.
  open();
  std::string lines;
  for (int i = 0; i < 30; ++i) lines += "x\r\n";
  editor->setText("alt" + lines + "alt");
  // Stays -1 if the box never appears, so the check fails rather than passing by chance.
  int firstTop = -1;
  command(cmReplace);
  backend->pushText("alt");
  backend->pushKey(kbTab);
  backend->pushText("neu");
  backend->pushKey(kbTab);
  backend->pushKey(kbAltB);
  backend->pushKey(kbEnter);
  backend->pushAction([&] {
    // The title stands in the top frame line of the box, so its row is the top of the box.
    for (int y = 0; y < backend->size().y; ++y)
      if (backend->line(y).find("Bestätigen") != std::string::npos) firstTop = y;
  });
  backend->pushKey('j');
  run();
  // The desktop runs from row 1 to row 18; the 7-line box sits on its last rows.
  EXPECT_EQ(firstTop, 12);
  EXPECT_EQ(editor->text().substr(0, 3), "neu");
}

TEST_F(EditorTest, TheBufferLimitRefusesMoreTextWithTheMessage) {
  open();
  // Leaves room for two characters: "x" and "y" fit, "z" brings up the message.
  std::string big(kDefaultEditorBuffer - 2, 'a');
  ASSERT_TRUE(editor->setText(big));
  backend->pushKey(kbCtrlPgDn);
  backend->pushText("xyz");
  backend->pushAction([&] {
    EXPECT_THAT(screenText(), HasSubstr("Die Kapazität des"));
  });
  backend->pushKey(kbEnter);  // OK
  // A paste that does not fit is refused as a whole.
  backend->pushAction([&] { Editor::clipboard() = "0123456789"; });
  backend->pushKey(kbHome);
  backend->pushKey(kbShiftIns);
  backend->pushKey(kbEnter);
  run();
  EXPECT_EQ(editor->bufLen(), kDefaultEditorBuffer);
  // The last two free places went to "x" and "y", and the missing "0" below shows that no part of
  // the paste got in.
  EXPECT_EQ(editor->text().substr(editor->bufLen() - 3), "axy");
  EXPECT_EQ(editor->text().find('0'), std::string::npos);
  EXPECT_FALSE(editor->setText(std::string(kDefaultEditorBuffer + 1, 'b')));
  EXPECT_EQ(editor->bufLen(), kDefaultEditorBuffer);  // unchanged
}

TEST_F(EditorTest, TheTwoPartsOfTheGapBufferMakeTheText) {
  open();
  editor->setText("Anfang Ende");
  // Moves to "Ende" at offset 7, so that typing puts the gap inside the text and leaves characters
  // on both sides of it.
  backend->pushKey(kbCtrlRight);
  backend->pushText("Mitte ");
  run();
  EXPECT_EQ(std::string(editor->part1()) + std::string(editor->part2()), "Anfang Mitte Ende");
  EXPECT_FALSE(editor->part1().empty());
  EXPECT_FALSE(editor->part2().empty());
}

}  // namespace
}  // namespace textui::testing
