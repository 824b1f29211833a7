// A dialog built from the standard controls: Tab order, hot keys through labels and
// cluster items, label highlighting, the data record in and out, Enter on the
// default button (or on the focused one), and the mouse.
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "platform/cp437.h"
#include "textui/button.h"
#include "textui/cluster.h"
#include "textui/control_commands.h"
#include "textui/dialog_data.h"
#include "textui/input_line.h"
#include "textui/label.h"
#include "textui/list_viewer.h"
#include "textui/scroll_bar.h"
#include "textui/static_text.h"

namespace textui::testing {
namespace {

using ::testing::ElementsAre;

struct Sample {
  std::unique_ptr<Dialog> dialog;
  InputLine* name;
  CheckBoxes* style;
  RadioButtons* colour;
  ListBox* list;
  ScrollBar* bar;
  Label* nameLabel;
  Button* ok;
  Button* back;
};

// 50 x 14 at the desktop's top left corner: the screen shows it one line lower.
Sample makeSample() {
  Sample s;
  s.dialog = std::make_unique<Dialog>(Rect(0, 0, 50, 14), "Probe");
  Dialog& d = *s.dialog;
  s.name = d.insert(std::make_unique<InputLine>(Rect(3, 2, 25, 3), 20));
  s.nameLabel = d.insert(std::make_unique<Label>(Rect(2, 1, 20, 2), "~N~ame", s.name));
  s.style = d.insert(std::make_unique<CheckBoxes>(Rect(3, 5, 20, 7), std::vector<std::string>{"~F~ett", "K~u~rsiv"}));
  d.insert(std::make_unique<Label>(Rect(2, 4, 20, 5), "~S~til", s.style));
  s.colour = d.insert(std::make_unique<RadioButtons>(
      Rect(26, 5, 45, 8), std::vector<std::string>{"~R~ot", std::string("~G~rün"_cp), "~B~lau"}));
  s.bar = d.insert(std::make_unique<ScrollBar>(Rect(20, 9, 21, 12)));
  s.list = d.insert(std::make_unique<ListBox>(Rect(3, 9, 20, 12), 1, s.bar));
  d.insert(std::make_unique<Label>(Rect(2, 8, 20, 9), "~L~iste", s.list));
  s.ok = d.insert(okButton(Rect(25, 10, 35, 12)));
  s.back = d.insert(backButton(Rect(36, 10, 47, 12)));
  return s;
}

std::vector<std::string> fruit() { return {"Apfel", "Birne", "Kirsche", "Pflaume", "Quitte"}; }

class ControlsDialogTest : public AppFixture {
 protected:
  ControlsDialogTest() : AppFixture(60, 18) {}
  // The screen position of a local point of a control, taken before the dialog is
  // put on the desktop.
  Point at(const View* v, int x, int y) const { return v->makeGlobal(Point{x, y}) + app->desktop()->origin(); }
};

TEST_F(ControlsDialogTest, ShowsEveryControl) {
  Sample s = makeSample();
  std::vector<std::string> items = fruit();
  DataRecord rec;
  rec.putString("Maier", 20).putWord(2).putWord(1).putList(&items, 3);
  backend->pushAction([&] {
    EXPECT_THAT(rows(1, 15),
                ElementsAre("╔═[■]════════════════ Probe ═════════════════════╗░░░░░░░░░░",
                            "║  Name                                          ║░░░░░░░░░░",
                            "║   Maier                                        ║░░░░░░░░░░",
                            "║                                                ║░░░░░░░░░░",
                            "║  Stil                                          ║░░░░░░░░░░",
                            "║   [ ] Fett               ( ) Rot               ║░░░░░░░░░░",
                            "║   [X] Kursiv             (•) Grün              ║░░░░░░░░░░",
                            "║                          ( ) Blau              ║░░░░░░░░░░",
                            "║  Liste                                         ║░░░░░░░░░░",
                            "║   Birne           ▲                            ║░░░░░░░░░░",
                            "║   Kirsche         ■       Ok    ▄   Zurück  ▄  ║░░░░░░░░░░",
                            "║   Pflaume         ▼     ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀▀  ║░░░░░░░░░░",
                            "║                                                ║░░░░░░░░░░",
                            "╚════════════════════════════════════════════════╝░░░░░░░░░░"));
    // The name's label is highlighted while the line has the focus.
    EXPECT_EQ(backend->attr(4, 2), s.nameLabel->getColor(0x02) & 0xFF);
    EXPECT_NE(backend->attr(4, 5), s.nameLabel->getColor(0x02) & 0xFF);
  });
  backend->pushKey(kbEsc);
  EXPECT_EQ(app->executeDialog(*s.dialog, rec.data()), cmCancel);
}

TEST_F(ControlsDialogTest, TabVisitsTheControlsInInsertionOrder) {
  Sample s = makeSample();
  std::vector<View*> seen;
  for (int i = 0; i < 7; ++i) {
    backend->pushAction([&] { seen.push_back(s.dialog->current()); });
    backend->pushKey(kbTab);
  }
  backend->pushAction([&] { seen.push_back(s.dialog->current()); });
  backend->pushKey(kbShiftTab);
  backend->pushAction([&] { seen.push_back(s.dialog->current()); });
  backend->pushKey(kbEsc);
  app->executeDialog(*s.dialog);
  EXPECT_THAT(seen, ElementsAre(s.name, s.style, s.colour, s.list, s.ok, s.back, s.name, s.style, s.name));
}

TEST_F(ControlsDialogTest, HotKeysReachTheirControls) {
  struct Case {
    const char* what;
    std::vector<KeyCode> keys;  // typed from the name line
    std::uint16_t style, colour;
    const char* name;
    int focusIndex;  // 0 name, 1 style, 2 colour, 3 list, 4 ok
  };
  const Case cases[] = {
      {"Alt+label focuses the control", {kbAltS}, 0, 0, "", 1},
      {"Alt+item letter marks the item from anywhere", {kbAltU}, 2, 0, "", 1},
      {"plain letters type into the line", {'g', 'k'}, 0, 0, "gk", 0},
      {"plain letters are hot keys when the line is left", {kbTab, 'u', 'b'}, 2, 2, "", 2},
      {"radio buttons follow the arrows", {kbAltR, kbDown, kbDown}, 0, 2, "", 2},
      {"Alt+L reaches the list through its label", {kbAltL}, 0, 0, "", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sample s = makeSample();
    View* const order[] = {s.name, s.style, s.colour, s.list, s.ok};
    for (KeyCode k : c.keys) backend->pushKey(k);
    View* focused = nullptr;
    backend->pushAction([&] { focused = s.dialog->current(); });
    backend->pushKey(kbEsc);
    EXPECT_EQ(app->executeDialog(*s.dialog), cmCancel);
    EXPECT_EQ(s.style->value, c.style);
    EXPECT_EQ(s.colour->value, c.colour);
    EXPECT_EQ(s.name->text(), c.name);
    EXPECT_EQ(focused, order[c.focusIndex]);
  }
}

TEST_F(ControlsDialogTest, DataRecordGoesInAndComesBackEdited) {
  Sample s = makeSample();
  std::vector<std::string> items = fruit();
  DataRecord rec;
  rec.putString("Maier", 20).putWord(1).putWord(2).putList(&items, 1);
  ASSERT_EQ(rec.size(), s.dialog->dataSize());
  backend->pushKey(kbEnd);
  backend->pushText("-Lang");
  backend->pushKey(kbTab);
  backend->pushText(" ");            // Fett off
  backend->pushKey(kbDown);
  backend->pushText(" ");            // Kursiv on
  backend->pushKey(kbTab);
  backend->pushKey(kbUp);            // Blau -> Grün
  backend->pushKey(kbTab);
  backend->pushKey(kbDown);          // Birne -> Kirsche
  backend->pushKey(kbDown);          // -> Pflaume
  backend->pushKey(kbEnter);         // the default button
  EXPECT_EQ(app->executeDialog(*s.dialog, rec.data()), cmOK);
  DataReader in(rec.data());
  EXPECT_EQ(in.string(20), "Maier-Lang");
  EXPECT_EQ(in.word(), 2);
  EXPECT_EQ(in.word(), 1);
  ListBox::Data list = in.list();
  EXPECT_EQ(list.focused, 3);
  EXPECT_EQ(items, fruit());
}

TEST_F(ControlsDialogTest, EnterPressesTheFocusedButtonOrElseTheDefault) {
  struct Case {
    std::vector<KeyCode> keys;
    Command expected;
  };
  const Case cases[] = {
      {{kbEnter}, cmOK},                                           // from the input line
      {{kbShiftTab, kbEnter}, cmCancel},                           // Zurück has the focus
      {{kbShiftTab, kbShiftTab, kbEnter}, cmOK},                   // Ok has it again
      {{kbShiftTab, kbTab, kbTab, kbEnter}, cmOK},                 // Zurück gave Enter back
      {{kbAltZ}, cmCancel},                                        // hot letter of a button
  };
  for (const Case& c : cases) {
    Sample s = makeSample();
    for (KeyCode k : c.keys) backend->pushKey(k);
    EXPECT_EQ(app->executeDialog(*s.dialog), c.expected);
  }
}

TEST_F(ControlsDialogTest, MouseMarksItemsFocusesListEntriesAndPressesButtons) {
  Sample s = makeSample();
  std::vector<std::string> items = fruit();
  DataRecord rec;
  rec.putString("", 20).putWord(0).putWord(0).putList(&items, 0);
  backend->pushClick(at(s.style, 7, 1));    // "Kursiv"
  backend->pushClick(at(s.colour, 6, 2));   // "Blau"
  backend->pushClick(at(s.list, 2, 2));     // "Kirsche"
  backend->pushClick(at(s.bar, 0, 2));      // the down arrow: "Pflaume"
  backend->pushAction([&] { EXPECT_EQ(s.dialog->current(), s.list); });
  // Pressing a button and leaving it before the release does nothing.
  backend->pushDrag(at(s.back, 2, 0), at(s.back, 2, 3));
  backend->pushAction([&] { EXPECT_TRUE(s.dialog->getState(sfModal)); });
  backend->pushAction([&] { EXPECT_EQ(s.style->value, 2); EXPECT_EQ(s.colour->value, 2); EXPECT_EQ(s.list->focused(), 3); });
  backend->pushClick(at(s.ok, 3, 0));
  EXPECT_EQ(app->executeDialog(*s.dialog, rec.data()), cmOK);
  DataReader in(rec.data());
  in.string(20);
  EXPECT_EQ(in.word(), 2);
  EXPECT_EQ(in.word(), 2);
  EXPECT_EQ(in.list().focused, 3);
}

// Counts the broadcasts of one command that reach the dialog's views.
class BroadcastCounter : public View {
 public:
  explicit BroadcastCounter(Command c) : View(Rect(0, 0, 0, 0)), command_(c) {}
  void handleEvent(Event& event) override {
    if (event.what == evBroadcast && event.message.command == command_) ++count;
  }
  int count = 0;

 private:
  Command command_;
};

TEST_F(ControlsDialogTest, BroadcastButtonsAndButtonsOfDisabledCommands) {
  constexpr Command cmMark = 200, cmPrint = 201;
  View::enableCommand(cmPrint);
  Dialog d(Rect(0, 0, 40, 8), "Knöpfe");
  auto* counter = d.insert(std::make_unique<BroadcastCounter>(cmMark));
  d.insert(std::make_unique<Button>(Rect(2, 2, 14, 4), "~M~arkieren", cmMark, bfBroadcast));
  auto* print = d.insert(std::make_unique<Button>(Rect(16, 2, 28, 4), "~D~rucken", cmPrint, bfNormal));
  d.insert(okButton(Rect(2, 5, 12, 7)));
  backend->pushKey(kbAltM);
  backend->pushText(" ");  // Space on the focused "Markieren"
  backend->pushAction([&] {
    EXPECT_EQ(counter->count, 2);
    EXPECT_TRUE(d.getState(sfModal));  // a broadcast does not end the dialog
    View::disableCommand(cmPrint);
  });
  backend->pushPause(50);    // the idle step tells the controls
  backend->pushKey(kbAltD);  // the command set changed: "Drucken" is greyed and does nothing
  backend->pushAction([&] {
    EXPECT_TRUE(print->getState(sfDisabled));
    EXPECT_TRUE(d.getState(sfModal));
    EXPECT_EQ(backend->attr(print->makeGlobal(Point{2, 0}).x, print->makeGlobal(Point{2, 0}).y),
              print->getColor(0x04) & 0xFF);
  });
  backend->pushKey(kbEnter);  // the focused "Markieren" has taken Enter over
  backend->pushAction([&] { EXPECT_EQ(counter->count, 3); });
  backend->pushKey(kbAltK);
  EXPECT_EQ(app->executeDialog(d), cmOK);
  View::enableCommand(cmPrint);
}

}  // namespace
}  // namespace textui::testing

namespace textui::testing {
namespace {

// A hidden control is out of the dialog for the user: neither its hot key, nor a
// label's, nor a click where it would stand reaches it, while a visible one still
// does. The hidden button is deliberately left enabled.
TEST_F(ControlsDialogTest, HiddenControlsTakeNoHotKeysAndNoClicks) {
  struct Case {
    const char* what;
    std::function<void(Sample&)> hide;
    KeyCode key;  // typed from the name line; 0: click the hidden control instead
    std::function<View*(Sample&)> clicked;
    Command ending;  // what ends the dialog after the key
    std::uint16_t style;
  };
  const Case cases[] = {
      {"hidden button's hot key", [](Sample& s) { s.ok->hide(); }, kbAltK, nullptr, cmCancel, 0},
      {"hidden check boxes' item letter", [](Sample& s) { s.style->hide(); }, kbAltU, nullptr, cmCancel, 0},
      {"hidden button under a click", [](Sample& s) { s.ok->hide(); }, 0, [](Sample& s) -> View* { return s.ok; },
       cmCancel, 0},
      {"visible button's hot key still works", [](Sample&) {}, kbAltK, nullptr, cmOK, 0},
      {"visible item letter still works", [](Sample&) {}, kbAltU, nullptr, cmCancel, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sample s = makeSample();
    c.hide(s);
    if (c.key != 0) {
      backend->pushKey(c.key);
    } else {
      Point p = at(c.clicked(s), 3, 0);
      backend->pushClick(p);
    }
    if (c.ending == cmCancel) backend->pushKey(kbEsc);
    EXPECT_EQ(app->executeDialog(*s.dialog), c.ending);
    EXPECT_TRUE(backend->drained());
    EXPECT_EQ(s.style->value, c.style);
  }
}

}  // namespace
}  // namespace textui::testing

namespace textui::testing {
namespace {

// On a monochrome screen the default button and the normal one have the same
// attribute, so the button that Enter presses carries markers: the default one,
// or the focused one that has taken Enter over. Colour screens show none.
class ButtonMarkerTest : public AppFixture {
 protected:
  explicit ButtonMarkerTest(ScreenKind kind = ScreenKind::monochrome) : AppFixture(40, 12, kind) {}
  // The buttons' title row (screen row 3: the desktop starts one line down).
  std::string titleRow(int focusTab) {
    Dialog d(Rect(0, 0, 30, 8), "Knöpfe");
    d.insert(okButton(Rect(2, 2, 12, 4)));
    d.insert(backButton(Rect(14, 2, 24, 4)));
    for (int i = 0; i < focusTab; ++i) backend->pushKey(kbTab);
    std::string row;
    backend->pushAction([&] { row = backend->lines(Rect(2, 3, 26, 4))[0]; });
    backend->pushKey(kbEsc);
    app->executeDialog(d);
    return row;
  }
};

class ColourButtonMarkerTest : public ButtonMarkerTest {
 protected:
  ColourButtonMarkerTest() : ButtonMarkerTest(ScreenKind::color) {}
};

TEST_F(ButtonMarkerTest, TheButtonThatEnterPressesIsMarked) {
  EXPECT_EQ(titleRow(0), "»  Ok   «▄   Zurück  ▄  ");
  EXPECT_EQ(titleRow(1), "   Ok    ▄  »Zurück «▄  ");
}

TEST_F(ColourButtonMarkerTest, ColourScreensShowNoMarkers) {
  EXPECT_EQ(titleRow(0), "   Ok    ▄   Zurück  ▄  ");
}

}  // namespace
}  // namespace textui::testing

namespace textui::testing {
namespace {

// The standard buttons carry the help contexts the hint line and the help key
// look up: 1300 for "O~k~" and 1301 for "~Z~urück", as soon as they have the focus.
TEST_F(ControlsDialogTest, StandardButtonsGiveTheirHelpContextsWhileFocused) {
  Sample s = makeSample();
  EXPECT_EQ(s.ok->title, "O~k~");
  EXPECT_EQ(s.back->title, "~Z~urück"_cp);
  std::vector<HelpContext> seen;
  for (int i = 0; i < 4; ++i) backend->pushKey(kbTab);  // name, style, colour, list, then O~k~
  backend->pushAction([&] { seen.push_back(app->currentHelpCtx()); });
  backend->pushKey(kbTab);
  backend->pushAction([&] { seen.push_back(app->currentHelpCtx()); });
  backend->pushKey(kbEsc);
  EXPECT_EQ(app->executeDialog(*s.dialog), cmCancel);
  EXPECT_THAT(seen, ElementsAre(hcOkButton, hcBackButton));
  EXPECT_EQ(hcOkButton, 1300);
  EXPECT_EQ(hcBackButton, 1301);
}

}  // namespace
}  // namespace textui::testing
