// The calendar window: month sheet, navigation line and holiday list on the
// screen, with keys and mouse; windows of two calendars following each other.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "calendar_screen_fixture.h"
#include "calendar_views/calendar_events.h"
#include "calendar_views/calendar_navigator.h"
#include "calendar_views/calendar_window.h"
#include "calendar_views/month_holiday_list.h"
#include "calendar_views/month_sheet.h"
#include "common/dialog_prompter.h"
#include "common/out_of_memory.h"
#include "platform/cp437.h"

namespace calendar_views {
namespace {

using ::testing::ElementsAre;
using testing::CalendarScreen;
using namespace textui;

// The calendar window opens at desktop (1, 1), which is screen (1, 2) below the
// menu line: the month sheet's top left corner is screen (3, 4), the navigation
// line is on row 3.
constexpr int kSheetX = 3, kSheetY = 4, kNavigationY = 3;

// The helpers compute screen positions from kSheetX and kSheetY, so they fit a window opened at
// the default origin. A window opened elsewhere, like the second one in
// TwoCalendarsFollowEachOther, needs its own coordinates.
class CalendarWindowScreen : public CalendarScreen {
 protected:
  // The cast is unchecked: it relies on openCalendarWindow handing back a CalendarWindow. The
  // window goes on the desktop, and the tests use the returned pointer just to look at it or
  // compare it.
  CalendarWindow* open(calendar::CalendarDefinition& cal, Point origin = {1, 1}) {
    return static_cast<CalendarWindow*>(openCalendarWindow(cal, origin));
  }
  // The right and bottom bounds are exclusive, which gives 15 rows of 22 columns. Row 0 is the
  // title and row 1 the weekday names; week n stands on row 2n + 1 with a separator line above it,
  // and row 14 is the bottom line with the type letter.
  std::vector<std::string> sheetRows() const { return region(kSheetX, kSheetY, kSheetX + 22, kSheetY + 15); }
  // Row and column count from 1, column 1 being Monday. A cell takes three columns, two digits and
  // a separator, and the result is the cell's left digit. dayCell(4, 3) gives x = 3 + 3 * 2 + 1 =
  // 10 and y = 4 + 2 * 4 + 1 = 13, which is the 18th in March 1992.
  Point dayCell(int row, int column) const { return {kSheetX + 3 * (column - 1) + 1, kSheetY + 2 * row + 1}; }
  // Palette entries count from 1 but the palette is indexed from 0, hence the minus one. Entry 0
  // must not be asked for: it would wrap to a huge index.
  std::uint8_t appColor(int entry) const {
    return static_cast<std::uint8_t>(app->appPalette(ScreenKind::color)[static_cast<std::size_t>(entry - 1)]);
  }
};

// 1 March 1992 is a Sunday, so the first week holds a single day. The 2nd to the 29th fill four
// more weeks, and the 30th and 31st need the sixth, which is the most a month can take.
TEST_F(CalendarWindowScreen, MarchNineteenNinetyTwoFillsSixWeekRows) {
  auto& cal = german("C:\\DEUTSCH.CX3", 15, 3, 1992);
  open(cal);
  play();
  EXPECT_THAT(sheetRows(), ElementsAre(
      "      März  1992      ",
      "▌Mo│Di│Mi│Do│Fr│Sa│So▐",
      "▌──┼──┼──┼──┼──┼──┼──▐",
      "▌  │  │  │  │  │  │ 1▐",
      "▌──┼──┼──┼──┼──┼──┼──▐",
      "▌ 2│ 3│ 4│ 5│ 6│ 7│ 8▐",
      "▌──┼──┼──┼──┼──┼──┼──▐",
      "▌ 9│10│11│12│13│14│15▐",
      "▌──┼──┼──┼──┼──┼──┼──▐",
      "▌16│17│18│19│20│21│22▐",
      "▌──┼──┼──┼──┼──┼──┼──▐",
      "▌23│24│25│26│27│28│29▐",
      "▌──┼──┼──┼──┼──┼──┼──▐",
      "▌30│31│  │  │  │  │  ▐",
      "▀ G ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀"));
  EXPECT_EQ(region(1, 2, 55, 3)[0], "╔═[■]════════════ C:\\DEUTSCH.CX3 (K) ════════════[↑]═╗");
  EXPECT_EQ(region(kSheetX, kNavigationY, kSheetX + 22, kNavigationY + 1)[0], "- Jh Jz J MM J Jz Jh +");
}

// This is the opposite extreme: 1 February 1999 is a Monday and the month has 28 days, so it fills
// exactly four weeks. The sheet keeps its height, and weeks five and six (rows 11 and 13) still
// have their separators between blank cells.
TEST_F(CalendarWindowScreen, FebruaryNineteenNinetyNineFillsFourRowsAndLeavesTwoBlank) {
  auto& cal = german("C:\\DEUTSCH.CX3", 1, 2, 1999);
  open(cal);
  play();
  auto rows = sheetRows();
  EXPECT_EQ(rows[0], "    Februar  1999     ");
  EXPECT_EQ(rows[3], "▌ 1│ 2│ 3│ 4│ 5│ 6│ 7▐");
  EXPECT_EQ(rows[9], "▌22│23│24│25│26│27│28▐");
  EXPECT_EQ(rows[11], "▌  │  │  │  │  │  │  ▐");
  EXPECT_EQ(rows[13], "▌  │  │  │  │  │  │  ▐");
}

TEST_F(CalendarWindowScreen, CurrentDayAndTypeLetterInTheirColours) {
  auto& cal = german("C:\\DEUTSCH.CX3", 18, 3, 1992);  // a Wednesday in row 4
  open(cal);
  play();
  // The calendar window's colours 7 and 9 are the application's entries 99 and 101.
  Point today = dayCell(4, 3);
  // Both digits are checked, because the highlight has to cover the two columns of the cell and
  // not just the one dayCell returns.
  EXPECT_EQ(backend->attr(today.x, today.y), appColor(101));
  EXPECT_EQ(backend->attr(today.x + 1, today.y), appColor(101));
  // The 19th, right beside the current day, shows that the highlight ends at the cell.
  Point other = dayCell(4, 4);
  EXPECT_EQ(backend->attr(other.x, other.y), appColor(99));
  EXPECT_EQ(backend->attr(kSheetX + 2, kSheetY + 14), appColor(101));  // the "G"
  EXPECT_EQ(backend->attr(kSheetX, kSheetY + 1), appColor(94));       // the frame bar
  // The title line and weekday names are in the text colour.
  EXPECT_EQ(backend->attr(kSheetX + 7, kSheetY), appColor(99));
  EXPECT_EQ(backend->attr(kSheetX + 1, kSheetY + 1), appColor(99));
}

// One key press from a starting date. The expected date is text in the form date() returns,
// without leading zeros, and the first field just labels a failure.
struct NavigationCase {
  const char* what;
  int day, month, year;
  KeyCode key;
  const char* expected;
};

class NavigationKeys : public CalendarWindowScreen, public ::testing::WithParamInterface<NavigationCase> {};

// The key is pushed without any Tab before it, so this also relies on the sheet having the focus
// when the window opens. The result is read from the calendar, not from the screen.
TEST_P(NavigationKeys, MoveTheCurrentDate) {
  const NavigationCase& c = GetParam();
  auto& cal = german("C:\\DEUTSCH.CX3", c.day, c.month, c.year);
  open(cal);
  backend->pushKey(c.key);
  play();
  EXPECT_EQ(date(cal), c.expected) << c.what;
}

// Two rules meet here. A day the target month lacks becomes that month's last day: 31.1.2000 plus
// a month is 29.2.2000, and 29.2.2000 plus a year is 28.2.2001. A step that leaves the years 1582
// to 2399 is refused and not shortened: 1650 minus a century would be 1550, so the date stays.
// Ctrl-Home and Ctrl-End are the keys that go to the limits themselves.
INSTANTIATE_TEST_SUITE_P(
    Table, NavigationKeys,
    ::testing::Values(
        NavigationCase{"next month into a leap February", 31, 1, 2000, kbCtrlRight, "29.2.2000"},
        NavigationCase{"previous month into a leap February", 31, 3, 2000, kbCtrlLeft, "29.2.2000"},
        NavigationCase{"previous month across the year end", 15, 1, 2000, kbCtrlLeft, "15.12.1999"},
        NavigationCase{"year forward from a leap day", 29, 2, 2000, kbPgDn, "28.2.2001"},
        NavigationCase{"year back from a leap day", 29, 2, 2000, kbPgUp, "28.2.1999"},
        NavigationCase{"decade forward from a leap day", 29, 2, 2000, kbCtrlPgDn, "28.2.2010"},
        NavigationCase{"decade back from a leap day", 29, 2, 2000, kbCtrlPgUp, "28.2.1990"},
        NavigationCase{"decade back", 5, 7, 2000, kbCtrlPgUp, "5.7.1990"},
        NavigationCase{"century forward from a leap day", 29, 2, 2000, kbEnd, "28.2.2100"},
        NavigationCase{"century back", 5, 7, 2000, kbHome, "5.7.1900"},
        NavigationCase{"century back beyond the first year", 5, 7, 1650, kbHome, "5.7.1650"},
        NavigationCase{"century forward beyond the last year", 5, 7, 2300, kbEnd, "5.7.2300"},
        NavigationCase{"first valid day", 5, 7, 2000, kbCtrlHome, "1.1.1582"},
        NavigationCase{"last valid day", 5, 7, 2000, kbCtrlEnd, "31.12.2399"},
        NavigationCase{"a day forward across the month end", 31, 1, 2000, kbRight, "1.2.2000"},
        NavigationCase{"a day back", 1, 3, 2000, kbLeft, "29.2.2000"},
        NavigationCase{"a week forward", 28, 2, 2000, kbDown, "6.3.2000"},
        NavigationCase{"a week back", 6, 3, 2000, kbUp, "28.2.2000"},
        NavigationCase{"a week after the last day is refused", 28, 12, 2399, kbDown, "28.12.2399"},
        NavigationCase{"a day after the last day is refused", 31, 12, 2399, kbRight, "31.12.2399"},
        NavigationCase{"a day before the first day is refused", 1, 1, 1582, kbLeft, "1.1.1582"},
        NavigationCase{"a week before the first day is refused", 6, 1, 1582, kbUp, "6.1.1582"},
        NavigationCase{"a month after the last one is refused", 15, 12, 2399, kbCtrlRight, "15.12.2399"},
        NavigationCase{"a month before the first one is refused", 15, 1, 1582, kbCtrlLeft, "15.1.1582"}));

// The step has to change three things on the screen: the title, the layout of the weeks and the
// highlight. 1 February 2000 is a Tuesday, so the 29th, to which the 31st is shortened, lies in
// week 5, column 2.
TEST_F(CalendarWindowScreen, NavigationRedrawsTheSheetOnTheNewMonth) {
  auto& cal = german("C:\\DEUTSCH.CX3", 31, 1, 2000);
  open(cal);
  backend->pushKey(kbCtrlRight);
  play();
  auto rows = sheetRows();
  EXPECT_EQ(rows[0], "    Februar  2000     ");
  EXPECT_EQ(rows[3], "▌  │ 1│ 2│ 3│ 4│ 5│ 6▐");
  EXPECT_EQ(rows[11], "▌28│29│  │  │  │  │  ▐");
  Point leapDay = dayCell(5, 2);
  EXPECT_EQ(backend->attr(leapDay.x, leapDay.y), appColor(101));
}

// The column counts from 0 at the left edge of the navigation line, which starts in the same
// screen column as the sheet.
struct ColumnCase {
  int column;
  const char* expected;  // from 15.6.2000
};

class NavigationClicks : public CalendarWindowScreen, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(NavigationClicks, EachLetterOfTheLineIsAStep) {
  auto& cal = german("C:\\DEUTSCH.CX3", 15, 6, 2000);
  open(cal);
  backend->pushClick({kSheetX + GetParam().column, kNavigationY});
  play();
  EXPECT_EQ(date(cal), GetParam().expected) << "column " << GetParam().column;
}

// The columns index the text "- Jh Jz J MM J Jz Jh +". Both letters of Jh and Jz do the same step,
// but the two Ms differ: column 10 goes a month back and column 11 a month forward. The blanks
// tested at 1, 4, 12 and 20 leave the date alone, and the signs at 0 and 21 jump to the first and
// last valid day.
INSTANTIATE_TEST_SUITE_P(Table, NavigationClicks,
                         ::testing::Values(ColumnCase{0, "1.1.1582"}, ColumnCase{1, "15.6.2000"},
                                           ColumnCase{2, "15.6.1900"}, ColumnCase{3, "15.6.1900"},
                                           ColumnCase{4, "15.6.2000"}, ColumnCase{5, "15.6.1990"},
                                           ColumnCase{6, "15.6.1990"}, ColumnCase{8, "15.6.1999"},
                                           ColumnCase{10, "15.5.2000"}, ColumnCase{11, "15.7.2000"},
                                           ColumnCase{12, "15.6.2000"}, ColumnCase{13, "15.6.2001"},
                                           ColumnCase{15, "15.6.2010"}, ColumnCase{16, "15.6.2010"},
                                           ColumnCase{18, "15.6.2100"}, ColumnCase{19, "15.6.2100"},
                                           ColumnCase{20, "15.6.2000"}, ColumnCase{21, "31.12.2399"}));

// Clicks and checks go into one queue and run in order during play(). A check between two clicks
// must therefore be queued with pushAction; written directly, it would run before the first click.
TEST_F(CalendarWindowScreen, ClickOnADayMakesItCurrentAndNothingElseDoes) {
  auto& cal = german("C:\\DEUTSCH.CX3", 15, 3, 1992);
  open(cal);
  // Separator columns, the weekday header, a separator line, the title, an empty cell.
  for (Point p : {Point{kSheetX + 3, kSheetY + 5}, Point{kSheetX, kSheetY + 5}, Point{kSheetX + 21, kSheetY + 5},
                  Point{kSheetX + 4, kSheetY + 1}, Point{kSheetX + 4, kSheetY + 4}, Point{kSheetX + 8, kSheetY},
                  Point{kSheetX + 4, kSheetY + 3}, Point{kSheetX + 8, kSheetY + 13}, Point{kSheetX + 4, kSheetY + 14}})
    backend->pushClick(p);
  backend->pushClick(dayCell(6, 2), mbRightButton);  // only the left button picks a day
  backend->pushClick({kSheetX, kNavigationY}, mbRightButton);
  // One check covers all the clicks queued so far: had one of them picked a day or moved the
  // month, the date would no longer be the 15th.
  backend->pushAction([&] { EXPECT_EQ(date(cal), "15.3.1992"); });
  backend->pushClick(dayCell(6, 2));  // the 31st, right digit
  backend->pushAction([&] { EXPECT_EQ(date(cal), "31.3.1992"); });
  backend->pushClick({dayCell(2, 1).x + 1, dayCell(2, 1).y});  // the 2nd, second digit
  play();
  EXPECT_EQ(date(cal), "2.3.1992");
  // The chosen date is kept outside the calendar and the window, so this expects that no earlier
  // test in the same process has left one behind.
  EXPECT_EQ(lastChosenDate(), calendar::noDate) << "a single click chooses nothing";
}

// Choosing a day is separate from making it current: it sets lastChosenDate. Enter chooses the
// current day, the 15th, while the double click first has to move to the day under the mouse, the
// 12th.
TEST_F(CalendarWindowScreen, EnterAndDoubleClickChooseTheDay) {
  // Starting from noDate makes sure that the value checked after Enter was set by this test.
  setLastChosenDate(calendar::noDate);
  auto& cal = german("C:\\DEUTSCH.CX3", 15, 3, 1992);
  open(cal);
  backend->pushKey(kbEnter);
  backend->pushAction([&] { EXPECT_EQ(lastChosenDate(), cal.dateToDayNumber(15, 3, 1992)); });
  // Two complete press and release pairs on one cell make the double click. Week 3 starts on the
  // 9th, so column 4 is the 12th.
  backend->pushMouse(evMouseDown, dayCell(3, 4));
  backend->pushMouse(evMouseUp, dayCell(3, 4));
  backend->pushMouse(evMouseDown, dayCell(3, 4));
  backend->pushMouse(evMouseUp, dayCell(3, 4));
  play();
  EXPECT_EQ(date(cal), "12.3.1992");
  EXPECT_EQ(lastChosenDate(), cal.dateToDayNumber(12, 3, 1992));
  // Puts the shared value back for the tests that expect no chosen date.
  setLastChosenDate(calendar::noDate);
}

// The date tells which view got the arrows. Of the two Right keys just the second, pressed after
// Tab has returned to the sheet, may count: the 15th becomes the 16th, whereas the 17th would mean
// that the list had let the first one through.
TEST_F(CalendarWindowScreen, NavigationLineShowsOnlyWhileTheSheetHasTheFocus) {
  auto& cal = german("C:\\DEUTSCH.CX3", 15, 3, 1992);
  CalendarWindow* w = open(cal);
  backend->pushKey(kbTab);  // to the holiday list
  backend->pushAction([&] {
    EXPECT_FALSE(w->navigator()->visible());
    EXPECT_EQ(region(kSheetX, kNavigationY, kSheetX + 22, kNavigationY + 1)[0], std::string(22, ' '));
  });
  backend->pushKey(kbRight);  // the list takes the arrows; the date stays
  backend->pushKey(kbTab);
  backend->pushKey(kbRight);
  play();
  EXPECT_TRUE(w->navigator()->visible());
  EXPECT_EQ(region(kSheetX, kNavigationY, kSheetX + 22, kNavigationY + 1)[0], "- Jh Jz J MM J Jz Jh +");
  EXPECT_EQ(date(cal), "16.3.1992");
}

TEST_F(CalendarWindowScreen, DigitAndNewDateCommandAskForADate) {
  auto& cal = german("C:\\DEUTSCH.CX3", 5, 3, 1993);
  open(cal);
  // Answers are used up in the order they are given. Nothing runs until play(), so both answers
  // are already waiting when the digit opens the first question.
  prompts.answerText("24.12.1993");
  backend->pushText("2");
  // The ASSERT inside the lambda leaves just the lambda, not the test, so the number of questions
  // is asserted again after play() before the later entries are read.
  backend->pushAction([&] {
    ASSERT_EQ(prompts.questions().size(), 1u);
    const auto& q = prompts.questions()[0];
    EXPECT_EQ(q.title, "Datum eingeben");
    EXPECT_EQ(q.label, "~N~eues Datum");
    EXPECT_EQ(q.initial, "2") << "the digit begins the input";
    EXPECT_TRUE(q.typedAhead);
    EXPECT_EQ(q.maxLength, 40u);
    EXPECT_EQ(date(cal), "24.12.1993");
    EXPECT_EQ(sheetRows()[0], "    Dezember  1993    ");
  });
  // A date that is none: the message, and the date stays.
  prompts.answerText("31.2.1994");
  // The command is sent as an event of its own, without a menu, and must arrive at the same
  // question as the digit does.
  Event e;
  e.what = evCommand;
  e.message.command = cmCalendarNewDate;
  backend->pushEvent(e);
  play();
  // Three entries: the question opened by the digit, the one opened by the command, and the
  // message refusing 31.2.1994. Messages are recorded in the same list as questions.
  ASSERT_EQ(prompts.questions().size(), 3u);
  EXPECT_EQ(prompts.questions()[1].initial, "24.12.1993") << "the menu command starts with the date";
  EXPECT_FALSE(prompts.questions()[1].typedAhead);
  EXPECT_EQ(prompts.questions()[2].text, "\x03Ungültiges Datum!"_cp);
  EXPECT_EQ(date(cal), "24.12.1993");
}

// Typed into the window on the screen, the whole date arrives, its first digit too.
TEST_F(CalendarWindowScreen, ADateTypedIntoTheWindowKeepsItsFirstDigit) {
  auto& cal = german("C:\\DEUTSCH.CX3", 5, 3, 1993);
  open(cal);
  // A real dialog replaces the scripted answers until the end of the test. It is declared before
  // the ScopedPrompter that refers to it, so it is destroyed after it.
  common::DialogPrompter dialogs;
  common::ScopedPrompter onScreen(dialogs);
  std::vector<std::string> box;
  // The text is pushed in two parts so that the screen can be read while the dialog is still open.
  // The "2" opens the dialog, and the remaining characters have to land in its input line behind
  // it.
  backend->pushText("24.12");
  backend->pushAction([&] {
    app->redraw();
    // All screen rows are searched for the label, so the test does not depend on where the dialog
    // stands.
    for (const std::string& row : backend->lines())
      if (row.find("Neues Datum") != std::string::npos) box.push_back(row);
  });
  backend->pushText(".2026");
  backend->pushKey(kbEnter);
  play();
  EXPECT_EQ(date(cal), "24.12.2026");
  // Must be an ASSERT, because box[0] is read next. Exactly one row may carry the label.
  ASSERT_EQ(box.size(), 1u);
  EXPECT_NE(box[0].find("Neues Datum  24.12 "), std::string::npos) << box[0];
}

// Following must work both ways: first the English window leads and the German one follows, then
// the other way round. The dates are compared in both calendar objects, and the last line checks
// that the first window was redrawn too.
TEST_F(CalendarWindowScreen, TwoCalendarsFollowEachOther) {
  auto& german1 = german("C:\\DEUTSCH.CX3", 15, 3, 1992);
  // Despite its name the helper builds a calendar of the type given as template argument, here an
  // English one.
  auto& english = german<calendar::EnglishCalendar>("C:\\ENGLAND.CX3", 1, 1, 2010);
  open(german1, {1, 1});
  CalendarWindow* second = open(english, {24, 4});
  // The second window announced its calendar when it opened: the first follows.
  backend->pushAction([&] { EXPECT_EQ(date(german1), "1.1.2010"); });
  backend->pushKey(kbCtrlRight);  // in the front (English) window
  backend->pushAction([&] { EXPECT_EQ(date(german1), "1.2.2010"); });
  backend->pushKey(kbF6);  // nothing bound: select the first window with the mouse
  // The first window's frame begins in screen column 1 and the second window in column 24, so
  // column 2 belongs to the first window alone. It is also left of the sheet, which starts in
  // column 3, so the click selects the window without picking a day.
  backend->pushClick({2, 11});
  backend->pushKey(kbDown);
  play();
  EXPECT_NE(app->desktop()->current(), second);
  EXPECT_EQ(date(german1), "8.2.2010");
  EXPECT_EQ(date(english), "8.2.2010");
  EXPECT_EQ(region(kSheetX, kSheetY, kSheetX + 22, kSheetY + 1)[0], "    Februar  2010     ");
}

// A calendar without a window announces that it has no current date. The sheet of the other
// calendar cannot follow, so it drops the highlight but keeps its month, its day numbers and its
// own date.
TEST_F(CalendarWindowScreen, DateInvalidForTheSheetRemovesOnlyTheHighlight) {
  auto& cal = german("C:\\DEUTSCH.CX3", 18, 3, 1992);
  auto& other = german("C:\\BAYERN.CX3", 18, 3, 1992);
  open(cal);
  play();
  Point today = dayCell(4, 3);
  EXPECT_EQ(backend->attr(today.x, today.y), appColor(101));
  other.setCurrentDayNumber(calendar::noDate);
  announce(cmCalendarChanged, &other);
  play();
  EXPECT_EQ(date(cal), "18.3.1992");
  EXPECT_EQ(backend->attr(today.x, today.y), appColor(99));
  EXPECT_EQ(sheetRows()[9], "▌16│17│18│19│20│21│22▐");
  // Its own calendar's next change brings it back.
  backend->pushKey(kbRight);
  // The step from the 18th to the 19th shows that the calendar had kept its date while the
  // highlight was gone.
  play();
  Point next = dayCell(4, 4);
  EXPECT_EQ(backend->attr(next.x, next.y), appColor(101));
  EXPECT_EQ(backend->attr(today.x, today.y), appColor(99));
}

TEST_F(CalendarWindowScreen, HolidayListFollowsTheMonth) {
  auto& cal = german("C:\\DEUTSCH.CX3", 10, 11, 1994);
  CalendarWindow* w = open(cal);
  play();
  // lines() returns the program's own CP437 text, so names with umlauts need _cp. region() returns
  // UTF-8 and is compared with plain literals.
  EXPECT_THAT(w->holidayList()->lines(), ElementsAre("16.11.: Buß- und Bettag"_cp, "27.11.: 1. Advent"));
  // The list shows 23 columns, 29 to 51, and the scroll bar stands in column 52. That is why
  // "Bettag" loses its last letter on the screen but not in lines().
  EXPECT_THAT(region(29, 4, 53, 6), ElementsAre(" 16.11.: Buß- und Betta▲", " 27.11.: 1. Advent     ■"));
  backend->pushKey(kbCtrlRight);
  play();
  EXPECT_THAT(w->holidayList()->lines(),
              ElementsAre("24.12.: Heiligabend", "25.12.: 1. Weihnachtstag", "26.12.: 2. Weihnachtstag",
                          "31.12.: Silvester"));
  EXPECT_EQ(w->holidayList()->range(), 4);
  // The fourth December line, on row 4 + 3 = 7. The region ends before column 52 to leave out the
  // scroll bar.
  EXPECT_EQ(region(29, 7, 52, 8)[0], " 31.12.: Silvester     ");
  EXPECT_EQ(w->holidayList()->hScrollBar()->maxValue(), 24);
}

// The holiday list, its scroll bars and the navigation line draw in the calendar
// window's entries 6, 4 and 9 (the application's 98 "Feiertage", 96 "Rollbalken",
// 101 "Schaltfeld"); the focused holiday line takes entry 12 (104 "Cursor").
TEST_F(CalendarWindowScreen, HolidayListScrollBarsAndNavigationLineInTheWindowColours) {
  auto& cal = german("C:\\DEUTSCH.CX3", 10, 11, 1994);
  open(cal);
  play();
  EXPECT_EQ(backend->attr(31, 4), appColor(98)) << "holiday line, list not focused";
  EXPECT_EQ(backend->attr(31, 5), appColor(98));
  // Row 4 holds the bar's arrow and row 5 its slider, so row 6 is the first that shows the page
  // area.
  EXPECT_EQ(backend->attr(52, 6), appColor(96)) << "vertical scroll bar page area";
  EXPECT_EQ(backend->attr(52, 4), appColor(97)) << "vertical scroll bar arrow";
  EXPECT_EQ(backend->attr(kSheetX, kNavigationY), appColor(101)) << "navigation line";
  EXPECT_EQ(backend->attr(2, 2), appColor(94)) << "active frame";
  // Moving the focus must recolour one line: the focused first holiday takes the cursor colour,
  // and the second keeps that of the list.
  backend->pushKey(kbTab);  // the holiday list takes the focus
  play();
  EXPECT_EQ(backend->attr(31, 4), appColor(104)) << "focused holiday line";
  EXPECT_EQ(backend->attr(31, 5), appColor(98));
}

TEST_F(CalendarWindowScreen, EditedNamesRebuildTheSheetAndTheList) {
  // The date matters: rule 0 falls on 1 January, so the list has to show January for the new name
  // to appear in its first line.
  auto& cal = german("C:\\DEUTSCH.CX3", 1, 1, 2000);
  CalendarWindow* w = open(cal);
  play();
  // Weekday 0 is Monday. The sheet has room for two letters, so "Lundi" appears as "Lu".
  cal.setWeekdayName(0, "Lundi");
  auto rules = cal.holidayRules();
  // This is a copy, so the new name reaches the calendar through replaceRule and not by the
  // assignment.
  auto renamed = rules[0];
  renamed.name = "Jour de l'an";
  cal.replaceRule(0, renamed);
  // One announcement after both edits has to refresh the sheet's weekday names as well as the
  // holiday lines.
  announce(cmCalendarEdited, &cal);
  play();
  EXPECT_EQ(sheetRows()[1], "▌Lu│Di│Mi│Do│Fr│Sa│So▐");
  EXPECT_EQ(w->holidayList()->lines()[0], " 1. 1.: Jour de l'an");
}

// The broadcast returns the view that answers for the calendar passed with it, or null when none
// does. Calendar b has no window, so its query comes back empty even though a's windows are open.
TEST_F(CalendarWindowScreen, WindowOfACalendarAnswersTheQuestionForIt) {
  auto& a = german("C:\\DEUTSCH.CX3", 1, 1, 2000);
  auto& b = german("C:\\BAYERN.CX3", 1, 1, 2000);
  CalendarWindow* wa = open(a);
  Window* info = openCalendarInfoWindow(a);
  play();
  EXPECT_EQ(message(app->desktop(), evBroadcast, cmCalendarQuery, &b), nullptr);
  View* first = message(app->desktop(), evBroadcast, cmCalendarQuery, &a);
  // Either window may answer first, so the test accepts both and does not fix their order on the
  // desktop.
  EXPECT_TRUE(first == wa || first == info);
  app->desktop()->destroy(first);
  View* second = message(app->desktop(), evBroadcast, cmCalendarQuery, &a);
  // After destroy, first is merely compared and no longer used as a window. The remaining window
  // must now answer, so the reply has to be the other of the two.
  EXPECT_TRUE(second != first && (second == wa || second == info));
  app->desktop()->destroy(second);
  EXPECT_EQ(message(app->desktop(), evBroadcast, cmCalendarQuery, &a), nullptr);
  Group::collectGarbage();
}

}  // namespace
}  // namespace calendar_views

