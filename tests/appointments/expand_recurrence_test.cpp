/*
 * Checks how a recurring appointment is turned into single copies up to a given last day, and how
 * its rule travels along that chain. Entries are written to a file, expandRecurrence or one of the
 * planning functions runs over them, and the file is read back as text. Throughout, the last copy
 * made carries the remaining count and the entries before it are set to 0, so a later run can go
 * on from there. Collisions, Esc and the question for the last day are supplied by the prompter
 * script and by global hooks, which must be set before the run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appointments/expand_recurrence.h"
#include "appointments/insert_appointment.h"
#include "appointments_fixture.h"
#include "platform/cp437.h"
#include "recurrence/recurrence_rule.h"
#include "textui/application.h"
#include "textui/backend/headless_backend.h"

namespace appointments {
namespace {

using recurrence::RecurrenceRule;
using testing_support::day;
using testing_support::keyText;
using Strings = std::vector<std::string>;

// In these tests kind 1 repeats every p1 days and kind 8 with p1 = 1 every week on weekday p2. A
// count of -1 is unlimited and 0 means used up. The letter names the calendar the rule is reckoned
// in: 'G' finds the one added by SetUp, 'X' finds none.
RecurrenceRule rule(std::uint8_t kind, int p1, int p2, int count, char letter = 'G') {
  RecurrenceRule r;
  r.calendarLetter = letter;
  r.kind = kind;
  r.p1 = static_cast<std::int16_t>(p1);
  r.p2 = static_cast<std::int16_t>(p2);
  r.count = static_cast<std::int16_t>(count);
  return r;
}

// Each test opens its file itself, because some need a time grid and others must run without one.
class ExpandTest : public testing_support::AppointmentsTest {
 protected:
  void SetUp() override {
    AppointmentsTest::SetUp();
    calendars.addCalendar(testing_calendars::makeGermanCalendar());
  }

  // Stores a recurring appointment directly and gives it back as stored.
  Appointment recurring(calendar::DayNumber d, int h, int m, const std::string& text, const RecurrenceRule& r,
                        bool mayMove = true) {
    Appointment a = make(d, h, m, text, 0, mayMove);
    a.record.recurrence = r.bytes();
    a.editState = esKeyChanged;
    EXPECT_TRUE(storeAppointment(a, *file));
    return a;
  }

  // Every appointment with its count: "key text count" (count "-" when not recurring).
  Strings withCounts() {
    Strings out;
    AppointmentList list;
    list.file = file.get();
    // Loads the whole range of days afresh from the file, so the counts compared are the stored
    // ones and not those of an object the test still holds.
    EXPECT_TRUE(loadPeriod(list, 1, openEndDay - 1, list.textPattern, true));
    for (std::size_t i = 0; i < list.size(); ++i) {
      // A decoded kind of 0 marks an entry without a rule. This keeps "-" for a single appointment
      // apart from "0" for a rule that is used up.
      RecurrenceRule r = RecurrenceRule::decode(list.at(i).record.recurrence);
      out.push_back(keyText(list.at(i).record.key) + " " + list.at(i).record.text + " " +
                    (r.kind == 0 ? std::string("-") : std::to_string(r.count)));
    }
    return out;
  }
};

TEST_F(ExpandTest, WeeklyOverAYearThroughACollisionEveryWeek) {
  openFile(grid(8, 0, 18, 0, 30));
  const calendar::DayNumber first = day(4, 1, 1993);  // a Monday
  Strings expected{"04.01.1993 09:00 Jour fixe"};
  // Starts a week after the original, which therefore keeps 09:00 undisturbed. From 11 January to
  // 27 December there are 51 Mondays, and on each the copy finds 09:00 taken and moves to 09:30.
  for (calendar::DayNumber d = first + 7; d <= day(27, 12, 1993); d += 7) {
    put(d, 9, 0, "Besprechung", 5, true);  // of higher priority: the copy moves on
    expected.push_back(keyText({6, d, 9, 0}) + " Besprechung");
    expected.push_back(keyText({6, d, 9, 30}) + " Jour fixe");
  }
  Appointment a = recurring(first, 9, 0, "Jour fixe", rule(8, 1, calendar::monday, -1));

  EXPECT_EQ(expandRecurrence(a, day(31, 12, 1993), false), insertPlaced);
  EXPECT_TRUE(script.questions().empty());
  EXPECT_EQ(contents(), expected);  // through the index
  EXPECT_EQ(loaded(), expected);    // through a fresh load
  Strings counts = withCounts();
  EXPECT_EQ(counts.front(), "04.01.1993 09:00 Jour fixe 0");
  EXPECT_EQ(counts.back(), "27.12.1993 09:30 Jour fixe -1");  // the last copy carries the rule on
  // Index 0 is the original and index 1 the meeting of 11 January, so index 2 is the first copy.
  // It has handed the rule on and shows 0.
  EXPECT_EQ(counts[2], "11.01.1993 09:30 Jour fixe 0");
}

// The expected result follows the last copy tried: the two cases that end on the skipped 11 March
// expect 254, the others 0, even when a copy was skipped on the way.
struct CountCase {
  const char* what;
  int count;
  calendar::DayNumber until;
  int escAtPoll;  // 0: never
  int result;
  Strings contents;
};

class Counting : public ExpandTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(Counting, CopiesUseUpTheCountExceptSkippedOnes) {
  const CountCase& c = GetParam();
  openFile(grid(8, 0, 18, 0, 30));
  // Neither this entry nor the course may be moved, so the copy for 11 March cannot be placed and
  // the question about it comes up.
  put(day(11, 3, 1993), 10, 0, "belegt", 0, false);
  Appointment a = recurring(day(9, 3, 1993), 10, 0, "Kurs", rule(1, 1, 0, c.count), false);
  int polls = 0;
  // Polls are counted from 1, so an escAtPoll of 0 never matches. The second poll belongs to the
  // copy for 11 March and the third to that for 12 March.
  appointmentHooks().escapePressed = [&] { return ++polls == c.escAtPoll; };
  // More answers than needed are laid in, so the number of questions does not matter to the cases.
  for (int i = 0; i < 5; ++i) script.answer(4);  // "Ü~b~ergehen" in "Kein Termin darf verschoben werden!"
  EXPECT_EQ(expandRecurrence(a, c.until, false), c.result) << c.what;
  EXPECT_EQ(withCounts(), c.contents) << c.what;
}

// With a count of 3 the copies fall on 10, 12 and 13 March, since the skipped 11 March uses up
// nothing. If the period ends on the 12th, two are made and the last keeps 3 - 2 = 1. If it ends
// on the 11th, only the 10th is made and keeps 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, Counting,
    ::testing::Values(
        CountCase{"three copies, the skipped one not counted", 3, day(31, 3, 1993), 0, 0,
                  {"09.03.1993 10:00 Kurs 0", "10.03.1993 10:00 Kurs 0", "11.03.1993 10:00 belegt -",
                   "12.03.1993 10:00 Kurs 0", "13.03.1993 10:00 Kurs 0"}},
        CountCase{"the period ends first: the last copy keeps the rest", 3, day(12, 3, 1993), 0, 0,
                  {"09.03.1993 10:00 Kurs 0", "10.03.1993 10:00 Kurs 0", "11.03.1993 10:00 belegt -",
                   "12.03.1993 10:00 Kurs 1"}},
        CountCase{"skipped on the last day: the rest goes to the last copy made", 3, day(11, 3, 1993), 0,
                  254, {"09.03.1993 10:00 Kurs 0", "10.03.1993 10:00 Kurs 2", "11.03.1993 10:00 belegt -"}},
        CountCase{"unlimited, Esc at the skipped second copy", -1, day(31, 3, 1993), 2, 254,
                  {"09.03.1993 10:00 Kurs 0", "10.03.1993 10:00 Kurs -1", "11.03.1993 10:00 belegt -"}},
        CountCase{"unlimited, Esc at the third copy", -1, day(31, 3, 1993), 3, 0,
                  {"09.03.1993 10:00 Kurs 0", "10.03.1993 10:00 Kurs 0", "11.03.1993 10:00 belegt -",
                   "12.03.1993 10:00 Kurs -1"}}));

// Without a hook the program's own input is polled: an Esc typed during the run stops
// it after the copy being made (that copy carries the rule on); a key typed before the
// Esc stays for the program.
TEST_F(ExpandTest, EscTypedInTheProgramStopsThePlanningAndOtherKeysStay) {
  openFile();
  auto backend = std::make_unique<textui::HeadlessBackend>(80, 25);
  // Kept before the move, because the application owns the backend from then on and the test still
  // has to push keys into it.
  textui::HeadlessBackend* input = backend.get();
  textui::Application app(std::move(backend));
  app.initialize();
  input->pushKey(textui::kbF2);
  input->pushKey(textui::kbEsc);
  input->pushKey(textui::kbEnter);
  Appointment a = recurring(day(9, 3, 1993), 10, 0, "Kurs", rule(1, 1, 0, -1));

  EXPECT_EQ(expandRecurrence(a, day(31, 3, 1993), false), insertPlaced);
  EXPECT_EQ(withCounts(),
            (Strings{"09.03.1993 10:00 Kurs 0", "10.03.1993 10:00 Kurs 0", "11.03.1993 10:00 Kurs -1"}));
  textui::Event event;
  // The events must come out in the order typed, F2 and then Enter. This shows that the key met
  // before the Esc was given back and not lost or put behind the later one.
  app.getEvent(event);
  EXPECT_EQ(event.what, textui::evKeyDown);
  EXPECT_EQ(event.key.keyCode, textui::kbF2);
  app.getEvent(event);
  EXPECT_EQ(event.key.keyCode, textui::kbEnter);  // the Esc was taken by the planning
}

TEST_F(ExpandTest, CancelInTheGridStopsThePlanning) {
  openFile(grid(8, 0, 18, 0, 30));
  put(day(11, 3, 1993), 10, 0, "belegt", 0, false);
  Appointment a = recurring(day(9, 3, 1993), 10, 0, "Kurs", rule(1, 1, 0, -1), false);
  // Cancelling differs from skipping: the run ends at once with insertCancelled, though the copy
  // of 10 March stays and takes over the unlimited count.
  script.answer(3);  // "Abb~r~echen"
  EXPECT_EQ(expandRecurrence(a, day(31, 3, 1993), false), insertCancelled);
  // The planning stops; the rule goes on from the last copy made.
  EXPECT_EQ(withCounts(), (Strings{"09.03.1993 10:00 Kurs 0", "10.03.1993 10:00 Kurs -1", "11.03.1993 10:00 belegt -"}));
}

TEST_F(ExpandTest, NothingDueInThePeriodChangesNothing) {
  openFile();
  // The rule has no due day up to 12 March. With no copy made, the original is still the last of
  // its chain and must keep its -1.
  Appointment a = recurring(day(9, 3, 1993), 10, 0, "Kurs", rule(8, 2, 1, -1));
  EXPECT_EQ(expandRecurrence(a, day(12, 3, 1993), false), insertPlaced);
  EXPECT_EQ(withCounts(), Strings{"09.03.1993 10:00 Kurs -1"});
}

TEST_F(ExpandTest, RuleWithoutCalendarSaysSoAndKeepsTheAppointment) {
  openFile();
  Appointment a = recurring(day(9, 3, 1993), 10, 0, "Kurs", rule(1, 1, 0, -1, 'X'));
  EXPECT_EQ(expandRecurrence(a, day(31, 3, 1993), false), insertFailed);
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].text, std::string("\x03Gewählter Kalender ungültig!"_cp));
  // The rule must stay as it was: setting the count to 0 without having made a copy would end the
  // recurrence for good.
  EXPECT_EQ(withCounts(), Strings{"09.03.1993 10:00 Kurs -1"});
}

TEST_F(ExpandTest, TransferMovesPastRecurrencesUpToToday) {
  openFile();
  const calendar::DayNumber today = day(15, 3, 1993);
  recurring(day(1, 3, 1993), 9, 0, "Montags", rule(8, 1, calendar::monday, -1));
  put(day(2, 3, 1993), 9, 0, "einmalig");
  recurring(day(3, 3, 1993), 9, 0, "verbraucht", rule(1, 1, 0, 0));
  recurring(day(4, 3, 1993), 9, 0, "zweimal", rule(1, 5, 0, 2));
  recurring(day(16, 3, 1993), 9, 0, "morgen", rule(1, 1, 0, -1));
  // Today itself is included: "Montags" goes from the 1st over the 8th to the 15th and carries on
  // there. "zweimal" steps five days to the 9th and 14th, which uses up its count of 2. The entry
  // of the 16th is left alone.
  transferPastRecurrences(*file, today);
  EXPECT_EQ(withCounts(), (Strings{"01.03.1993 09:00 Montags 0", "02.03.1993 09:00 einmalig -",
                                   "03.03.1993 09:00 verbraucht 0", "04.03.1993 09:00 zweimal 0",
                                   "08.03.1993 09:00 Montags 0", "09.03.1993 09:00 zweimal 0",
                                   "14.03.1993 09:00 zweimal 0", "15.03.1993 09:00 Montags -1",
                                   "16.03.1993 09:00 morgen -1"}));
  Appointment future;
  // It was the fifth entry stored, hence record 5. The text is checked next so that a different
  // numbering stops the test instead of testing the wrong entry.
  ASSERT_TRUE(readStoredAppointment(*file, 5, future));
  ASSERT_EQ(future.record.text, "morgen");
  EXPECT_EQ(expandRecurrence(future, today, true), insertPlaced);  // not in the past: nothing to move
  EXPECT_EQ(withCounts().size(), 9u);
}

TEST_F(ExpandTest, PlanningChecksTheRuleAndAsksForTheLastDay) {
  openFile();
  Appointment plain = make(day(9, 3, 1993), 10, 0, "ohne");
  EXPECT_EQ(planAppointment(plain), -1);
  Appointment usedUp = recurring(day(9, 3, 1993), 10, 0, "Kurs", rule(1, 1, 0, 0));
  EXPECT_EQ(planAppointment(usedUp), -1);
  ASSERT_EQ(script.questions().size(), 2u);
  EXPECT_EQ(script.questions()[0].text, std::string("\x03Keine Wiedervorlage gewünscht!"_cp));
  EXPECT_EQ(script.questions()[1].text, "\x03" "Anzahl Wiedervorlagen = 0!");

  Appointment a = recurring(day(10, 3, 1993), 10, 0, "Kurs", rule(1, 1, 0, -1));
  // No hook for the last day is set yet, which counts as a cancelled question. The entry is
  // unchanged and can be planned again below.
  EXPECT_EQ(planAppointment(a), -1);  // no date dialog: cancelled
  appointmentHooks().askPlanUntil = [] { return std::optional<calendar::DayNumber>(day(12, 3, 1993)); };
  storage::storageHooks().hintText = [](int context) { return "hint " + std::to_string(context); };
  EXPECT_EQ(planAppointment(a), insertPlaced);
  // The storage hooks are global, so the defaults are put back as soon as the planning is done.
  storage::storageHooks() = storage::StorageHooks{};
  EXPECT_EQ(script.waitNotices().front(), "hint 1706");
  EXPECT_EQ(withCounts(), (Strings{"09.03.1993 10:00 Kurs 0", "10.03.1993 10:00 Kurs 0", "11.03.1993 10:00 Kurs 0",
                                   "12.03.1993 10:00 Kurs -1"}));
}

TEST_F(ExpandTest, PlanningSeveralAsksOnceAndSkipsWhatDoesNotRecur) {
  openFile();
  std::vector<Appointment> chosen;
  chosen.push_back(recurring(day(9, 3, 1993), 10, 0, "Kurs", rule(1, 1, 0, -1)));
  // Only made, never stored, so it cannot appear in the contents below. It is in the selection to
  // show that an entry without a rule is passed over.
  chosen.push_back(make(day(9, 3, 1993), 12, 0, "einmalig"));
  chosen.push_back(recurring(day(9, 3, 1993), 14, 0, "verbraucht", rule(1, 1, 0, 0)));
  chosen.push_back(recurring(day(10, 3, 1993), 8, 0, "Sport", rule(1, 2, 0, -1)));
  int asked = 0;
  appointmentHooks().askPlanUntil = [&] {
    ++asked;
    return std::optional<calendar::DayNumber>(day(12, 3, 1993));
  };
  EXPECT_EQ(planAppointments(chosen), insertPlaced);
  EXPECT_EQ(asked, 1);
  // For a selection, entries without a rule or with a used-up count are passed over silently,
  // whereas planning a single one shows a message.
  EXPECT_TRUE(script.questions().empty());
  EXPECT_EQ(withCounts(), (Strings{"09.03.1993 10:00 Kurs 0", "09.03.1993 14:00 verbraucht 0",
                                   "10.03.1993 08:00 Sport 0", "10.03.1993 10:00 Kurs 0", "11.03.1993 10:00 Kurs 0",
                                   "12.03.1993 08:00 Sport -1", "12.03.1993 10:00 Kurs -1"}));
}

}  // namespace
}  // namespace appointments
