/*
 * Opens the window that lists the next ten dates of a recurrence on a text screen of 80 by 25 and
 * compares what is drawn with the expected rows. What should happen while the window is open is
 * queued in the backend before showPreview is called: first an action that reads the screen, then
 * the key that closes the window. The action also sets a flag, because expectations inside an
 * action that never ran would fail nobody. Error messages go to a scripted prompter, where the
 * tests read them back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "calendar/calendar_set.h"
#include "common/scripted_prompter.h"
#include "recurrence/german_calendar.h"
#include "recurrence/preview_window.h"
#include "textui/app_fixture.h"
#include "textui/static_text.h"

namespace recurrence {
namespace {

using ::testing::ElementsAre;

// german only points to the calendar handed over to calendars. prompter must be declared before
// scoped, which refers to it and so has to be destroyed first.
class PreviewWindow : public textui::testing::AppFixture {
 protected:
  PreviewWindow() : AppFixture(80, 25) { german = calendars.addCalendar(testing_calendars::makeGermanCalendar()); }

  // Every week (p1 = 1) on Monday (p2 = 0). The letter selects the calendar from the set; 'G'
  // finds the German one.
  static RecurrenceRule weeklyOnMonday(char letter = 'G') {
    RecurrenceRule r;
    r.calendarLetter = letter;
    r.count = -1;
    r.kind = static_cast<std::uint8_t>(RecurrenceKind::weekly);
    r.p1 = 1;
    r.p2 = 0;
    return r;
  }

  calendar::CalendarSet calendars;
  calendar::CalendarDefinition* german = nullptr;
  common::ScriptedPrompter prompter;
  common::ScopedPrompter scoped{prompter};
};

TEST_F(PreviewWindow, TenOccurrencesInACentredWindowClosedByOk) {
  bool shown = false;
  backend->pushAction([&] {
    // The end row is exclusive: rows 3 to 20 are the window's rows 4 to 19 with one desktop row on
    // either side. Of the 7 rows left over, 3 lie above the window and 4 below.
    shown = true;
    // The desktop spans rows 1 ... 23; the window's 16 rows are centred in it.
    EXPECT_THAT(rows(3, 21),
                ElementsAre("░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
                            "░░░░░░░░░░╔═[■]════════════════════ Vorschau ════════════════════════╗░░░░░░░░░░",
                            "░░░░░░░░░░║                                                          ║░░░░░░░░░░",
                            "░░░░░░░░░░║ 17. 4. 2000 (Montag)                                     ║░░░░░░░░░░",
                            "░░░░░░░░░░║ 24. 4. 2000 (Montag) (Ostermontag)                       ║░░░░░░░░░░",
                            "░░░░░░░░░░║  1. 5. 2000 (Montag) (Maifeiertag)                       ║░░░░░░░░░░",
                            "░░░░░░░░░░║  8. 5. 2000 (Montag)                                     ║░░░░░░░░░░",
                            "░░░░░░░░░░║ 15. 5. 2000 (Montag)                                     ║░░░░░░░░░░",
                            "░░░░░░░░░░║ 22. 5. 2000 (Montag)                                     ║░░░░░░░░░░",
                            "░░░░░░░░░░║ 29. 5. 2000 (Montag)                                     ║░░░░░░░░░░",
                            "░░░░░░░░░░║  5. 6. 2000 (Montag)                                     ║░░░░░░░░░░",
                            "░░░░░░░░░░║ 12. 6. 2000 (Montag) (Pfingstmontag)                     ║░░░░░░░░░░",
                            "░░░░░░░░░░║ 19. 6. 2000 (Montag)                                     ║░░░░░░░░░░",
                            "░░░░░░░░░░║                                                          ║░░░░░░░░░░",
                            "░░░░░░░░░░║                           Ok    ▄                        ║░░░░░░░░░░",
                            "░░░░░░░░░░║                         ▀▀▀▀▀▀▀▀▀                        ║░░░░░░░░░░",
                            "░░░░░░░░░░╚══════════════════════════════════════════════════════════╝░░░░░░░░░░",
                            "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░"));
  });
  backend->pushKey(textui::kbEnter);
  // 10 April 2000 is itself a Monday, yet the list begins with the 17th: the start day is not
  // counted. The rule sets no shift, so holidays stay in the list with their names.
  showPreview(german->dateToDayNumber(10, 4, 2000), weeklyOnMonday(), calendars);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(prompter.questions().empty());
  EXPECT_EQ(app->desktop()->current(), nullptr);  // taken out of the desktop again
}

TEST_F(PreviewWindow, ErrorsAndMissingCalendars) {
  // No recurrence: the centred error, no window.
  prompter.answer(common::cmOK);
  showPreview(german->dateToDayNumber(10, 4, 2000), RecurrenceRule{}, calendars);
  // ASSERT, because the lines below index the first question.
  ASSERT_EQ(prompter.questions().size(), 1u);
  EXPECT_EQ(prompter.questions()[0].kind, common::MessageKind::error);
  EXPECT_EQ(prompter.questions()[0].text, std::string(1, textui::kCentreLine) + "Keine Wiedervorlage angegeben!");

  // A calendar letter that names no calendar: nothing is shown at all.
  bool shown = false;
  backend->pushAction([&] { shown = true; });
  showPreview(german->dateToDayNumber(10, 4, 2000), weeklyOnMonday('X'), calendars);
  EXPECT_FALSE(shown);
  // Still the one question from the first half, so the unknown letter raised no message either.
  EXPECT_EQ(prompter.questions().size(), 1u);
}

TEST_F(PreviewWindow, FromAStoredRecordAndPastTheRange) {
  storage::AppointmentRecord record;
  // The start day comes from the record's key. 20 December 2399 is a Monday, which leaves only the
  // 27th before the year 2400.
  record.key = storage::AppointmentKey::dayEnd(german->dateToDayNumber(20, 12, 2399));
  record.recurrence = weeklyOnMonday().bytes();
  bool shown = false;
  backend->pushAction([&] {
    shown = true;
    // Rows 6 to 15 are the ten date lines. The Monday after the 27th would be 3 January 2400, past
    // the range, so the other nine lines show the error text instead of being left blank.
    auto r = rows(6, 16);
    EXPECT_EQ(r[0], "░░░░░░░░░░║ 27.12. 2399 (Montag)                                     ║░░░░░░░░░░");
    for (std::size_t i = 1; i < 10; ++i)
      EXPECT_EQ(r[i], "░░░░░░░░░░║ Fehler!                                                  ║░░░░░░░░░░") << i;
  });
  // Esc closes the window as Enter does in the first test.
  backend->pushKey(textui::kbEsc);
  showPreview(record, calendars);
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace recurrence
