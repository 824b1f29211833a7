// The message box, the input box, the choice list and the file-error dialog of the
// dialog-backed Prompter, on the headless screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/dialog_prompter.h"
#include "common/file_error_dialog.h"
#include "common/scripted_prompter.h"
#include "textui/collection.h"
#include "textui/editor.h"
#include "textui/stream.h"
#include "common/message_box.h"
#include "platform/cp437.h"
#include "textui/app_fixture.h"

namespace common {
namespace {

using ::testing::ElementsAre;
using textui::kbEnter;
using textui::kbEsc;
using textui::kbTab;
using textui::Point;

// Tests queue keys and actions on the backend before they open a box, because the call that opens
// it returns only once it is answered. The queue is worked off in order while the box is open.
class MessageBoxTest : public textui::testing::AppFixture {
 protected:
  // On 60 columns a box 40 wide starts at column 10, (60 - 40) / 2, and one 50 wide at column 5.
  // The positions in the pictures follow from this size, so changing it moves them all.
  MessageBoxTest() : AppFixture(60, 17) {}
  // The rows of the screen from the box's top line, cut to its columns.
  std::vector<std::string> box(int top, int height, int left, int width) const {
    // The rectangle's right and bottom edges are exclusive, hence left + width and top + height
    // without a -1.
    return backend->lines(textui::Rect(left, top, left + width, top + height));
  }
  // A fixture member outlives the ScopedPrompter a test creates in its body, so the installed
  // prompter is still alive when that guard ends.
  DialogPrompter dialogs;
};

TEST_F(MessageBoxTest, LaysOutTheTextAndTheButtonRow) {
  // The picture holds the complete box, frame and button shadows included, so a shift by one
  // column fails the case.
  struct Case {
    const char* what;
    MessageKind kind;
    std::string text;
    unsigned buttons;
    std::vector<std::string> picture;  // the desktop is 15 high: the box starts on screen row 4
  };
  // A carriage return starts a new line, and the character 3 at the head of a line centres it.
  const std::string broken = std::string("Erste Zeile") + '\r' + '\x03' + "Mitte";
  // In the second text the first 30 characters fit on a line, but "Sicherung" would bring it to
  // 40, as wide as the whole box, so the break falls at the blank before it.
  const Case cases[] = {
      {"one button, a broken line with a centred part", MessageKind::information, broken, buttonOK,
       {"╔═[■]════════ Information ═════════════╗",
        "║                                      ║",
        "║  Erste Zeile                         ║",
        "║                 Mitte                ║",
        "║                                      ║",
        "║                                      ║",
        "║                 OK    ▄              ║",
        "║               ▀▀▀▀▀▀▀▀▀              ║",
        "╚══════════════════════════════════════╝"}},
      {"two buttons, a long line wrapped at a blank", MessageKind::confirmation,
       "Datei PRIVAT.TQ7 wirklich ohne Sicherung schließen?"_cp.data(), buttonYes | buttonNo,
       {"╔═[■]═════════ Bestätigen ═════════════╗",
        "║                                      ║",
        "║  Datei PRIVAT.TQ7 wirklich ohne      ║",
        "║  Sicherung schließen?                ║",
        "║                                      ║",
        "║                                      ║",
        "║           Ja    ▄    Nein   ▄        ║",
        "║         ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀        ║",
        "╚══════════════════════════════════════╝"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The action is queued ahead of Esc, so it reads the screen while the box is still drawn. Its
    // captures by reference hold because it runs inside the showMessageBox call below.
    backend->pushAction([&] { EXPECT_EQ(box(4, 9, 10, 40), c.picture); });
    backend->pushKey(kbEsc);
    // Esc answers cmCancel even where the box offers no cancel button, so callers have to expect
    // that answer from every set of buttons.
    EXPECT_EQ(showMessageBox(c.kind, c.text, c.buttons), cmCancel);
  }
}

TEST_F(MessageBoxTest, FourButtonsWidenTheBoxInsteadOfCuttingThem) {
  backend->pushAction([&] {
    // Each button takes 12 columns with its gap. Three need 36 and fit the 38 inside a box of 40;
    // four need 48, so the box grows to 50 and its left edge moves to column 5.
    EXPECT_THAT(box(4, 9, 5, 50),
                ElementsAre("╔═[■]═══════════════ Warnung ════════════════════╗",
                            "║                                                ║",
                            "║                     Sicher?                    ║",
                            "║                                                ║",
                            "║                                                ║",
                            "║                                                ║",
                            "║    Ja    ▄    Nein   ▄     OK    ▄   Zurück  ▄ ║",
                            "║  ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀ ║",
                            "╚════════════════════════════════════════════════╝"));
  });
  backend->pushKey(kbEsc);
  std::string text = std::string(1, '\x03') + "Sicher?";
  EXPECT_EQ(showMessageBox(MessageKind::warning, text, buttonYes | buttonNo | buttonOK | buttonCancel), cmCancel);
}

TEST_F(MessageBoxTest, ButtonsAnswerWithTheirCommands) {
  struct Case {
    std::vector<textui::KeyCode> keys;
    int answer;
  };
  // The focus starts on the first button and Tab moves it in the order Yes, No, Cancel, so two
  // Tabs reach the third.
  const Case cases[] = {
      {{kbEnter}, cmYes},                 // the first button is the default
      {{kbTab, kbEnter}, cmNo},
      {{textui::kbAltN}, cmNo},
      {{'j'}, cmYes},                     // the plain hot letter
      {{kbTab, kbTab, kbEnter}, cmCancel},
      {{kbEsc}, cmCancel},
  };
  for (const Case& c : cases) {
    // All keys of a case must be queued before the box opens, since nothing can be pushed once the
    // call is waiting.
    for (textui::KeyCode k : c.keys) backend->pushKey(k);
    EXPECT_EQ(showMessageBox(MessageKind::confirmation, "Weiter?", buttonsYesNoCancel), c.answer);
  }
}

TEST_F(MessageBoxTest, PlaceholdersAreFilled) {
  std::vector<std::string> row;
  // The text starts on the third line of the box, row 4 + 2 = 6. The row is copied out here
  // because the box has gone from the screen when the check below runs.
  backend->pushAction([&] { row = box(6, 1, 10, 40); });
  backend->pushKey(kbEnter);
  // The values fill the marks in order, a string for %s and a number for %d.
  showMessageBox(MessageKind::error, "Datei %s: %d Fehler"_cp, {"A:\\X.TQ7", 3}, buttonOK);
  EXPECT_THAT(row, ElementsAre("║  Datei A:\\X.TQ7: 3 Fehler            ║"));
}

TEST_F(MessageBoxTest, FileErrorDialogRetriesOnlyOnYes) {
  // From here to the end of the test prompter() reaches the dialogs, so the error report opens a
  // real box on the headless screen.
  ScopedPrompter installed(dialogs);
  struct Case {
    textui::KeyCode key;
    int answer;
  };
  // Enter presses the default button, Yes. No and Esc both mean giving up, so a caller sees two
  // outcomes although the box has three buttons.
  for (const Case& c : {Case{kbEnter, retryAnswer}, Case{textui::kbAltN, giveUpAnswer}, Case{kbEsc, giveUpAnswer}}) {
    std::vector<std::string> picture;
    backend->pushAction([&] { picture = box(4, 9, 10, 40); });
    backend->pushKey(c.key);
    EXPECT_EQ(prompter().reportFileError("A:\\X.TQ7", 151), c.answer);
    // The message is too long for one line and wraps after "Ungültige"; the question has a line of
    // its own because the message puts a break and the centring mark before it.
    EXPECT_THAT(picture, ElementsAre("╔═[■]══════════ Achtung ═══════════════╗",
                                     "║                                      ║",
                                     "║  Datei A:\\X.TQ7: Ungültige           ║",
                                     "║  Laufwerksangabe! -                  ║",
                                     "║             Wiederholen?             ║",
                                     "║                                      ║",
                                     "║     Ja    ▄    Nein   ▄   Zurück  ▄  ║",
                                     "║   ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀  ║",
                                     "╚══════════════════════════════════════╝"));
  }
}

// A long path fills more than the box's four lines of text: the box grows, and the
// question and the buttons stay in sight instead of being pushed out of it.
TEST_F(MessageBoxTest, AFileErrorWithALongPathKeepsItsQuestionInSight) {
  ScopedPrompter installed(dialogs);
  // The name is 3 + 150 + 6 = 159 characters and has no blank to wrap at, so it has to be broken
  // inside the word.
  const std::string name = "C:\\" + std::string(150, 'A') + "\\X.CX3";
  std::string screen;
  // The area takes in the whole screen, as the grown box no longer starts at a fixed row. Each row
  // ends in a newline, so a text searched for below has to stand complete on one row.
  backend->pushAction([&] {
    for (const std::string& row : box(0, 25, 0, 80)) screen += row + "\n";
  });
  backend->pushKey(kbEnter);
  EXPECT_EQ(prompter().reportFileError(name, 3), retryAnswer);
  EXPECT_NE(screen.find("Wiederholen?"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Zurück"), std::string::npos) << screen;
  // The end of the name is looked for as well: growing the box must not cost the last part of the
  // path.
  EXPECT_NE(screen.find("X.CX3"), std::string::npos) << screen;
}

TEST_F(MessageBoxTest, RetryLoopRepeatsTheOperationWhileTheUserSaysYes) {
  ScopedPrompter installed(dialogs);
  int tries = 0;
  backend->pushKey(kbEnter);          // retry
  backend->pushKey(kbEnter);          // retry
  backend->pushKey(textui::kbAltN);   // give up
  // The operation runs once before any question is asked, so two retries make three calls. Each
  // failure opens one box and uses up one of the queued keys.
  platform::DosError e = withRetry("D:\\X", [&] {
    ++tries;
    return platform::DosError(5);
  });
  // After giving up, the caller gets the error of the last attempt.
  EXPECT_EQ(e, 5);
  EXPECT_EQ(tries, 3);
}

TEST_F(MessageBoxTest, InputBoxHandsBackTheTextUnlessCancelled) {
  ScopedPrompter installed(dialogs);
  backend->pushAction([&] {
    EXPECT_THAT(box(4, 3, 0, 60),
                ElementsAre("╔═[■]═════════════════════ Datum ══════════════════════════╗",
                            "║                                                          ║",
                            "║  Neues Datum  24.12.1993                                 ║"));
  });
  // End puts the cursor behind the preset text, so the mark is appended. The result has 11
  // characters and stays within the limit of 12.
  backend->pushKey(textui::kbEnd);
  backend->pushText("!");
  backend->pushKey(kbEnter);
  EXPECT_EQ(prompter().askText("Datum", "~N~eues Datum", "24.12.1993", 12), std::optional<std::string>("24.12.1993!"));
  backend->pushText("neu");
  backend->pushKey(kbEsc);
  // A cancelled box gives no value at all, neither the typed text nor the preset one, so a caller
  // can tell it from an emptied field.
  EXPECT_EQ(prompter().askText("Datum", "~N~eues Datum", "alt", 12), std::nullopt);
  // The limit counts characters; typing beyond it is refused.
  backend->pushText("123456");
  backend->pushKey(kbEnter);
  EXPECT_EQ(prompter().askText("Datum", "~N~eues Datum", "", 4), std::optional<std::string>("1234"));
}

TEST_F(MessageBoxTest, ChooseGivesTheIndexOfTheFocusedEntry) {
  ScopedPrompter installed(dialogs);
  std::vector<std::string> entries = {"Gregorianisch", "Englisch", "Julianisch"};
  // The list opens with the first entry focused, so two steps down reach index 2.
  backend->pushKey(textui::kbDown);
  backend->pushKey(textui::kbDown);
  backend->pushKey(kbEnter);
  EXPECT_EQ(prompter().choose("Kalender", "Welcher Kalender?", entries), 2);
  backend->pushKey(kbEsc);
  // Cancelling gives choiceCancelled instead of an index; compare with it before using the answer
  // to pick an entry.
  EXPECT_EQ(prompter().choose("Kalender", "Welcher Kalender?", entries), choiceCancelled);
}

}  // namespace
}  // namespace common

namespace common {
namespace {

TEST_F(MessageBoxTest, FrameworkErrorsSpeakThroughThePrompter) {
  ScriptedPrompter script;
  ScopedPrompter installed(script);
  // This sets hooks that belong to the framework and not to this test, which is why they are taken
  // out again at the end.
  routeFrameworkErrorsToPrompter();
  // The first answer makes the stream try to open the file again, the second ends the attempts.
  // Nothing is left in the queue for the list error.
  script.answer(retryAnswer).answer(giveUpAnswer);
  {
    // Opening happens in the constructor, so both questions have been asked by the time it
    // returns, and the stream is left in a failed state.
    textui::FileStream in("Q:\\NIRGENDS\\MV4.DSK", textui::FileStream::Mode::read);
    EXPECT_FALSE(in.ok());
  }
  // ASSERT stops the test here if a question is absent, before the indexing below could reach past
  // the end.
  ASSERT_EQ(script.questions().size(), 2u);  // asked, retried, asked again
  EXPECT_EQ(script.questions()[0].fileName, "Q:\\NIRGENDS\\MV4.DSK");
  textui::StringCollection list;
  // The collection is empty, so index 3 is out of range and the list hook reports it as a plain
  // message without a file name.
  list.at(3);
  ASSERT_EQ(script.questions().size(), 3u);
  EXPECT_EQ(script.questions()[2].text, "Listenfehler!");
  // The hooks would outlive the test and lead later framework errors to whichever prompter is
  // installed then.
  textui::setStreamErrorHook(nullptr);
  textui::setListErrorHook(nullptr);
  textui::Editor::setDialogHook(nullptr);
}

}  // namespace
}  // namespace common

namespace common {
namespace {

// A choice with a fixed layout: the dialog has the given size, the text from its
// second line, the entries as radio buttons right below it and "O~k~" at the bottom;
// the marked entry is the answer, Esc cancels, and the help context is the layout's.
TEST_F(MessageBoxTest, ChoiceWithALayoutIsARadioButtonDialogOfThatSize) {
  ScopedPrompter installed(dialogs);
  // The tildes enclose the hot letter of an entry and are not drawn, so they take no column in the
  // picture.
  const std::vector<std::string> entries = {"~S~o eintragen", "~V~orverlegen (08:30)",
                                            std::string("~Z~urückverlegen (09:00)"_cp), "~A~bbrechen",
                                            std::string("Ü~b~ergehen"_cp)};
  const std::string text = "Termin Arzt:\rZeit nicht im Raster!";
  // The values are width, height and help context. The box is centred: (60 - 45) / 2 gives column
  // 7, and a height of 11 on the 15 rows of the desktop gives screen row 3.
  const ChoiceLayout layout{45, 11, 1620};
  textui::HelpContext shownContext = 0;
  backend->pushAction([&] {
    EXPECT_THAT(box(3, 11, 7, 45),
                ElementsAre("╔═[■]═════════════ Achtung ═════════════════╗",
                            "║ Termin Arzt:                              ║",
                            "║ Zeit nicht im Raster!                     ║",
                            "║   (•) So eintragen                        ║",
                            "║   ( ) Vorverlegen (08:30)                 ║",
                            "║   ( ) Zurückverlegen (09:00)              ║",
                            "║   ( ) Abbrechen                           ║",
                            "║   ( ) Übergehen                           ║",
                            "║                   Ok    ▄                 ║",
                            "║                 ▀▀▀▀▀▀▀▀▀                 ║",
                            "╚═══════════════════════════════════════════╝"));
    // The help context is read while the dialog is open, since it belongs to the dialog that is
    // active at that moment.
    shownContext = app->currentHelpCtx();
  });
  backend->pushKey(textui::kbDown);
  backend->pushKey(textui::kbDown);
  backend->pushKey(kbEnter);
  // The marked button follows the focus: two steps down mark the third entry, and Enter confirms
  // it without a separate selecting key.
  EXPECT_EQ(prompter().chooseWithLayout("Achtung", text, entries, layout), 2);
  EXPECT_EQ(shownContext, 1620);
  backend->pushKey(kbEsc);
  EXPECT_EQ(prompter().chooseWithLayout("Achtung", text, entries, layout), choiceCancelled);
  // A layout too small for its contents grows to hold them.
  backend->pushKey(kbEnter);
  // Four rows cannot hold two lines of text, five entries and the button. Enter still gives index
  // 0, the entry marked at the start.
  EXPECT_EQ(prompter().chooseWithLayout("Achtung", text, entries, ChoiceLayout{45, 4, 0}), 0);
}

// The button form: the text from the third line, one button per entry in a row from
// the given column, the first the default; the pressed button is the answer.
TEST_F(MessageBoxTest, ChoiceAsButtonsAnswersWithThePressedOne) {
  ScopedPrompter installed(dialogs);
  // The literal is split after the control character because D is a hexadecimal digit: written
  // together, the escape would read on and swallow the first letter of "Dauer".
  const std::string text = "1.: Besprechung\rvon 10:00h bis 11:00h\r\r\x03" "Dauer anpassen?";
  // The true selects buttons instead of radio buttons, and 14 is the column of the first one. In
  // the picture its shadow starts at column 15, because shadows are set one column to the right.
  const ChoiceLayout layout{56, 10, 0, true, 14};
  backend->pushAction([&] {
    EXPECT_THAT(box(3, 10, 2, 56),
                ElementsAre("╔═[■]═══════════════════ Termin ═══════════════════════╗",
                            "║                                                      ║",
                            "║ 1.: Besprechung                                      ║",
                            "║ von 10:00h bis 11:00h                                ║",
                            "║                                                      ║",
                            "║                   Dauer anpassen?                    ║",
                            "║                                                      ║",
                            "║                  Ja      ▄   Abbruch   ▄             ║",
                            "║              ▀▀▀▀▀▀▀▀▀▀▀▀▀ ▀▀▀▀▀▀▀▀▀▀▀▀▀             ║",
                            "╚══════════════════════════════════════════════════════╝"));
  });
  backend->pushKey(kbEnter);
  EXPECT_EQ(prompter().chooseWithLayout("Termin", text, {"~J~a", "~A~bbruch"}, layout), 0);
  backend->pushKey(kbTab);
  backend->pushKey(kbEnter);
  // The answer is the button's position in the list of entries and not a command code as in a
  // message box.
  EXPECT_EQ(prompter().chooseWithLayout("Termin", text, {"~J~a", "~A~bbruch"}, layout), 1);
  backend->pushText("a");  // the hot key of "~A~bbruch"
  EXPECT_EQ(prompter().chooseWithLayout("Termin", text, {"~J~a", "~A~bbruch"}, layout), 1);
  backend->pushKey(kbEsc);
  EXPECT_EQ(prompter().chooseWithLayout("Termin", text, {"~J~a", "~A~bbruch"}, layout), choiceCancelled);
}

// Prompters that know no layout ask the choice as a plain one.
TEST(ChoiceLayoutTest, ScriptedAnswersRecordTheLayout) {
  ScriptedPrompter script;
  script.answer(1);
  // The scripted prompter draws nothing. It takes the next queued answer and keeps the layout with
  // the question, so code that asks with a layout can be tested without a screen.
  EXPECT_EQ(script.chooseWithLayout("Achtung", "Text", {"a", "b"}, ChoiceLayout{40, 13, 1460}), 1);
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].type, Question::Type::choice);
  EXPECT_EQ(script.questions()[0].layout.width, 40);
  EXPECT_EQ(script.questions()[0].layout.height, 13);
  EXPECT_EQ(script.questions()[0].layout.helpContext, 1460);
}

}  // namespace
}  // namespace common
