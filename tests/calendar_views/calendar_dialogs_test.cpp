// The dialogs "Kalender wählen:" and "Kalendertyp wählen" on the calendar set.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "calendar/calendar_dialogs.h"
#include "calendar/calendar_set.h"
#include "calendar_screen_fixture.h"
#include "platform/cp437.h"

namespace calendar {
namespace {

using ::testing::ElementsAre;
using namespace textui;

// Runs the two modal dialogs against a scripted keyboard and checks both the drawn screen and the
// effect on the calendar set. Keys and screen checks must be queued before the call under test,
// because the call returns only when its dialog has closed. The tests keep the pointers returned
// by add and compare them with the result, so the choice is checked by identity and not by file
// name.
class CalendarDialogs : public calendar_views::testing::CalendarScreen {
 protected:
  CalendarDefinition* add(const char* name) { return set.addCalendar(testing_calendars::makeGermanCalendar(name)); }
  CalendarSet set;
};

// The 50 x 10 dialog is centred on the 80 x 23 desktop: screen columns 15-64, rows 7-16.
TEST_F(CalendarDialogs, ChoiceListsTheFileNamesAndGivesTheChosenCalendar) {
  add("C:\\DEUTSCH.CX3");
  CalendarDefinition* second = add("C:\\BAYERN.CX3");
  add("C:\\DEUTSCH.CX3");
  backend->pushAction([&] {
    // Queued ahead of the keys, so it sees the dialog before the focus moves. The right and bottom
    // limits are exclusive: 65 - 15 gives the full width of 50.
    EXPECT_THAT(region(15, 7, 65, 12), ElementsAre(
        "╔═[■]═══════════ Kalender wählen: ═══════════════╗",
        "║ Kalender:                                      ║",
        "║  C:\\DEUTSCH.CX3                  ▲     Ok    ▄ ║",
        "║  C:\\BAYERN.CX3                   ■  ▀▀▀▀▀▀▀▀▀▀ ║",
        "║  C:\\DEUTSCH.CX3                  ▒             ║"));
  });
  backend->pushKeys({kbDown, kbEnter});
  EXPECT_EQ(chooseCalendarInDialog(set), second);
  EXPECT_TRUE(prompts.questions().empty());
}

TEST_F(CalendarDialogs, ChoiceKeepsTwoCalendarsOfOneFileApart) {
  add("C:\\DEUTSCH.CX3");
  add("C:\\BAYERN.CX3");
  CalendarDefinition* third = add("C:\\DEUTSCH.CX3");
  // Two rows down is the third entry, whose text equals the first; the letter o then accepts it.
  // Finding the calendar by its name would give the first one instead.
  backend->pushKeys({kbDown, kbDown});
  backend->pushText("o");
  EXPECT_EQ(chooseCalendarInDialog(set), third);
}

TEST_F(CalendarDialogs, ChoiceCancelledOrNotNeeded) {
  // An empty set gives nullptr at once; no key is queued that could close a dialog.
  EXPECT_EQ(chooseCalendarInDialog(set), nullptr);
  CalendarDefinition* only = add("C:\\DEUTSCH.CX3");
  EXPECT_EQ(chooseCalendarInDialog(set), only);  // no dialog: the script is untouched
  add("C:\\BAYERN.CX3");
  backend->pushKey(kbEsc);
  EXPECT_EQ(chooseCalendarInDialog(set), nullptr);
  // The letter z leaves the dialog as Esc does, with no calendar chosen.
  backend->pushText("z");
  EXPECT_EQ(chooseCalendarInDialog(set), nullptr);
  EXPECT_TRUE(prompts.questions().empty());
}

TEST_F(CalendarDialogs, CalendarSetChoiceGoesThroughThePrompterToTheDialog) {
  // Must outlive the ScopedPrompter below, which is therefore declared after it and removed first.
  CalendarChoicePrompter dialogs(prompts);
  common::ScopedPrompter onTop(dialogs);
  add("C:\\DEUTSCH.CX3");
  CalendarDefinition* second = add("C:\\BAYERN.CX3");
  backend->pushKeys({kbDown, kbEnter});
  EXPECT_EQ(set.chooseCalendar(), second);
  EXPECT_TRUE(prompts.questions().empty());
  // Other questions pass on to the prompter below.
  common::prompter().choose("Andere Frage", "~L~iste:", {"a", "b"});
  ASSERT_EQ(prompts.questions().size(), 1u);
  EXPECT_EQ(prompts.questions()[0].title, "Andere Frage");
}

// The 46 x 11 dialog is centred: screen columns 17-62, rows 7-17.
TEST_F(CalendarDialogs, TypeDialogCreatesTheChosenKindOfCalendar) {
  backend->pushAction([&] {
    EXPECT_THAT(region(17, 7, 63, 13), ElementsAre(
        "╔═[■]════════ Kalendertyp wählen ════════════╗",
        "║                                            ║",
        "║  (•) Gregorianisch                         ║",
        "║  ( ) Englisch                      OK    ▄ ║",
        "║                                  ▀▀▀▀▀▀▀▀▀ ║",
        "║                                  Zurück  ▄ ║"));
  });
  backend->pushKeys({kbDown, kbEnter});
  CalendarDefinition* english = newCalendarCommand(set);
  ASSERT_NE(english, nullptr);
  EXPECT_EQ(english->calendarType(), 'E');
  // A new calendar gets this placeholder name without a question.
  EXPECT_EQ(english->fileName(), "OHNENAME.CX3");
  EXPECT_EQ(set.mainCalendar(), english);
  // Enter alone takes the preset first kind. The newest calendar becomes the main one and the one
  // before it moves to second place.
  backend->pushKey(kbEnter);
  CalendarDefinition* gregorian = newCalendarCommand(set);
  ASSERT_NE(gregorian, nullptr);
  EXPECT_EQ(gregorian->calendarType(), 'G');
  EXPECT_EQ(set.secondaryCalendar(), english);
  backend->pushKey(kbEsc);
  EXPECT_EQ(newCalendarCommand(set), nullptr);
  // The cancelled third command added nothing.
  EXPECT_EQ(set.size(), 2u);
}

}  // namespace
}  // namespace calendar
