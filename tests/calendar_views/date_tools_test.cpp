// The date picker, the period dialog and the date-calculation window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "calendar/calendar_set.h"
#include "calendar_screen_fixture.h"
#include "calendar_views/calendar_events.h"
#include "calendar_views/calendar_navigator.h"
#include "calendar_views/calendar_window.h"
#include "calendar_views/date_calculation_window.h"
#include "calendar_views/date_picker.h"
#include "calendar_views/month_sheet.h"
#include "platform/cp437.h"
#include "textui/button.h"

namespace calendar_views {
namespace {

using ::testing::ElementsAre;
using testing::CalendarScreen;
using namespace textui;

// Picker calendars and the last chosen date are set through free functions and survive a test. The
// constructor clears the date and the destructor clears both, so the tests do not depend on their
// order.
class DateToolsScreen : public CalendarScreen {
 protected:
  DateToolsScreen() { setLastChosenDate(calendar::noDate); }
  ~DateToolsScreen() override {
    // The set is a member and is destroyed right after this body, so the picker must let go of its
    // pointer first.
    setPickerCalendars(nullptr);
    setLastChosenDate(calendar::noDate);
  }
  // A calendar set with one German calendar as the main calendar.
  calendar::CalendarDefinition& mainCalendar(int day, int month, int year) {
    // A calendar added here belongs to the set that the picker uses. One made with german() is
    // kept in the fixture's own list, and the picker does not get it as its main calendar.
    auto* cal = set.addCalendar(testing_calendars::makeGermanCalendar());
    cal->setCurrentDate(day, month, year);
    setPickerCalendars(&set);
    return *cal;
  }
  // Expected day numbers come from a separate calendar that no test moves, so the picker's changes
  // to the main calendar cannot affect them.
  calendar::DayNumber day(int d, int m, int y) const { return reference.dateToDayNumber(d, m, y); }

