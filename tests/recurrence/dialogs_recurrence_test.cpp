// The eight recurrence dialogs: their layouts, what they show for a rule of their
// own family and of another one, the checks that keep them open with the values as
// typed, the count with "~U~nbegrenzt", and "~C~lear".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "calendar/calendar_set.h"
#include "common/prompter.h"
#include "common/scripted_prompter.h"
#include "german_calendar.h"
#include "platform/cp437.h"
#include "recurrence/recurrence_dialogs.h"
#include "textui/application.h"
#include "textui/backend/headless_backend.h"
#include "textui/keys.h"
#include "textui/static_text.h"

namespace recurrence {
namespace {

using ::testing::ElementsAre;
using namespace textui;
using F = RecurrenceFamily;

// Fixture for dialogs that run inside one call. A test first queues its keys, text and snapshots,
// and run() then works through that queue in order until the dialog closes. The queue therefore
// has to end with a key that closes it, such as Enter on valid values, Alt-C or Esc. The calendar
// stands on 5 March 1993, and the yearly tests count their expected dates from there.
class RecurrenceDialogsTest : public ::testing::Test {
 protected:
  // The raw backend pointer is taken before the unique_ptr moves into the application, which owns
  // the backend from then on. It stays usable as long as app lives.
  RecurrenceDialogsTest() {
    auto b = std::make_unique<HeadlessBackend>(80, 25);
    backend = b.get();
    app = std::make_unique<Application>(std::move(b));
    app->initialize();
    main = calendars.addCalendar(testing_calendars::makeGermanCalendar());
    main->setCurrentDate(5, 3, 1993);
    // The hooks are state shared by the whole process, so they start out empty here whatever ran
    // before.
    recurrenceDialogHooks() = RecurrenceDialogHooks{};
  }
  // Some tests install hooks that capture their own local variables by reference. Those locals are
  // gone once the test body ends, so the hooks must not outlive the test.
  ~RecurrenceDialogsTest() override { recurrenceDialogHooks() = RecurrenceDialogHooks{}; }

  // Reads the screen at this point of the queue, after the keys pushed before it and ahead of
  // those pushed later. The bottom row is exclusive: 6 to 19 gives the 13 rows 6 to 18. The vector
  // is filled during run(), so it has to live until run() returns.
  void snapshot(std::vector<std::string>& out, int top, int bottom) {
    backend->pushAction([this, &out, top, bottom] {
      app->redraw();
      out = backend->lines(Rect(0, top, 80, bottom));
    });
  }
  void keys(std::initializer_list<KeyCode> codes) { backend->pushKeys(codes); }
  void type(std::string_view cp437) { backend->pushText(cp437); }
  // Texts of the questions asked since the last script.clear(). Loops that run several dialogs in
  // one test clear the script after a pass, or the next pass would count the old messages again.
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const common::Question& q : script.questions()) out.push_back(q.text);
    return out;
  }
  // True when the rule was confirmed or cleared and the caller has something to store, false after
  // Esc or when the dialog could not open.
  bool run(F family, RecurrenceRule& rule) { return runRecurrenceDialog(family, rule, calendars); }

  // What p1 to p3 hold depends on the kind: ruleOf(6, 2, -1, 4) is the last Friday of every second
  // month, ruleOf(7, 24, 12, 2) is 24 December every two years. The default count of 5 opens with
  // the unlimited box unticked. The fixed startDay is a value the dialogs do not show, so a test
  // can see that it survives.
  static RecurrenceRule ruleOf(int kind, int p1, int p2 = 0, int p3 = 0, int count = 5, int shift = 0) {
    RecurrenceRule r;
    r.calendarLetter = 'G';
    r.kind = static_cast<std::uint8_t>(kind);
    r.p1 = static_cast<std::int16_t>(p1);
    r.p2 = static_cast<std::int16_t>(p2);
    r.p3 = static_cast<std::int16_t>(p3);
    r.count = static_cast<std::int16_t>(count);
    r.holidayShift = static_cast<std::int16_t>(shift);
    r.startDay = 2449000;
    return r;
  }

  common::ScriptedPrompter script;
  // Holds a reference to script and so must be declared after it: members are built in this order
  // and destroyed in reverse.
  common::ScopedPrompter installed{script};
  HeadlessBackend* backend = nullptr;
  std::unique_ptr<Application> app;
  calendar::CalendarSet calendars;
  // Not owned; the calendar belongs to the set above. Tests use it to read and move the current
  // date, which the yearly dialog shares with them.
  calendar::CalendarDefinition* main = nullptr;
};

