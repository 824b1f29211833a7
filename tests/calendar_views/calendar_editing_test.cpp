// Editing a calendar on the screen: the windows of weekday, month and holiday names,
// the holiday definition and the weekend dialog, and the calendar windows that
// follow every change at once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "calendar/calendar_broadcasts.h"
#include "calendar/calendar_file.h"
#include "calendar/calendar_io.h"
#include "calendar/holiday_rule_dialog.h"
#include "calendar/name_list_window.h"
#include "calendar/weekend_dialog.h"
#include "calendar_screen_fixture.h"
#include "calendar_views/calendar_window.h"
#include "calendar_views/month_holiday_list.h"
#include "platform/cp437.h"
#include "support/temp_drive.h"

namespace calendar {
namespace {

using ::testing::ElementsAre;
using namespace textui;

// The 36 x 13 name windows are centred on the 80 x 23 desktop: screen columns
// 22-57, rows 6-18.
constexpr int kListLeft = 22, kListTop = 6;

// Drives the editing windows and dialogs with queued keys and checks the rule data, the modified
// flag and the screen after each change. Name windows are not modal: names returns at once, and
// the queued input runs in play. The holiday definition and weekend dialogs are modal, so their
// keys are queued before the call, which consumes them itself. The helpers read fixed parts of the
// screen, so a window must be in front, or uncovered there, when it is read.
class CalendarEditing : public calendar_views::testing::CalendarScreen {
 protected:
  // Gives a new window, or the one already open for this calendar and kind; nullptr if the view is
  // of another class.
  NameListWindow* names(CalendarDefinition& cal, NameListKind kind) {
    return dynamic_cast<NameListWindow*>(editNameList(cal, kind));
  }
  // The right and bottom limits are exclusive, hence left + 36 and top + 13.
  std::vector<std::string> nameWindow() const { return region(kListLeft, kListTop, kListLeft + 36, kListTop + 13); }
  // The weekday header of the month sheet of a calendar window at desktop (x, y).
  std::string sheetHeader(int x, int y) const { return region(x + 2, y + 4, x + 24, y + 5)[0]; }
  std::string sheetTitle(int x, int y) const { return region(x + 2, y + 3, x + 24, y + 4)[0]; }
  void closeAll() {
    for (View* w : app->desktop()->windows()) app->desktop()->destroy(w);
    app->redraw();
  }
  // The holiday names of the calendar, in list order.
  static std::vector<std::string> holidayNames(const CalendarDefinition& cal) {
    std::vector<std::string> out;
    for (const HolidayRule& r : cal.holidayRules()) out.push_back(r.name);
    return out;
  }
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const common::Question& q : prompts.questions()) out.push_back(q.text);
    return out;
  }
};

TEST_F(CalendarEditing, TheHolidayWindowListsTheNamesBesideItsButtons) {
  auto& cal = german("C:\\DEUTSCH.CX3", 15, 3, 1992);
  NameListWindow* w = names(cal, NameListKind::holidays);
  ASSERT_NE(w, nullptr);
  play();
  EXPECT_THAT(nameWindow(), ElementsAre(
      "╔═[■]═══ C:\\DEUTSCH.CX3 (F) ═══════╗",
      "║               Neu  ▄  Löschen  ▄ ║",
      "║  Feiertag:    ▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀▀ ║",
      "║  Neujahr            ▲            ║",
      "║  Heilige Drei Könige■   Edit   ▄ ║",
      "║  Karfreitag         ▒  ▀▀▀▀▀▀▀▀▀ ║",
      "║  Ostersonntag       ▒            ║",
      "║  Ostermontag        ▒            ║",
      "║  Maifeiertag        ▒            ║",
      "║  Christi Himmelfahrt▒            ║",
      "║  Pfingstsonntag     ▒   Lage   ▄ ║",
      "║  Pfingstmontag      ▼  ▀▀▀▀▀▀▀▀▀ ║",
      "╚══════════════════════════════════╝"));
  EXPECT_EQ(w->helpCtx, 1200);
  // The weekday and month windows have no holiday buttons.
  closeAll();
  names(cal, NameListKind::weekdays);
  play();
  auto rows = nameWindow();
  EXPECT_EQ(rows[0], "╔═[■]══ C:\\DEUTSCH.CX3 (Wt) ═══════╗");
  EXPECT_EQ(rows[1], "║                                  ║");
  EXPECT_EQ(rows[2], "║  Wochentag:                      ║");
  EXPECT_EQ(rows[3], "║  Montag             ▲            ║");
  // In the holiday window the "Lage" button stands in this row; here there is just the scroll bar.
  EXPECT_EQ(rows[10], "║                     ▒            ║");
}

