// Modal dialogs: Esc cancels, Enter goes to the default button by broadcast, the
// dialog's data record, Tab order, and broadcast questions answered by one view.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "app_fixture.h"

namespace textui::testing {
namespace {

using ::testing::ElementsAre;

// Stands in for a default button: answers cmDefault by giving its command.
class DefaultAnswer : public View {
 public:
  DefaultAnswer(const Rect& r, Command command) : View(r), command_(command) {}
  // Clearing the broadcast marks the question as answered. The command then travels as a separate
  // event through putEvent, so the dialog receives it like one from a real button.
  void handleEvent(Event& event) override {
    View::handleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmDefault) {
      clearEvent(event);
      Event e;
      e.what = evCommand;
      e.message.command = command_;
      putEvent(e);
    }
  }

 private:
  Command command_;
};

// A selectable field holding one byte of the dialog's data record.
class ByteField : public View {
 public:
  // ofSelectable lets Tab and Shift+Tab stop at the field; the tests depend on that to move
  // between two of them.
  ByteField(const Rect& r, char shown) : View(r), shown_(shown) { options |= ofSelectable; }
  // dataSize, getData and setData must agree on one byte, since the dialog lays its fields' data
  // end to end in a single record.
  std::size_t dataSize() const override { return 1; }
  void getData(void* rec) const override { *static_cast<char*>(rec) = value; }
  void setData(const void* rec) override { value = *static_cast<const char*>(rec); }
  void draw() override { writeChar(0, 0, static_cast<std::uint8_t>(getState(sfFocused) ? '*' : shown_), mapColor(1)); }
  void handleEvent(Event& event) override {
    View::handleEvent(event);
    if (event.what == evKeyDown && event.key.charCode == '+') {
      ++value;
      clearEvent(event);
    }
  }
  char value = 0;

 private:
  char shown_;
};

class DialogTest : public AppFixture {};

// Esc ends the dialog with cmCancel directly. Enter takes the longer way: a cmDefault broadcast,
// DefaultAnswer's cmOK command, then the end of the modal loop. Keys and actions are queued
// beforehand and played in order inside executeDialog, so the screen is checked while the dialog
// is open. Its 20 columns stand centred in 40, leaving 10 on either side.
TEST_F(DialogTest, EscCancelsAndEnterAsksTheDefaultButton) {
  struct Case {
    KeyCode key;
    Command expected;
  };
  for (const Case& c : {Case{kbEsc, cmCancel}, Case{kbEnter, cmOK}}) {
    Dialog d(Rect(0, 0, 20, 6), "Frage");
    d.options |= ofCentered;
    d.insert(std::make_unique<DefaultAnswer>(Rect(1, 1, 2, 2), cmOK));
    backend->pushAction([&] {
      EXPECT_THAT(rows(3, 5), ElementsAre("░░░░░░░░░░╔═[■]═ Frage ══════╗░░░░░░░░░░",
                                           "░░░░░░░░░░║                  ║░░░░░░░░░░"));
    });
    backend->pushKey(c.key);
    EXPECT_EQ(app->executeDialog(d), c.expected);
    EXPECT_EQ(d.owner(), nullptr);  // taken out of the desktop again
  }
}

// With nobody to answer cmDefault, Enter must have no effect. The action sits between the two
// keys, so it sees the state after Enter, and only Esc ends the dialog.
TEST_F(DialogTest, EnterWithoutADefaultButtonKeepsTheDialogOpen) {
  Dialog d(Rect(0, 0, 20, 6), "Frage");
  backend->pushKey(kbEnter);
  backend->pushAction([&] { EXPECT_TRUE(d.getState(sfModal)); });
  backend->pushKey(kbEsc);
  EXPECT_EQ(app->executeDialog(d), cmCancel);
}

TEST_F(DialogTest, DialogUsesTheGrayDialogColours) {
  Dialog d(Rect(2, 2, 22, 8), "Frage");
  const std::string& pal = app->appPalette(ScreenKind::color);
  backend->pushAction([&] {
    // Palette entries are counted from 1 but the string is indexed from 0, hence the - 1. Screen
    // row 3 is the dialog's top row, desktop row 2, moved down by the menu bar's row.
    EXPECT_EQ(backend->attr(2, 3), static_cast<std::uint8_t>(pal[33 - 1]));  // active frame
    EXPECT_EQ(backend->attr(5, 3), static_cast<std::uint8_t>(pal[34 - 1]));  // close box icon
    EXPECT_EQ(backend->attr(6, 5), static_cast<std::uint8_t>(pal[33 - 1]));  // background
  });
  app->executeDialog(d);
}

// The record 10, 20 is loaded into the fields in the order they were inserted. Two plus signs in
// the second field and one in the first give 11 and 22 after Enter, while Esc must leave the
// caller's bytes as they were. DefaultAnswer adds nothing to the record, so its size stays 2.
TEST_F(DialogTest, DataRecordFollowsTabOrderAndIsWrittenBackUnlessCancelled) {
  for (Command ending : {cmOK, cmCancel}) {
    Dialog d(Rect(0, 0, 20, 6), "Daten");
    auto* first = d.insert(std::make_unique<ByteField>(Rect(2, 2, 3, 3), 'a'));
    auto* second = d.insert(std::make_unique<ByteField>(Rect(4, 2, 5, 3), 'b'));
    d.insert(std::make_unique<DefaultAnswer>(Rect(1, 1, 2, 2), cmOK));
    char record[2] = {10, 20};
    ASSERT_EQ(d.dataSize(), 2u);
    backend->pushAction([&] { EXPECT_EQ(d.current(), first); });
    backend->pushKey(kbTab);
    backend->pushAction([&] { EXPECT_EQ(d.current(), second); });
    backend->pushText("++");
    backend->pushKey(kbShiftTab);
    backend->pushText("+");
    backend->pushKey(ending == cmOK ? kbEnter : kbEsc);
    EXPECT_EQ(app->executeDialog(d, record), ending);
    if (ending == cmOK) {
      EXPECT_EQ(record[0], 11);
      EXPECT_EQ(record[1], 22);
    } else {
      EXPECT_EQ(record[0], 10);
      EXPECT_EQ(record[1], 20);
    }
  }
}

// The drag starts on the rear window's title bar, screen row 1, and would move that window if the
// modal dialog let the mouse event through.
TEST_F(DialogTest, MouseOutsideTheModalDialogDoesNotReachTheWindowsBehind) {
  Window* w = addWindow(Rect(0, 0, 20, 8), "Hinten", 1);
  Dialog d(Rect(22, 2, 38, 8), "Vorn");
  backend->pushDrag(Point{8, 1}, Point{12, 4});  // the title bar of the window behind
  backend->pushKey(kbEsc);
  app->executeDialog(d);
  EXPECT_EQ(w->getBounds(), Rect(0, 0, 20, 8));
  EXPECT_EQ(app->desktop()->current(), w);  // selected again after the dialog
}

// Answers a question only when it is about its own value.
class Answerer : public View {
 public:
  Answerer(int value) : View(Rect(0, 0, 1, 1)), value_(value) {}
  // asked is raised before the value is compared, so it counts the views the question reached, not
  // the answers given. infoPtr must point to an int that outlives the call.
  void handleEvent(Event& event) override {
    View::handleEvent(event);
    if (event.what == evBroadcast && event.message.command == 1016) {
      ++asked;
      if (*static_cast<int*>(event.message.infoPtr) == value_) clearEvent(event);
    }
  }
  int asked = 0;