TEST_F(RecurrenceDialogsTest, DailyLayoutForANewAppointment) {
  // A rule as a new appointment has it, with count 0. That opens with the unlimited box ticked and
  // no number in the count field.
  RecurrenceRule r;
  std::vector<std::string> screen;
  snapshot(screen, 6, 19);
  keys({kbEsc});
  EXPECT_FALSE(run(F::daily, r));
  EXPECT_THAT(screen, ElementsAre("░░░░░░░░░░░░░░░░░░░░╔═[■]══════════ Täglich ═══════════════╗░░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░░░║                                      ║░░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░░░║  Alle          (•) Tage              ║░░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░░░║                ( ) Werktage          ║░░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░░░║                                      ║░░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░░░║  Wenn Feiertag:        Anzahl:       ║░░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░░░║  (•) Anzeigen                        ║░░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░░░║  ( ) Werktag davor     [X] Unbegrenzt║░░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░░░║  ( ) Werktag danach                  ║░░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░░░║                                      ║░░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░░░║     Ok    ▄    Clear  ▄   Zurück  ▄  ║░░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░░░║   ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀  ║░░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░░░╚══════════════════════════════════════╝░░░░░░░░░░░░░░░░░░░░"));
}

TEST_F(RecurrenceDialogsTest, MonthlyWeekdayLayoutWithItsRule) {
  // Every second month on the last Friday, 12 times, moved to the working day after. The 4 shows
  // as Freitag because weekdays count from Monday as 0, and the shift of 1 marks the third radio
  // button.
  RecurrenceRule r = ruleOf(6, 2, -1, 4, 12, 1);
  std::vector<std::string> screen;
  snapshot(screen, 7, 17);
  keys({kbEsc});
  EXPECT_FALSE(run(F::monthlyWeekday, r));
  EXPECT_THAT(screen, ElementsAre("░░░░░░░░░░╔═[■]═════════════ Monatlich - Wochentag ══════════════════╗░░░░░░░░░░",
                                  "░░░░░░░░░░║                                                          ║░░░░░░░░░░",
                                  "░░░░░░░░░░║  Alle  2    Monate    am   -1 .  Wochentag:  Freitag   ▲ ║░░░░░░░░░░",
                                  "░░░░░░░░░░║                                                          ║░░░░░░░░░░",
                                  "░░░░░░░░░░║  Wenn Feiertag:        Anzahl:                           ║░░░░░░░░░░",
                                  "░░░░░░░░░░║  ( ) Anzeigen          12                                ║░░░░░░░░░░",
                                  "░░░░░░░░░░║  ( ) Werktag davor     [ ] Unbegrenzt                    ║░░░░░░░░░░",
                                  "░░░░░░░░░░║  (•) Werktag danach      Ok    ▄    Clear  ▄   Zurück  ▄ ║░░░░░░░░░░",
                                  "░░░░░░░░░░║                        ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀ ║░░░░░░░░░░",
                                  "░░░░░░░░░░╚══════════════════════════════════════════════════════════╝░░░░░░░░░░"));
}

TEST_F(RecurrenceDialogsTest, HolidayLayoutWithItsRule) {
  RecurrenceRule r;
  r.calendarLetter = 'G';
  r.kind = 10;
  // The rule carries a copy of the calendar's holiday record with a few fields put to another use.
  // The firstYear field holds the distance in days, so the -3 set below appears in front of "Tage
  // nach".
  calendar::HolidayRuleRecord rec = main->holidayRules()[4].rule;  // Ostermontag
  rec.active = 0;
  rec.firstYear = -3;
  rec.lastYear = 0;
  r.setHolidayRule(rec);
  std::vector<std::string> screen;
  snapshot(screen, 6, 10);
  keys({kbEsc});
  EXPECT_FALSE(run(F::holiday, r));
  EXPECT_THAT(screen, ElementsAre("░░░░░░░░░░░░░░░╔═[■]═══════════════ Feiertag ═══════════════════╗░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░║                                                ║░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░║  -3   Tage nach                                ║░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░║  Feiertag:   Ostermontag                    ▲  ║░░░░░░░░░░░░░░░"));
}