TEST_F(CalendarEditing, RenamingAWeekdayChangesTheHeaderOfEveryMonthSheetOfThatCalendarAtOnce) {
  auto& cal = german("C:\\DEUTSCH.CX3", 15, 3, 1992);
  auto& other = german("C:\\BAYERN.CX3", 15, 3, 1992);
  Window* ofOther = calendar_views::openCalendarWindow(other, {13, 2});
  Window* first = calendar_views::openCalendarWindow(cal, {0, 0});
  Window* second = calendar_views::openCalendarWindow(cal, {26, 5});
  NameListWindow* w = names(cal, NameListKind::weekdays);
  ASSERT_NE(w, nullptr);
  backend->pushKey(kbEnter);  // the rename box, preset with "Montag", all of it selected
  backend->pushText("Xy");
  backend->pushKey(kbEnter);
  play();
  EXPECT_EQ(cal.weekdayName(0), "Xy");
  EXPECT_TRUE(cal.isModified());
  // The change must stay with one calendar, though both are open and have the same weekday names.
  EXPECT_FALSE(other.isModified());
  EXPECT_EQ(nameWindow()[3], "║  Xy                 ▲            ║");
  // Each sheet as it was drawn when the name changed, brought to the front in turn.
  app->desktop()->destroy(w);
  struct Shown {
    Window* window;
    Point at;
    const char* header;
  };
  // The three windows overlap, so each is selected before its header is read. The sheets show two
  // letters of a weekday, which is why the new name has just two.
  for (const Shown& s : {Shown{first, {0, 0}, "▌Xy│Di│Mi│Do│Fr│Sa│So▐"}, Shown{second, {26, 5}, "▌Xy│Di│Mi│Do│Fr│Sa│So▐"},
                         Shown{ofOther, {13, 2}, "▌Mo│Di│Mi│Do│Fr│Sa│So▐"}}) {
    s.window->select();
    app->redraw();
    EXPECT_EQ(sheetHeader(s.at.x, s.at.y), s.header);
  }
}

TEST_F(CalendarEditing, RenamingAMonthRetitlesTheSheetAndAnUnchangedNameChangesNothing) {
  auto& cal = german("C:\\DEUTSCH.CX3", 15, 3, 1992);
  calendar_views::openCalendarWindow(cal, {0, 10});
  NameListWindow* w = names(cal, NameListKind::months);
  // From Januar the focus goes to Februar, März and back to Februar.
  backend->pushKeys({kbRight, kbRight, kbLeft});  // left and right move like up and down
  backend->pushKey(kbEnter);
  backend->pushKey(kbEnter);  // "Februar" kept as it was
  backend->pushKeys({kbDown, kbEnter});
  backend->pushKey(kbEsc);  // cancelled
  // Runs between the edits, after a rename accepted without change and one cancelled with Esc, and
  // before the real one. A check after play could not tell these apart.
  backend->pushAction([&] { EXPECT_FALSE(cal.isModified()); });
  backend->pushText(" ");  // Space edits too
  backend->pushText("Lenzmond");
  backend->pushKey(kbEnter);
  // The name window covers columns 22 and 23, the last two of the sheet title read below, so it
  // has to go first.
  backend->pushAction([&] { app->desktop()->destroy(w); });
  play();
  EXPECT_EQ(cal.monthName(3), "Lenzmond");
  EXPECT_EQ(cal.monthName(2), "Februar");
  EXPECT_TRUE(cal.isModified());
  EXPECT_EQ(sheetTitle(0, 10), "    Lenzmond  1992    ");
}

TEST_F(CalendarEditing, ANameLongerThanItsFieldIsCutTo255Characters) {
  auto& cal = german("C:\\DEUTSCH.CX3", 15, 3, 1992);
  names(cal, NameListKind::holidays);
  backend->pushKey(kbEnter);
  // The typed text replaces the old name, because the box opens with all of it selected; of the
  // 300 characters the last 45 are lost.
  backend->pushText(std::string(300, 'x'));
  backend->pushKey(kbEnter);
  play();
  EXPECT_EQ(cal.holidayRules()[0].name, std::string(255, 'x'));
  // The list has room for 19 characters; the rest of the name is kept but not shown.
  EXPECT_EQ(nameWindow()[3], "║  xxxxxxxxxxxxxxxxxxx▲            ║");
  // Written and read back whole.
  CalendarContents back;
  ASSERT_EQ(decodeCalendar(encodeCalendar(cal), back), DecodeStatus::ok);
  EXPECT_EQ(back.rules[0].name, std::string(255, 'x'));
}