namespace calendar_views {
namespace {

// The room is a number of characters, and the shown text may not be longer than that.
struct TitleCase {
  const char* title;
  int room;
  const char* shown;
};

class CalendarTitles : public ::testing::TestWithParam<TitleCase> {};

TEST_P(CalendarTitles, LeadingDirectoriesGiveWayFirst) {
  EXPECT_EQ(fitCalendarTitle(GetParam().title, GetParam().room), GetParam().shown);
}

// With 30 characters, "...\PROGRAM\DEUTSCH.CX3 (K)" fits at 27, while keeping MAIN too would take
// 32. With 20, the name alone behind the dots takes 19. With 10, even that is too long, so the
// original title is cut after its tenth character, as is a title without directories. A title of
// exactly 18 characters in a room of 18 stays whole.
INSTANTIATE_TEST_SUITE_P(
    Table, CalendarTitles,
    ::testing::Values(TitleCase{"C:\\DEUTSCH.CX3 (K)", 44, "C:\\DEUTSCH.CX3 (K)"},
                      TitleCase{"C:\\DEUTSCH.CX3 (K)", 18, "C:\\DEUTSCH.CX3 (K)"},
                      TitleCase{"C:\\WORK\\MAIN\\PROGRAM\\DEUTSCH.CX3 (K)", 30, "...\\PROGRAM\\DEUTSCH.CX3 (K)"},
                      TitleCase{"C:\\WORK\\MAIN\\PROGRAM\\DEUTSCH.CX3 (K)", 20, "...\\DEUTSCH.CX3 (K)"},
                      TitleCase{"C:\\WORK\\MAIN\\PROGRAM\\DEUTSCH.CX3 (K)", 10, "C:\\WORK\\MA"},
                      TitleCase{"OHNENAME.CX3 (B)", 10, "OHNENAME.C"}, TitleCase{"OHNENAME.CX3 (B)", 0, ""}));

}  // namespace
}  // namespace calendar_views