  calendar::CalendarSet set;
  calendar::GregorianCalendar reference;
};

// The 33 x 20 picker is centred on the 80 x 23 desktop: screen columns 23-55,
// rows 2-21; its month sheet starts at screen (24, 4).
TEST_F(DateToolsScreen, PickerShowsTheMainCalendarAndConfirmsWithEnter) {
  auto& cal = mainCalendar(15, 3, 1992);
  // pickDate() returns only when the dialog has closed, so the screen has to be checked from
  // inside the script. The action is queued before the keys and therefore sees the picker still on
  // 15. 3. 1992.
  backend->pushAction([&] {
    EXPECT_THAT(region(23, 2, 56, 7), ElementsAre(
        "╔═[■]═════ Startdatum ══════════╗",
        "║- Jh Jz J MM J Jz Jh +         ║",
        "║      März  1992               ║",
        "║▌Mo│Di│Mi│Do│Fr│Sa│So▐         ║",
        "║▌──┼──┼──┼──┼──┼──┼──▐         ║"));
    EXPECT_THAT(region(23, 19, 56, 22), ElementsAre(
        "║    Ok    ▄      Zurück  ▄     ║",
        "║  ▀▀▀▀▀▀▀▀▀      ▀▀▀▀▀▀▀▀▀     ║",
        "╚═══════════════════════════════╝"));
  });
  // Ctrl+Right goes one month on to 15. 4., Down one week on to 22. 4., and Enter confirms. The
  // main calendar itself is moved along the way, not a copy.
  backend->pushKeys({kbCtrlRight, kbDown, kbEnter});
  EXPECT_EQ(pickDate("Startdatum"), day(22, 4, 1992));
  EXPECT_EQ(date(cal), "22.4.1992");
}

TEST_F(DateToolsScreen, PickerDoubleClickAndButtons) {
  auto& cal = mainCalendar(15, 3, 1992);
  // A double click on the 3rd (row 2, Tuesday) confirms it.
  Point third{24 + 4, 4 + 5};
  // March 1992 begins on a Sunday, so the 3rd stands in the second week. Column offset 4 is the
  // start of "Di": one border column, two letters and a rule come before it. Two press and release
  // pairs on the same point make the double click.
  backend->pushMouse(evMouseDown, third);
  backend->pushMouse(evMouseUp, third);
  backend->pushMouse(evMouseDown, third);
  backend->pushMouse(evMouseUp, third);
  EXPECT_EQ(pickDate("Datum eingeben"), day(3, 3, 1992));
  // "~Z~urück" gives 0 and leaves the calendar where it was moved to.
  backend->pushKeys({kbRight, kbRight});
  // The confirmed double click left the calendar on 3. 3., so two steps right give 5. 3.
  // Cancelling changes only the return value and does not undo the moves.
  backend->pushText("z");
  EXPECT_EQ(pickDate("Datum eingeben"), calendar::noDate);
  EXPECT_EQ(date(cal), "5.3.1992");
  // Esc cancels as well; "O~k~" by its letter confirms.
  backend->pushKey(kbEsc);
  EXPECT_EQ(pickDate("Datum eingeben"), calendar::noDate);
  // PgDn moves one year: from 5. 3. 1992, where the cancelled pickers left the calendar, to 5. 3.
  // 1993.
  backend->pushKey(kbPgDn);
  backend->pushText("k");
  EXPECT_EQ(pickDate("Datum eingeben"), day(5, 3, 1993));
}

TEST_F(DateToolsScreen, HelpContextsOfTheCalendarWindowsAndThePicker) {
  auto& cal = mainCalendar(15, 3, 1992);
  std::vector<HelpContext> seen;
  // Each call queues one reading of the help context at that point of the script, so the calls
  // have to stand between the Tab keys. Nothing is read until pickDate() runs the script.
  auto note = [&] { backend->pushAction([&] { seen.push_back(app->currentHelpCtx()); }); };
  note();                        // the month sheet
  backend->pushKey(kbTab);
  note();                        // "O~k~"
  backend->pushKey(kbTab);
  note();                        // "~Z~urück"
  pickDate("Datum eingeben");
  EXPECT_EQ(seen, (std::vector<HelpContext>{1317, 1315, 1316}));
  openCalendarWindow(cal, {1, 1});
  play();
  EXPECT_EQ(app->currentHelpCtx(), 1181);
  openCalendarInfoWindow(cal);
  play();
  EXPECT_EQ(app->currentHelpCtx(), 1183);
  openDateCalculationWindow(cal);
  play();
  EXPECT_EQ(app->currentHelpCtx(), 1184);
}

// No calendar set is given to the picker here, so it reports the error and returns at once. That
// is why no key is scripted to close a dialog.
TEST_F(DateToolsScreen, PickerWithoutCalendar) {
  EXPECT_EQ(pickDate("Datum eingeben"), calendar::noDate);
  ASSERT_EQ(prompts.questions().size(), 1u);
  EXPECT_EQ(prompts.questions()[0].kind, common::MessageKind::error);
  EXPECT_EQ(prompts.questions()[0].text, "\x03Kein Kalender geladen!");
  EXPECT_EQ(prompts.questions()[0].buttons, common::buttonOK);
}

TEST_F(DateToolsScreen, PickerMovesOpenCalendarWindows) {
  auto& cal = mainCalendar(15, 3, 1992);
  auto& other = german("C:\\BAYERN.CX3", 1, 1, 1990);
  openCalendarWindow(other, {1, 1});
  // The window's calendar starts on 1. 1. 1990 and still ends on 15. 2. 1992: it takes over the
  // whole date of the main calendar, not just the step of one month. Cancelling leaves both where
  // they are.
  backend->pushKey(kbCtrlLeft);
  EXPECT_EQ(pickDate("Datum eingeben"), calendar::noDate);  // the script ran out: cancelled
  EXPECT_EQ(date(cal), "15.2.1992");
  EXPECT_EQ(date(other), "15.2.1992");
}

// The 32 x 10 period dialog is centred: screen columns 24-55, rows 7-16.
TEST_F(DateToolsScreen, PeriodDialogPicksBothDates) {
  mainCalendar(15, 3, 1992);
  // The end date 0 is no valid day, so the dialog shows it as the plain number "0" until one is
  // picked.
  calendar::DayNumber start = day(1, 3, 1992), end = 0;
  backend->pushAction([&] {
    // While the action runs, the modal dialog is the top view. A failing ASSERT leaves only this
    // lambda; the remaining script is still played.
    auto* dialog = dynamic_cast<PeriodDialog*>(View::topView());
    ASSERT_NE(dialog, nullptr);
    auto* focused = dynamic_cast<Button*>(dialog->current());
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->title, "~S~tartdatum");
    EXPECT_THAT(region(24, 7, 56, 13), ElementsAre(
        "╔═[■]═ Zeitraum angeben: ══════╗",
        "║                              ║",
        "║  Startdatum  ▄  1. 3. 1992   ║",
        "║  ▀▀▀▀▀▀▀▀▀▀▀▀▀               ║",
        "║   Enddatum   ▄ 0             ║",
        "║  ▀▀▀▀▀▀▀▀▀▀▀▀▀               ║"));
  });
  backend->pushText("e");          // "~E~nddatum": the picker on 15.3.1992
  backend->pushKeys({kbDown, kbEnter});
  backend->pushAction([&] { EXPECT_EQ(region(41, 11, 54, 12)[0], "22. 3. 1992  "); });
  backend->pushText("s");
  backend->pushKey(kbEsc);         // the start date stays
  backend->pushText("k");          // "O~k~" (Enter would press the focused date button)
  EXPECT_TRUE(askPeriod(start, end));
  EXPECT_EQ(start, day(1, 3, 1992));
  EXPECT_EQ(end, day(22, 3, 1992));
  // Cancelled: both keep their values.
  calendar::DayNumber s2 = 5, e2 = 6;
  // The picker confirms a new end date inside the dialog, but Esc then cancels the dialog itself.
  // The caller's 5 and 6 must survive, so picked dates may reach the arguments only on
  // confirmation.
  backend->pushText("e");
  backend->pushKey(kbEnter);
  backend->pushKey(kbEsc);
  EXPECT_FALSE(askPeriod(s2, e2));
  EXPECT_EQ(s2, 5);
  EXPECT_EQ(e2, 6);
}

// Without a calendar even the valid day 2451545 appears as a number. "s" leads to the error
// message instead of a picker and leaves the date alone, and the dialog can still be confirmed.
TEST_F(DateToolsScreen, PeriodDialogWithoutCalendarKeepsItsDates) {
  calendar::DayNumber start = 2451545, end = 7;
  backend->pushAction([&] {
    EXPECT_EQ(region(24, 9, 56, 10)[0], "║  Startdatum  ▄ 2451545       ║");
  });
  backend->pushText("s");
  backend->pushText("k");
  EXPECT_TRUE(askPeriod(start, end));
  EXPECT_EQ(start, 2451545);
  EXPECT_EQ(end, 7);
  ASSERT_EQ(prompts.questions().size(), 1u);
  EXPECT_EQ(prompts.questions()[0].text, "\x03Kein Kalender geladen!");
}

TEST(DayNumberText, DateOrPlainNumber) {
  calendar::GregorianCalendar cal;
  EXPECT_EQ(dayNumberText(&cal, cal.dateToDayNumber(24, 12, 1993)), "24.12. 1993");
  EXPECT_EQ(dayNumberText(&cal, 0), "0");
  // 2597642 is 1. 1. 2400: 2451545 (1. 1. 2000) plus the 146097 days of 400 Gregorian years. It is
  // the first day after the valid range, so the plain number is shown.
  EXPECT_EQ(dayNumberText(&cal, 2597642), "2597642");
  EXPECT_EQ(dayNumberText(nullptr, 2451545), "2451545");
}

// The expected text holds days, working days and weeks, each right-aligned to seven places and
// separated by "\r".
struct DifferenceCase {
  const char* what;
  int fromDay, fromMonth, fromYear, toDay, toMonth, toYear;
  const char* text;
};

class DateDifferences : public ::testing::TestWithParam<DifferenceCase> {};

TEST_P(DateDifferences, DaysWorkingDaysAndWeeks) {
  const DifferenceCase& c = GetParam();
  auto cal = testing_calendars::makeGermanCalendar();
  calendar::DayNumber from = cal->dateToDayNumber(c.fromDay, c.fromMonth, c.fromYear);
  calendar::DayNumber to = cal->dateToDayNumber(c.toDay, c.toMonth, c.toYear);
  EXPECT_EQ(differenceText(dateDifference(*cal, from, to)), c.text) << c.what;
}

// Days and weeks carry a sign, working days do not. Weeks are whole ones cut towards zero, so -6
// days give 0. The earlier date is not counted as a working day, the later one is: Monday 3. 1. to
// Sunday 9. 1. gives Tuesday to Friday, 4. The last case gives 4 + 5 + 5 + 1 = 15, because
// Christmas and New Year fall on a weekend.
INSTANTIATE_TEST_SUITE_P(
    Table, DateDifferences,
    ::testing::Values(
        DifferenceCase{"a week forward", 1, 1, 2000, 8, 1, 2000, "      7\r      5\r      1"},
        DifferenceCase{"a week back", 8, 1, 2000, 1, 1, 2000, "     -7\r      5\r     -1"},
        DifferenceCase{"six days give no week", 3, 1, 2000, 9, 1, 2000, "      6\r      4\r      0"},
        DifferenceCase{"six days back give no week", 9, 1, 2000, 3, 1, 2000, "     -6\r      4\r      0"},
        DifferenceCase{"the same day", 9, 1, 2000, 9, 1, 2000, "      0\r      0\r      0"},
        DifferenceCase{"across a year end with its holidays", 20, 12, 1999, 10, 1, 2000,
                       "     21\r     15\r      3"}));

// One invalid date is enough, on either side: 0 as the start, or the day after the range as the
// end.
TEST(DateDifferences, InvalidDatesGiveTheHashMarks) {
  calendar::GregorianCalendar cal;
  EXPECT_EQ(differenceText(dateDifference(cal, 0, 2451545)), "######################");
  EXPECT_EQ(differenceText(dateDifference(cal, 2451545, 2597642)), "######################");
}

// The 37 x 11 calculation window is centred: screen columns 21-57, rows 7-17.
class DateCalculationScreen : public DateToolsScreen {
 protected:
  std::vector<std::string> window() const { return region(21, 7, 58, 18); }
};

TEST_F(DateCalculationScreen, FromTheLastChosenDateToTheCurrentDate) {
  auto& cal = german("C:\\DEUTSCH.CX3", 8, 1, 2000);
  // The date is chosen before the window opens and becomes its "Vom" side; "bis" is the current
  // date of the calendar passed in, which needs no picker calendars.
  setLastChosenDate(cal.dateToDayNumber(1, 1, 2000));
  openDateCalculationWindow(cal);
  play();
  EXPECT_THAT(window(), ElementsAre(
      "╔═[■]═══ C:\\DEUTSCH.CX3 (B) ════════╗",
      "║                                   ║",
      "║ Vom  1. 1. 2000  bis   8. 1. 2000 ║",
      "║                                   ║",
      "║ »        7 Tage                   ║",
      "║ »        5 Werktage               ║",
      "║ »        1 Wochen                 ║",
      "║                                   ║",
      "║         Datum übernehmen    ▄     ║",
      "║      ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀     ║",
      "╚═ G ══- Jh Jz J MM J Jz Jh +═══════╝"));
}

// The calculation window's colours are the application's entries 115-123: the
// active frame 116, the texts 120 ("Text"), the button 123 ("Schaltfeld").
TEST_F(DateCalculationScreen, DrawsInItsOwnPaletteEntries) {
  auto& cal = german("C:\\DEUTSCH.CX3", 8, 1, 2000);
  openDateCalculationWindow(cal);
  play();
  const std::string& pal = app->appPalette(ScreenKind::color);
  // Palette entries count from 1 and the string from 0, so entry(116) reads index 115. The cast
  // keeps colour bytes above 127 from turning negative where char is signed.
  auto entry = [&](int n) { return static_cast<std::uint8_t>(pal[static_cast<std::size_t>(n - 1)]); };
  EXPECT_EQ(backend->attr(21, 7), entry(116)) << "frame";
  EXPECT_EQ(backend->attr(23, 9), entry(120)) << "\"Vom\"";
  EXPECT_EQ(backend->attr(34, 11), entry(120)) << "\"Tage\"";
  EXPECT_EQ(backend->attr(31, 15), entry(123)) << "\"Datum übernehmen\"";
}

TEST_F(DateCalculationScreen, BackwardsTakeOverAndHashMarks) {
  auto& cal = german("C:\\DEUTSCH.CX3", 8, 1, 2000);
  auto* w = static_cast<DateCalculationWindow*>(openDateCalculationWindow(cal));
  play();
  // Nothing chosen yet: "0" and the hash marks, three lines of seven.
  EXPECT_EQ(w->fromText(), "0");
  EXPECT_THAT(region(26, 11, 33, 14), ElementsAre("#######", "#######", "#######"));
  // Enter takes the current date over; then back a week.
  backend->pushKey(kbEnter);
  backend->pushKeys({kbUp});
  play();
  // Taking over copies the date: the calendar has meanwhile gone back to 1. 1., but the chosen
  // date stays on 8. 1., which gives the -7 days.
  EXPECT_EQ(lastChosenDate(), cal.dateToDayNumber(8, 1, 2000));
  EXPECT_EQ(w->fromText(), " 8. 1. 2000");
  EXPECT_EQ(w->toText(), " 1. 1. 2000");
  EXPECT_EQ(w->resultText(), "     -7\r      5\r     -1");
  // The button takes over as well.
  backend->pushText("d");
  play();
  EXPECT_EQ(lastChosenDate(), cal.dateToDayNumber(1, 1, 2000));
  EXPECT_EQ(w->resultText(), "      0\r      0\r      0");
}

TEST_F(DateCalculationScreen, FollowsCalendarWindowsAndTheirChosenDays) {
  auto& cal = german("C:\\DEUTSCH.CX3", 1, 1, 2000);
  auto& other = german<calendar::EnglishCalendar>("C:\\ENGLAND.CX3", 1, 1, 2000);
  auto* w = static_cast<DateCalculationWindow*>(openDateCalculationWindow(cal));
  openCalendarWindow(other, {0, 0});
  // The calendar window was opened last and has the focus, so it gets these keys. Down and Right
  // then lead from 1. 1. to 9. 1.; the calculation window's calendar follows, giving 8 days but
  // only one whole week.
  backend->pushKey(kbEnter);  // chosen in the calendar window: 1.1.2000
  backend->pushKeys({kbDown, kbRight});
  play();
  EXPECT_EQ(date(cal), "9.1.2000");
  EXPECT_EQ(w->resultText(), "      8\r      5\r      1");
  // A digit in the calculation window asks for a date for its calendar.
  w->select();
  prompts.answerText("15.1.2000");
  backend->pushText("1");
  play();
  EXPECT_EQ(date(cal), "15.1.2000");
  EXPECT_EQ(date(other), "15.1.2000");
  EXPECT_EQ(w->resultText(), "     14\r     10\r      2");
  // The broadcast carries a calendar and returns the window that answers for it. The open calendar
  // window shows a different calendar, so the calculation window is the one expected.
  EXPECT_EQ(message(app->desktop(), evBroadcast, cmCalendarQuery, &cal), w);
}

}  // namespace
}  // namespace calendar_views