TEST_F(CalendarEditing, NewAndDeleteChangeTheRuleListAtTheFocusedPlace) {
  auto& cal = german("C:\\DEUTSCH.CX3", 15, 3, 1992);
  const std::size_t count = cal.holidayRules().size();
  NameListWindow* w = names(cal, NameListKind::holidays);
  // Two rows down is "Karfreitag" at index 2. The new entry takes this index and the focus, and
  // "Karfreitag" moves to 3.
  backend->pushKeys({kbDown, kbDown, kbAltN});
  backend->pushAction([&] {
    EXPECT_EQ(cal.holidayRules().size(), count + 1);
    EXPECT_EQ(cal.holidayRules()[2].name, " ");
    EXPECT_EQ(cal.holidayRules()[2].rule, HolidayRuleRecord{});
    EXPECT_EQ(cal.holidayRules()[3].name, "Karfreitag");
    // The header carries its own count, which has to follow the list with each insertion and
    // deletion.
    EXPECT_EQ(cal.header().holidayCount, static_cast<std::int16_t>(count + 1));
    EXPECT_EQ(w->list()->focused(), 2);
  });
  // Down goes from the new entry to "Karfreitag" at index 3. After its deletion the size is back
  // at the start value, with the blank entry still at 2 and "Ostersonntag" at 3.
  backend->pushKeys({kbDown, kbAltS});  // deletes "Karfreitag"
  play();
  EXPECT_EQ(cal.holidayRules().size(), count);
  EXPECT_EQ(cal.holidayRules()[3].name, "Ostersonntag");
  EXPECT_EQ(cal.header().holidayCount, static_cast<std::int16_t>(count));
  EXPECT_TRUE(cal.isModified());
}

TEST_F(CalendarEditing, DeletingTheLastHolidaySavesAFileWithoutHolidayNamesAndRules) {
  support::TempDrive drive;
  // This calendar belongs to the test and not to the fixture, which matters for the window opened
  // on it.
  auto cal = createNewCalendar('G', drive.dos("LEER.CX3"));  // its one rule "unbenutzt"
  ASSERT_EQ(cal->holidayRules().size(), 1u);
  NameListWindow* w = names(*cal, NameListKind::holidays);
  backend->pushKeys({kbAltS, kbAltS, kbAltG, kbEnter});  // the empty list ignores the rest
  play();
  EXPECT_TRUE(cal->holidayRules().empty());
  EXPECT_EQ(w->list()->range(), 0);
  ASSERT_TRUE(saveCalendar(*cal, false));
  std::vector<std::uint8_t> bytes;
  ASSERT_EQ(platform::readWholeFile(drive.dos("LEER.CX3"), bytes), platform::dosOk);
  // The header says no rules; after it only the 7 + 12 names "1" ... "12".
  EXPECT_EQ(bytes[69], 0);
  EXPECT_EQ(bytes[70], 0);
  // A name takes one byte more than its text. After 75 bytes of header come seven weekdays of 2
  // bytes, the months "1" to "9" of 2 and "10" to "12" of 3, in all 75 + 14 + 18 + 9 = 116.
  EXPECT_EQ(bytes.size(), 75u + 7 * 2 + 9 * 2 + 3 * 3);
  auto again = openCalendarFile(drive.dos("LEER.CX3"));
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->holidayRules().empty());
  // The window works on the calendar owned by this test, so it is closed before the calendar is
  // freed.
  app->desktop()->destroy(w);
}