// The typed text covers the fields that have no usable preset. The yearly case types nothing,
// since its dialog opens with one year and takes day and month from the calendar. Opening with
// count 0 and pressing Enter turns the count into -1, the stored form of unlimited.
TEST_F(RecurrenceDialogsTest, ANewAppointmentOpensUnlimitedAndConfirmsUnlimited) {
  struct Case {
    F family;
    const char* first;   // typed into the first field
    KeyCode second;      // hot key of a second field, 0 for none
    const char* secondText;
    // The kind that goes with the preset radio button: "Tage" gives 1 where "Werktage" would give
    // 2, and "Tag" gives 3 where "Werktag" would give 4.
    std::uint8_t kind;
  };
  const Case cases[] = {
      {F::daily, "3", 0, "", 1},
      {F::monthlyDate, "1", kbAltM, "15", 3},
      {F::monthlyWeekday, "1", kbAltM, "2", 6},
      {F::monthlyWeek, "1", kbAltW, "2", 5},
      {F::yearly, "", 0, "", 7},
      {F::weekly, "2", 0, "", 8},
      {F::dateWeekday, "13", 0, "", 9},
      {F::holiday, "1", 0, "", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.family));
    RecurrenceRule r;  // count 0
    type(c.first);
    if (c.second != 0) {
      backend->pushKey(c.second);
      type(c.secondText);
    }
    keys({kbEnter});
    EXPECT_TRUE(run(c.family, r));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.count, -1);
    EXPECT_EQ(r.holidayShift, 0);
    EXPECT_EQ(r.calendarLetter, 'G');
    script.clear();
  }
}

// Opens a rule in the dialog of its own family and presses Enter at once. What the dialog shows
// must be read back to the same values, negative weeks and days, both shifts and the largest count
// of 999 included.
TEST_F(RecurrenceDialogsTest, ARuleOfTheFamilyComesBackUnchanged) {
  calendar::HolidayRuleRecord whit = main->holidayRules()[8].rule;  // Pfingstmontag
  // The dialog stores the active flag and the last year as 0. The rule has to start that way, or
  // the comparison after the round trip would fail.
  whit.active = 0;
  whit.firstYear = 7;
  whit.lastYear = 0;
  RecurrenceRule holiday;
  holiday.calendarLetter = 'G';
  holiday.kind = 10;
  holiday.count = 4;
  holiday.holidayShift = -1;
  holiday.setHolidayRule(whit);
  struct Case {
    F family;
    RecurrenceRule rule;
  };
  // The daily and monthly-date families appear twice because each of them covers two kinds, told
  // apart by a radio button. The yearly rule makes a longer way round: its 24 December has to be
  // set in the calendar first, as the result is read from there.
  const Case cases[] = {
      {F::daily, ruleOf(1, 14, 0, 0, 3, -1)},
      {F::daily, ruleOf(2, 5)},
      {F::monthlyDate, ruleOf(3, 2, -1, 0, 999, 1)},
      {F::monthlyDate, ruleOf(4, 1, 25)},
      {F::monthlyWeekday, ruleOf(6, 3, 5, 6)},
      {F::monthlyWeek, ruleOf(5, 1, -4, 2)},
      {F::yearly, ruleOf(7, 24, 12, 2)},
      {F::weekly, ruleOf(8, 2, 3)},
      {F::dateWeekday, ruleOf(9, 13, 4)},
      {F::holiday, holiday},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.rule.kind));
    RecurrenceRule r = c.rule;
    keys({kbEnter});
    EXPECT_TRUE(run(c.family, r));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(r, c.rule);
    script.clear();
  }
}

// The daily dialog writes the kind, p1, the count and the shift. The 15 and 9 in p2 and p3 mean
// nothing to a daily rule, yet they come back as they were.
TEST_F(RecurrenceDialogsTest, OtherFamilyShowsEmptyFieldsAndKeepsTheOtherBytes) {
  // A monthly rule opened in the daily dialog: empty interval and "~T~age".
  RecurrenceRule r = ruleOf(3, 2, 15, 9, 7, 1);
  std::vector<std::string> screen;
  snapshot(screen, 8, 9);
  type("4");
  keys({kbEnter});
  EXPECT_TRUE(run(F::daily, r));
  EXPECT_THAT(screen, ElementsAre("░░░░░░░░░░░░░░░░░░░░║  Alle          (•) Tage              ║░░░░░░░░░░░░░░░░░░░░"));
  RecurrenceRule expected = ruleOf(1, 4, 15, 9, 7, 1);
  EXPECT_EQ(r, expected);
  EXPECT_EQ(r.startDay, 2449000);

  // The working-day radio of the monthly-date dialog.
  r = ruleOf(4, 1, 10);
  std::vector<std::string> monthly;
  snapshot(monthly, 8, 10);
  keys({kbEsc});
  EXPECT_FALSE(run(F::monthlyDate, r));
  EXPECT_THAT(monthly, ElementsAre("░░░░░░░░░░░░░░░░║  Alle  1    Monate         ( ) Tag           ║░░░░░░░░░░░░░░░░",
                                   "░░░░░░░░░░░░░░░░║  am    10  .               (•) Werktag       ║░░░░░░░░░░░░░░░░"));
}