namespace calendar_views {
namespace {

// A holiday list whose next build runs out of memory.
class StarvedHolidayList : public MonthHolidayList {
 public:
  using MonthHolidayList::MonthHolidayList;
  // Off at first, so that the list can be built and drawn normally before the test turns it on.
  bool starved = false;
  // Returning false tells the list that the build failed. When starved, the real build is not
  // called and the vector is left as it was passed in.
  bool buildLines(std::vector<std::string>& lines) const override {
    return !starved && MonthHolidayList::buildLines(lines);
  }
};

class HolidayListMemory : public testing::CalendarScreen {};

TEST_F(HolidayListMemory, OutOfMemoryIsReportedAndTheWindowCloses) {
  int reports = 0;
  // The handler is shared by the whole program and refers to a local variable, so it has to be
  // replaced again before the test returns.
  common::setOutOfMemoryHandler([&] { ++reports; });
  auto& cal = german("C:\\DEUTSCH.CX3", 15, 11, 1994);
  Window* w = app->insertWindow(std::make_unique<Window>(Rect(1, 1, 40, 12), "K", wnNoNumber));
  // The window owns the list; the raw pointer serves to switch on the failure later. The two null
  // arguments leave the list without scroll bars.
  auto* list = w->insert(std::make_unique<StarvedHolidayList>(Rect(1, 1, 30, 10), cal, nullptr, nullptr));
  play();
  // The first build must succeed, with the two holidays of November 1994; otherwise the later
  // failure would prove nothing about the change of month.
  EXPECT_EQ(list->lines().size(), 2u);
  EXPECT_TRUE(app->desktop()->contains(w));
  list->starved = true;
  backend->pushKey(kbNoKey);
  backend->pushAction([&] {
    cal.setCurrentDate(1, 12, 1994);  // a new month, drawn without any notice
    w->drawView();
  });
  play();
  play();  // the close request waits for the next event after the failed draw
  // Exactly one report, although play() ran twice after the failure was switched on.
  EXPECT_EQ(reports, 1);
  EXPECT_FALSE(app->desktop()->contains(w));
  // An empty handler takes the place of the lambda, whose captured counter ends with this test.
  common::setOutOfMemoryHandler({});
}

}  // namespace
}  // namespace calendar_views