TEST_F(CalendarEditing, ANewHolidayOnADateShowsInTheCalendarWindowAtOnce) {
  auto& cal = german("C:\\DEUTSCH.CX3", 15, 6, 2001);
  auto* calendarWindow = dynamic_cast<calendar_views::CalendarWindow*>(calendar_views::openCalendarWindow(cal));
  ASSERT_NE(calendarWindow, nullptr);
  names(cal, NameListKind::holidays);
  backend->pushKey(kbAltN);                          // a new holiday " " in front
  backend->pushKey(kbEnter);                         // named
  backend->pushText("Betriebsausflug");
  backend->pushKey(kbEnter);
  backend->pushKey(kbAltG);                          // defined: a date, "Datum" is chosen
  // The four stops are first year, last year, the active box and the date.
  backend->pushKeys({kbTab, kbTab, kbTab, kbTab});   // years, active, to the date
  backend->pushText("14.6.");
  backend->pushKey(kbEnter);
  play();
  ASSERT_EQ(cal.holidayRules()[0].name, "Betriebsausflug");
  EXPECT_EQ(cal.holidayRules()[0].rule.kind, 'D');
  EXPECT_EQ(cal.holidayRules()[0].rule.value, testing_calendars::commonDay(14, 6));
  // The new rule is first in the rule list, yet its line comes last: the month's list goes by
  // date, not by the order of the rules.
  EXPECT_THAT(calendarWindow->holidayList()->lines(),
              ElementsAre(" 3. 6.: Pfingstsonntag", " 4. 6.: Pfingstmontag", "14. 6.: Betriebsausflug"));
  EXPECT_THAT(messages(), ElementsAre());
}

TEST_F(CalendarEditing, TheHolidayDefinitionShowsTheInputsOfTheChosenKindOnly) {
  auto& cal = german("C:\\DEUTSCH.CX3", 15, 6, 2001);
  // The 60 x 16 dialog is centred: screen columns 10-69, rows 4-19.
  auto inside = [&] { return region(10, 4, 70, 20); };
  // Each queued check sees the dialog as the keys before it left it, so checks and keys must stay
  // in this order.
  backend->pushAction([&] {
    EXPECT_THAT(inside(), ElementsAre(
        "╔═[■]════════════════ Buß- und Bettag ═════════════════════╗",
        "║                                                          ║",
        "║                                                          ║",
        "║                    1. Jahr:  0     Letztes Jahr:  1994   ║",
        "║  ( ) Advent                                              ║",
        "║  ( ) Ostern        [X] Aktiv                             ║",
        "║  ( ) Datum                                               ║",
        "║  (•) Wochentag     Datum :   16.11.             OK    ▄  ║",
        "║  ( ) Schaltjahr                               ▀▀▀▀▀▀▀▀▀  ║",
        "║                   Wochentag: Montag        ▲             ║",
        "║                              Dienstag      ■  Zurück  ▄  ║",
        "║                              Mittwoch      ▒  ▀▀▀▀▀▀▀▀▀  ║",
        "║                              Donnerstag    ▼             ║",
        "║ Alte Einstellung: (aktiv)   Jedes Jahr                   ║",
        "║ am 1. Mittwoch ab dem 16.11.                             ║",
        "╚══════════════════════════════════════════════════════════╝"));
  });
  // The kinds stand in one group, and moving the focus also chooses. From "Wochentag" one step up
  // is "Datum", the next "Ostern".
  backend->pushKey(kbUp);  // "Datum": the weekdays go
  backend->pushAction([&] {
    auto rows = inside();
    EXPECT_EQ(rows[7], "║  ( ) Wochentag     Datum :   16.11.             OK    ▄  ║");
    EXPECT_EQ(rows[9], "║                                                          ║");
  });
  backend->pushKey(kbUp);  // "Ostern": the distance instead of the date
  backend->pushAction([&] {
    auto rows = inside();
    EXPECT_EQ(rows[5], "║  (•) Ostern        [X] Aktiv                             ║");
    EXPECT_EQ(rows[7], "║  ( ) Wochentag     Abstand:  0    Tag(e)        OK    ▄  ║");
  });
  backend->pushKey(kbAltS);  // "Schaltjahr": no inputs
  backend->pushAction([&] {
    auto rows = inside();
    EXPECT_EQ(rows[7], "║  ( ) Wochentag                                  OK    ▄  ║");
    EXPECT_EQ(rows[9], "║                                                          ║");
  });
  // The kind was changed three times by now; leaving with Esc must drop all of it, so the call
  // returns false and the calendar stays unmodified.
  backend->pushKey(kbEsc);
  EXPECT_FALSE(editHolidayRule(cal, 10));
  EXPECT_FALSE(cal.isModified());
}