// A refused entry must bring one message, leave the dialog open and leave the rule alone. The
// numbers lie just outside the limits, such as 37 and -37 for a day or 32 for a date, and 0 where
// the range starts at 1 or skips it.
TEST_F(RecurrenceDialogsTest, InvalidEntriesKeepTheDialogOpenAndChangeNothing) {
  struct Case {
    F family;
    // The queue is built as keys, typed, more, more2 and then Enter. The yearly case needs a key
    // up front because its dialog opens with the focus on the month view and not on the number of
    // years.
    std::vector<KeyCode> keys;  // before the typed text
    const char* typed;
    std::vector<KeyCode> more;  // after it
    const char* more2;
    const char* message;
  };
  // In the two count cases Alt-U first unticks the unlimited box and Alt-Z then goes to the count
  // field. The monthly cases fill both fields, so that just the one named in the message is wrong.
  // A sign without digits and a double sign are no distance either.
  const Case cases[] = {
      {F::daily, {}, "0", {}, "", "Abstand: ungültige Eingabe (1 - 999)"},
      {F::daily, {}, "", {kbDel}, "", "Abstand: ungültige Eingabe (1 - 999)"},
      {F::monthlyDate, {}, "0", {kbAltM}, "5", "Monate: Ungültige Eingabe (1 - 999)"},
      {F::monthlyDate, {}, "1", {kbAltM}, "0", "Tag: ungültige Eingabe\r(-36 - -1, 1 - 36)"},
      {F::monthlyDate, {}, "1", {kbAltM}, "37", "Tag: ungültige Eingabe\r(-36 - -1, 1 - 36)"},
      {F::monthlyDate, {}, "1", {kbAltM}, "-37", "Tag: ungültige Eingabe\r(-36 - -1, 1 - 36)"},
      {F::monthlyWeekday, {}, "1", {kbAltM}, "6", "Woche: Ungültige Eingabe\r(-5 - -1, 1 - 5)"},
      {F::monthlyWeekday, {}, "1", {kbAltM}, "0", "Woche: Ungültige Eingabe\r(-5 - -1, 1 - 5)"},
      {F::monthlyWeek, {}, "1", {kbAltW}, "5", "Woche: Ungültige Eingabe\r(-4 - -1, 1 - 4)"},
      {F::monthlyWeek, {}, "1", {kbAltW}, "-5", "Woche: Ungültige Eingabe\r(-4 - -1, 1 - 4)"},
      {F::yearly, {kbAltA}, "0", {}, "", "Anzahl Jahre: ungültige Eingabe (1 - 99)!"},
      {F::weekly, {}, "0", {}, "", "Abstand: ungültige Eingabe (1 - 999)"},
      {F::dateWeekday, {}, "32", {}, "", "Datum: ungültige Eingabe (1 - 31)"},
      {F::dateWeekday, {}, "0", {}, "", "Datum: ungültige Eingabe (1 - 31)"},
      {F::holiday, {}, "100", {}, "", "Abstand: ungültige Eingabe (-99 - +99)"},
      {F::holiday, {}, "-", {}, "", "Abstand: ungültige Eingabe (-99 - +99)"},
      {F::holiday, {}, "+", {}, "", "Abstand: ungültige Eingabe (-99 - +99)"},
      {F::holiday, {}, "+-5", {}, "", "Abstand: ungültige Eingabe (-99 - +99)"},
      {F::daily, {}, "1", {kbAltU, kbAltZ}, "x", "Anzahl Wiedervorlagen: ungültige Eingabe (0 - 999)"},
      {F::daily, {}, "1", {kbAltU, kbAltZ}, "-1", "Anzahl Wiedervorlagen: ungültige Eingabe (0 - 999)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    RecurrenceRule r;
    // Taken before the dialog opens. A dialog that wrote its first valid field before checking the
    // next one would show up in the comparison with this copy.
    const RecurrenceRule before = r;
    for (KeyCode k : c.keys) backend->pushKey(k);
    type(c.typed);
    for (KeyCode k : c.more) backend->pushKey(k);
    type(c.more2);
    keys({kbEnter});
    bool stillOpen = false;
    // Runs after Enter has been handled. With a dialog open the top view is that dialog, otherwise
    // it is the application itself. The flag starts as false, so the test also fails if the dialog
    // has closed and the action does not run.
    backend->pushAction([&] { stillOpen = View::topView() != app.get(); });
    keys({kbEsc});
    EXPECT_FALSE(run(c.family, r));
    EXPECT_TRUE(stillOpen);
    // The prompter receives its texts in code page 437 while the table is written in UTF-8, hence
    // the conversion. Matching one element also proves that the Enter brought no second message.
    EXPECT_THAT(messages(), ElementsAre(platform::utf8ToCp437(c.message)));
    EXPECT_EQ(r, before);
    script.clear();
  }
}

TEST_F(RecurrenceDialogsTest, AfterAnErrorTheTypedValuesStay) {
  RecurrenceRule r;
  type("0");
  // The first Enter fails on the 0 typed above. By then the working-day radio and the second
  // holiday choice have been set, and neither is touched again.
  keys({kbAltW, kbAltF, kbDown, kbEnter});  // "~W~erktage", "Werktag davor"
  // The interval is corrected; the other choices were kept.
  keys({kbAltA});
  type("2");
  keys({kbEnter});
  EXPECT_TRUE(run(F::daily, r));
  // One message for two Enters: the second one passed the checks.
  EXPECT_EQ(messages().size(), 1u);
  EXPECT_EQ(r.kind, 2);
  EXPECT_EQ(r.p1, 2);
  EXPECT_EQ(r.holidayShift, -1);
}

TEST_F(RecurrenceDialogsTest, CountZeroIsStoredAndOpensAsUnlimited) {
  RecurrenceRule r = ruleOf(1, 1);
  // Replaces the helper's count of 5, so that the box opens ticked and Alt-U unticks it. With 5
  // left in place the same key would tick it.
  r.count = -1;
  keys({kbAltU, kbAltZ});
  type("0");
  keys({kbEnter});
  EXPECT_TRUE(run(F::daily, r));
  EXPECT_EQ(r.count, 0);
  // The same rule is opened again with its stored 0. The box is ticked, so 0 and -1 look alike on
  // the screen although they are different values in the rule.
  std::vector<std::string> screen;
  snapshot(screen, 12, 14);
  keys({kbEsc});
  EXPECT_FALSE(run(F::daily, r));
  EXPECT_THAT(screen, ElementsAre("░░░░░░░░░░░░░░░░░░░░║  (•) Anzeigen                        ║░░░░░░░░░░░░░░░░░░░░",
                                  "░░░░░░░░░░░░░░░░░░░░║  ( ) Werktag davor     [X] Unbegrenzt║░░░░░░░░░░░░░░░░░░░░"));
}

// Clear counts as a confirmation: run() returns true and the caller stores an empty rule. The
// bytes are zero throughout, with the start day and the calendar letter gone as well. The second
// pass shows that a rule that was already empty gives the same result.
TEST_F(RecurrenceDialogsTest, ClearEmptiesTheRuleEvenWithoutOne) {
  for (RecurrenceRule r : {ruleOf(8, 2, 3), RecurrenceRule{}}) {
    keys({kbAltC});
    EXPECT_TRUE(run(F::weekly, r));
    EXPECT_EQ(r.bytes(), (std::array<std::uint8_t, RecurrenceRule::size>{}));
  }
  // "Zurück" and Esc change nothing.
  RecurrenceRule kept = ruleOf(8, 2, 3);
  // Seven tabs lead from the first field to the button, where Enter presses it. The number depends
  // on the order and count of the fields in the weekly dialog.
  keys({kbTab, kbTab, kbTab, kbTab, kbTab, kbTab, kbTab, kbEnter});
  RecurrenceRule r = kept;
  run(F::weekly, r);
  EXPECT_EQ(r, kept);
}

// The stored holiday is looked up in the loaded calendar, and there are two ways for it not to be
// found. The list then opens on its first entry and the distance on 0; the 5 held in both records
// is dropped with the holiday it belonged to.
TEST_F(RecurrenceDialogsTest, HolidayOfAnotherCalendarOrGoneOpensOnTheFirst) {
  calendar::HolidayRuleRecord gone;
  gone.kind = 'D';
  gone.value = 200;  // no holiday of the calendar falls on that day
  gone.firstYear = 5;
  RecurrenceRule other;
  other.kind = 10;
  other.calendarLetter = 'G';
  other.setHolidayRule(gone);
  RecurrenceRule english = other;
  english.calendarLetter = 'E';
  // Easter Sunday does exist in the German calendar with these very values. The letter 'E' on the
  // rule alone keeps it from being picked.
  calendar::HolidayRuleRecord easter = main->holidayRules()[3].rule;
  easter.firstYear = 5;
  english.setHolidayRule(easter);
  for (RecurrenceRule r : {other, english}) {
    std::vector<std::string> screen;
    snapshot(screen, 8, 10);
    keys({kbEsc});
    EXPECT_FALSE(run(F::holiday, r));
    EXPECT_THAT(screen, ElementsAre("░░░░░░░░░░░░░░░║  0    Tage nach                                ║░░░░░░░░░░░░░░░",
                                    "░░░░░░░░░░░░░░░║  Feiertag:   Neujahr                        ▲  ║░░░░░░░░░░░░░░░"));
  }
}

TEST_F(RecurrenceDialogsTest, HolidayRuleBytes) {
  // Third entry of the list (Karfreitag, Easter - 2), 10 days after it.
  RecurrenceRule r;
  type("10");
  // Alt-E goes to the list and two steps down reach its third entry. Holidays that are not free
  // count as entries too: without Heilige Drei Könige in second place the third would be
  // Ostersonntag, and the value checked below would be 0 and not -2.
  keys({kbAltE, kbDown, kbDown, kbEnter});
  EXPECT_TRUE(run(F::holiday, r));
  const auto b = r.bytes();
  EXPECT_EQ(r.kind, 10);
  // The holiday record starts at byte 6 of the rule. Its two-byte numbers have the low byte first,
  // so the distance 10 is stored as 10, 0.
  EXPECT_EQ(b[6], 0);                    // active flag cleared
  EXPECT_EQ(b[7] | (b[8] << 8), 10);     // distance
  EXPECT_EQ(b[9] | (b[10] << 8), 0);     // last year cleared
  EXPECT_EQ(b[11], 'O');                 // the holiday: kind, value, reserved, weekday
  // The cast restores the sign. The bytes for -2 are 254 and 255, which join to 65534 as an int.
  EXPECT_EQ(static_cast<std::int16_t>(b[12] | (b[13] << 8)), -2);
  EXPECT_EQ(r.holidayDistance(), 10);
}

// The holiday dialog names its limits "-99 - +99": a distance typed with its sign, as
// the message shows it, is taken like one without.
TEST_F(RecurrenceDialogsTest, DistanceTypedWithItsSign) {
  // Both limits, a small number with a plus and one without a sign; the stored number is the same
  // with or without the plus.
  const std::pair<const char*, int> cases[] = {{"+99", 99}, {"+5", 5}, {"-99", -99}, {"7", 7}};
  for (auto [typed, distance] : cases) {
    SCOPED_TRACE(typed);
    RecurrenceRule r;
    type(typed);
    keys({kbEnter});
    EXPECT_TRUE(run(F::holiday, r));
    EXPECT_THAT(messages(), ::testing::IsEmpty());
    EXPECT_EQ(r.kind, 10);
    EXPECT_EQ(r.holidayDistance(), distance);
    script.clear();
  }
}

TEST_F(RecurrenceDialogsTest, YearlyTakesDayAndMonthFromTheCalendar) {
  // Preset: 29 February of 1993 or 1994 does not exist, so the calendar goes to
  // 29 February 1992.
  RecurrenceRule leap = ruleOf(7, 29, 2, 4);
  keys({kbRight, kbEnter});  // one day on: 1 March 1992
  EXPECT_TRUE(run(F::yearly, leap));
  EXPECT_EQ(leap.p1, 1);
  EXPECT_EQ(leap.p2, 3);
  EXPECT_EQ(leap.p3, 4);
  // The dialog moves the loaded calendar itself and not a copy, so the year it chose can be read
  // here after it has closed.
  int d = 0, m = 0, y = 0;
  main->getCurrentDate(d, m, y);
  EXPECT_EQ(y, 1992);

  // A rule of another kind starts with one year; the calendar stays where it is,
  // and it keeps the date it was moved to also after "Zurück".
  main->setCurrentDate(5, 3, 1993);
  RecurrenceRule r = ruleOf(1, 1);
  std::vector<std::string> screen;
  snapshot(screen, 6, 7);
  // The picture is taken before these keys and shows 5 March. Down moves the calendar a week on to
  // the 12th, and Esc does not take that back.
  keys({kbDown, kbEsc});
  EXPECT_FALSE(run(F::yearly, r));
  EXPECT_THAT(screen, ElementsAre("░░░░░░░░░░░░░░░║   5. 3. 1993    Alle  1  Jahre                 ║░░░░░░░░░░░░░░░"));
  main->getCurrentDate(d, m, y);
  EXPECT_EQ(d, 12);
}

// A birthday on 29 February opened in a year whose neighbours are common years too:
// the calendar goes to the nearest leap year, so that "O~k~" for a changed count
// keeps the day instead of storing the calendar's date of today.
TEST_F(RecurrenceDialogsTest, YearlyOn29FebruaryFromAYearBetweenCommonYears) {
  // The pairs show how far the search reaches. From 2026 the leap years 2024 and 2028 are equally
  // far and the later one is expected; from 1899 it is 1904, past the common year 1900, and not
  // 1896. A year with a leap year directly before it, such as 1993 in the test above, goes back to
  // that one.
  const int years[][2] = {{2026, 2028}, {2022, 2024}, {1899, 1904}};  // 1900 is a common year
  for (const auto& [from, leapYear] : years) {
    SCOPED_TRACE(from);
    // A date far from 29 February: if the preset did not move the calendar, 26 and 12 would end up
    // in the rule.
    main->setCurrentDate(26, 12, from);
    RecurrenceRule birthday = ruleOf(7, 29, 2, 1, 5);
    // The rule has a count of 5, so the box is unticked and the count field can be reached without
    // Alt-U.
    keys({kbAltZ});
    type("7");
    keys({kbEnter});
    EXPECT_TRUE(run(F::yearly, birthday));
    EXPECT_EQ(birthday.p1, 29);
    EXPECT_EQ(birthday.p2, 2);
    EXPECT_EQ(birthday.count, 7);
    int d = 0, m = 0, y = 0;
    main->getCurrentDate(d, m, y);
    EXPECT_EQ(y, leapYear);
  }
}

// A month view as the calendar views provide it: 22 by 8 cells; a key moves its
// calendar a week on.
class WeekStepper : public View {
 public:
  WeekStepper(Point origin, calendar::CalendarDefinition& cal, int height = 8)
      : View(Rect(origin.x, origin.y, origin.x + 22, origin.y + height)), cal_(cal) {
    // Lets the view take the focus, which it needs to receive the Down key.
    options |= ofSelectable;
  }
  void handleEvent(Event& event) override {
    // The base class handles the event first. After the week step the event is cleared, so that no
    // other view acts on the same key.
    View::handleEvent(event);
    if (event.what == evKeyDown && event.key.keyCode == kbDown) {
      cal_.setCurrentDayNumber(cal_.currentDate() + 7);
      clearEvent(event);
    }
  }

 private:
  calendar::CalendarDefinition& cal_;
};

TEST_F(RecurrenceDialogsTest, YearlyDialogFollowsTheSizeOfTheMonthView) {
  std::vector<Rect> infoLines;
  recurrenceDialogHooks().makeMonthView = [](Point origin, calendar::CalendarDefinition& cal) {
    return std::unique_ptr<View>(std::make_unique<WeekStepper>(origin, cal));
  };
  bool followsTheView = false;
  // Called with the finished month view, so the view has to be made first. The cast checks that
  // the pointer is the very view the other hook supplied.
  recurrenceDialogHooks().makeMonthInfoLine = [&](const Rect& r, calendar::CalendarDefinition&, View* monthView) {
    infoLines.push_back(r);
    followsTheView = dynamic_cast<WeekStepper*>(monthView) != nullptr;
    return std::unique_ptr<View>(std::make_unique<StaticText>(r, "Info"));
  };
  RecurrenceRule r;
  std::vector<std::string> screen;
  snapshot(screen, 3, 4);
  // No key is needed to reach the month view, since the dialog opens with the focus there. Down is
  // handled by WeekStepper and Alt-A then goes to the number of years.
  keys({kbDown, kbAltA});
  type("3");
  keys({kbEnter});
  EXPECT_TRUE(run(F::yearly, r));
  // 22 + 37 columns, centred.
  EXPECT_THAT(screen, ElementsAre("░░░░░░░░░░╔═[■]═══════════════════ Jährlich ════════════════════════╗░░░░░░░░░░░"));
  // The line sits right below the view and is as wide: the view starts at column 2, row 3, and its
  // 8 rows end before row 11. The single entry also shows that the line was made once.
  EXPECT_THAT(infoLines, ElementsAre(Rect(2, 11, 24, 12)));
  EXPECT_TRUE(followsTheView) << "the line follows the month view";
  EXPECT_EQ(r.kind, 7);
  EXPECT_EQ(r.p1, 12);  // a week after 5 March
  EXPECT_EQ(r.p2, 3);
  EXPECT_EQ(r.p3, 3);
}

// The dialog keeps its 19 lines while the view and its line fit (the line of a
// 15-line sheet on the bottom frame line) and grows with a taller view.
TEST_F(RecurrenceDialogsTest, YearlyDialogGrowsWithATallerMonthView) {
  struct Case {
    int viewHeight;
    int dialogHeight;
  };
  // The expected height is the larger of 19 and the view's height plus 4. A view of 15 rows gives
  // exactly 19, so the step from 15 to 16 is where the dialog starts to grow.
  for (Case c : {Case{8, 19}, Case{15, 19}, Case{16, 20}, Case{17, 21}}) {
    SCOPED_TRACE(c.viewHeight);
    recurrenceDialogHooks().makeMonthView = [&](Point origin, calendar::CalendarDefinition& cal) {
      return std::unique_ptr<View>(std::make_unique<WeekStepper>(origin, cal, c.viewHeight));
    };
    Rect info;
    recurrenceDialogHooks().makeMonthInfoLine = [&](const Rect& r, calendar::CalendarDefinition&, View*) {
      info = r;
      return std::unique_ptr<View>(std::make_unique<StaticText>(r, "Info"));
    };
    Point size;
    // The size has to be read while the dialog is open; after run() it no longer exists.
    backend->pushAction([&] { size = View::topView()->size(); });
    keys({kbEsc});
    RecurrenceRule r;
    EXPECT_FALSE(run(F::yearly, r));
    EXPECT_EQ(size, (Point{59, c.dialogHeight}));
    EXPECT_EQ(info, Rect(2, 3 + c.viewHeight, 24, 4 + c.viewHeight));
    // The lower edge of a Rect is exclusive, so equality is allowed. With 15 rows the line fills
    // row 18, the last of 19.
    EXPECT_LE(info.b.y, size.y) << "the line stays inside the dialog";
  }
}

TEST_F(RecurrenceDialogsTest, WithoutAMainCalendar) {
  // The set owned the calendar, so main must not be used from here on.
  calendars.removeCalendar(main);
  // Daily and monthly-date rules can still be made; they are made for "G".
  RecurrenceRule r;
  type("1");
  keys({kbEnter});
  EXPECT_TRUE(run(F::daily, r));
  EXPECT_EQ(r.calendarLetter, 'G');
  // These six dialogs need the calendar, for instance for its holidays or its current date. They
  // report that and return without opening, which is why no closing key is queued.
  for (F f : {F::monthlyWeekday, F::monthlyWeek, F::yearly, F::weekly, F::dateWeekday, F::holiday}) {
    SCOPED_TRACE(static_cast<int>(f));
    script.clear();
    RecurrenceRule none;
    EXPECT_FALSE(run(f, none));
    // The escape ends before the K, because K is not a hexadecimal digit.
    EXPECT_THAT(messages(), ElementsAre("\x03Kein Kalender geladen!"));
  }
}

TEST_F(RecurrenceDialogsTest, StoredBytesAndCommands) {
  // A holiday rule keeps every one of its bytes when it comes back unchanged.
  RecurrenceRule r;
  type("-7");
  keys({kbAltE, kbDown, kbDown, kbDown, kbEnter});
  // The rest of the test works on the bytes of this rule, so it stops here if the dialog was not
  // confirmed.
  ASSERT_TRUE(run(F::holiday, r));
  std::array<std::uint8_t, RecurrenceRule::size> bytes = r.bytes();
  const auto before = bytes;
  keys({kbEnter});
  // This overload works on the stored bytes instead of a rule. Confirming writes them back, and
  // nothing may get lost on the way through the rule and the dialog.
  EXPECT_TRUE(runRecurrenceDialog(F::holiday, bytes, calendars));
  EXPECT_EQ(bytes, before);
  keys({kbEsc});
  // Changed so that the array differs from what the last confirmation wrote; after Esc the 9 must
  // still be there.
  bytes[1] = 9;
  EXPECT_FALSE(runRecurrenceDialog(F::holiday, bytes, calendars));
  EXPECT_EQ(bytes[1], 9);

  // The command numbers do not follow the order of the families without a break: 156 belongs to
  // none, and the monthly weekday comes as 158. An unknown number gives an empty optional and not
  // a default family.
  EXPECT_EQ(recurrenceFamilyOf(149), F::daily);
  EXPECT_EQ(recurrenceFamilyOf(150), F::monthlyDate);
  EXPECT_EQ(recurrenceFamilyOf(151), F::monthlyWeek);
  EXPECT_EQ(recurrenceFamilyOf(152), F::yearly);
  EXPECT_EQ(recurrenceFamilyOf(153), F::weekly);
  EXPECT_EQ(recurrenceFamilyOf(154), F::dateWeekday);
  EXPECT_EQ(recurrenceFamilyOf(155), F::holiday);
  EXPECT_EQ(recurrenceFamilyOf(158), F::monthlyWeekday);
  EXPECT_FALSE(recurrenceFamilyOf(156).has_value());
}

}  // namespace
}  // namespace recurrence