 private:
  int value_;
};

// The view inserted last is in front, so c is asked first, then b, which clears the event and is
// returned by message(); a is never reached. The value 9 matches nobody, so that question passes
// all three views, a's count rises to 1 and the result is null.
TEST_F(DialogTest, BroadcastQuestionIsAnsweredByTheOneViewThatClearsIt) {
  Group g(Rect(0, 0, 10, 10));
  auto* a = g.insert(std::make_unique<Answerer>(1));
  auto* b = g.insert(std::make_unique<Answerer>(2));
  auto* c = g.insert(std::make_unique<Answerer>(3));
  int question = 2;
  EXPECT_EQ(message(&g, evBroadcast, 1016, &question), b);
  // Views are asked from the front; after the answer nobody else is.
  EXPECT_EQ(c->asked, 1);
  EXPECT_EQ(b->asked, 1);
  EXPECT_EQ(a->asked, 0);
  int nobody = 9;
  EXPECT_EQ(message(&g, evBroadcast, 1016, &nobody), nullptr);
  EXPECT_EQ(a->asked, 1);
}

// The notices carry the view concerned in infoPtr, and the listener keeps just those addresses.
// They can be compared after executeDialog because d still exists and owns its subviews.
TEST_F(DialogTest, FocusNoticesAreBroadcastToTheOwner) {
  struct Listener : View {
    Listener() : View(Rect(0, 0, 1, 1)) {}
    void handleEvent(Event& event) override {
      if (event.what == evBroadcast && event.message.command == cmReceivedFocus) got.push_back(event.message.infoPtr);
      if (event.what == evBroadcast && event.message.command == cmReleasedFocus) lost.push_back(event.message.infoPtr);
    }
    std::vector<void*> got, lost;
  };
  Dialog d(Rect(0, 0, 20, 6), "Fokus");
  auto* listener = d.insert(std::make_unique<Listener>());
  auto* first = d.insert(std::make_unique<ByteField>(Rect(2, 2, 3, 3), 'a'));
  auto* second = d.insert(std::make_unique<ByteField>(Rect(4, 2, 5, 3), 'b'));
  backend->pushKey(kbTab);
  backend->pushKey(kbEsc);
  app->executeDialog(d);
  // The dialog's own notices pass its subviews too (it is inside the desktop).
  EXPECT_THAT(listener->got, ElementsAre(&d, first, second));
  // Tab takes the focus from first; closing then reports the dialog itself before its focused
  // field, which is why &d stands between the two.
  EXPECT_THAT(listener->lost, ElementsAre(first, &d, second));
}

}  // namespace
}  // namespace textui::testing