TEST_F(CalendarEditing, AWrongFieldKeepsTheDefinitionOpenUntilItIsRight) {
  auto& cal = german("C:\\DEUTSCH.CX3", 15, 6, 2001);
  // Karfreitag, Easter - 2: from the kinds past both years and the flag to the distance.
  backend->pushKeys({kbTab, kbTab, kbTab, kbTab});
  // 300 is too far from Easter and is refused, while -299 is accepted further down. A refusal
  // keeps the dialog open with the typed text still in its field.
  backend->pushText("300");
  backend->pushKey(kbEnter);  // refused
  // Three stops back from the distance lead past the active box and the last year to the first
  // year.
  backend->pushKeys({kbShiftTab, kbShiftTab, kbShiftTab});
  backend->pushText("1581");
  backend->pushKey(kbEnter);  // refused
  // After a refusal, typing would not replace the old text. Leaving the field and coming back
  // selects it.
  backend->pushKeys({kbShiftTab, kbTab});  // back into the field, its text selected
  backend->pushText("1995");
  backend->pushKeys({kbTab, kbTab, kbTab});
  backend->pushText("-299");
  backend->pushKey(kbEnter);
  EXPECT_TRUE(editHolidayRule(cal, 2));
  // The second attempt has a wrong year and still the wrong distance, but gives one message, for
  // the year: it is checked first, and checking stops there. The \x03 stands in a literal of its
  // own, since "\x03Ab" would take A and b as further hex digits.
  EXPECT_THAT(messages(), ElementsAre("\x03" "Abstand ungültig!"_cp, "\x03" "1. Jahr ungültig!"_cp));
  const HolidayRuleRecord& r = cal.holidayRules()[2].rule;
  EXPECT_EQ(r.kind, 'O');
  EXPECT_EQ(r.value, -299);
  EXPECT_EQ(r.firstYear, 1995);
  EXPECT_TRUE(cal.isModified());
}

TEST_F(CalendarEditing, TheWeekendDialogSetsBothDaysAndTheirFlags) {
  auto& cal = german("C:\\DEUTSCH.CX3", 15, 6, 2001);
  backend->pushKey(kbEsc);
  EXPECT_FALSE(editWeekend(cal));
  EXPECT_FALSE(cal.isModified());
  // The first day one up (Friday), the second day's box off.
  backend->pushKeys({kbUp, kbTab, kbTab, kbTab});
  backend->pushText(" ");
  backend->pushKey(kbEnter);
  EXPECT_TRUE(editWeekend(cal));
  EXPECT_EQ(cal.header().weekend[0], (WeekendSlot{4, 1}));
  // Sunday stays entered as day 6 with its flag at 0, so the day is kept but no longer free, as
  // the last check shows.
  EXPECT_EQ(cal.header().weekend[1], (WeekendSlot{6, 0}));
  EXPECT_TRUE(cal.isModified());
  EXPECT_TRUE(cal.isFreeDay(cal.dayOfYear(15, 6, 2001), 15, 6, 2001));    // a Friday
  EXPECT_FALSE(cal.isFreeDay(cal.dayOfYear(17, 6, 2001), 17, 6, 2001));  // a Sunday
}

TEST_F(CalendarEditing, ASecondCommandForTheSameListBringsTheOpenWindowForward) {
  auto& cal = german("C:\\DEUTSCH.CX3", 15, 6, 2001);
  auto& other = german("C:\\BAYERN.CX3", 15, 6, 2001);
  NameListWindow* first = names(cal, NameListKind::holidays);
  NameListWindow* months = names(cal, NameListKind::months);
  NameListWindow* ofOther = names(other, NameListKind::holidays);
  EXPECT_NE(months, first);
  EXPECT_NE(ofOther, first);
  // A window is found again by calendar and kind together: months of the same calendar and
  // holidays of another one got windows of their own. Four commands thus leave three windows.
  EXPECT_EQ(names(cal, NameListKind::holidays), first);
  EXPECT_EQ(app->desktop()->current(), first);
  EXPECT_EQ(app->desktop()->windows().size(), 3u);
}

TEST_F(CalendarEditing, EveryNameWindowOfACalendarAnswersWhenTheCalendarGoes) {
  auto& cal = german("C:\\DEUTSCH.CX3", 15, 6, 2001);
  auto& other = german("C:\\BAYERN.CX3", 15, 6, 2001);
  names(other, NameListKind::weekdays);
  NameListWindow* w = names(cal, NameListKind::weekdays);
  // The broadcast carries the calendar's address, and the result is the view that answered. The
  // window of the other calendar is open too and must keep silent, which the second query confirms
  // once w is gone.
  EXPECT_EQ(message(app->desktop(), evBroadcast, cmCalendarQuery, &cal), w);
  app->desktop()->destroy(w);
  EXPECT_EQ(message(app->desktop(), evBroadcast, cmCalendarQuery, &cal), nullptr);
}

}  // namespace
}  // namespace calendar
