/*
 * Runs insertAppointment and checkTimeGrid against a file with scripted answers, then compares the
 * result code, the questions asked and the file's contents. Answers are queued before the call,
 * and each question is recorded with its text, entries and layout. The cases go from times off the
 * grid through collisions, full days and confirmations to the check of a whole file, and end with
 * files that have no grid, where durations can overlap. Most of them are tables of parameters run
 * through one test body.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "appointments/grid_dialogs.h"
#include "appointments/insert_appointment.h"
#include "appointments_fixture.h"
#include "platform/cp437.h"

namespace appointments {
namespace {

using testing_support::day;
using Strings = std::vector<std::string>;

const calendar::DayNumber tuesday = day(9, 3, 1993);
const calendar::DayNumber friday = day(12, 3, 1993);

class InsertTest : public testing_support::AppointmentsTest {
 protected:
  // Inserts at the appointment's own key. The appointment is taken by value, so tests that need
  // its record number or changed duration afterwards call insertAppointment themselves.
  int insert(Appointment a, bool single = true) { return insertAppointment(a, a.record.key, single); }
  // With `single` false the questions get one more entry at the end, to skip this appointment and
  // go on.
  int insertAt(calendar::DayNumber d, int h, int m, std::string text, int priority = 0, bool mayMove = true,
               bool single = true) {
    return insert(make(d, h, m, std::move(text), priority, mayMove), single);
  }
  // Takes every grid point with both ends included: 08:00 to 09:00 in steps of 30 stores three
  // appointments. Day change cases count on that number.
  void fillDay(calendar::DayNumber d, int fromH, int fromM, int toH, int toM, int step) {
    GridTime t{static_cast<std::uint8_t>(fromH), static_cast<std::uint8_t>(fromM)};
    GridTime end{static_cast<std::uint8_t>(toH), static_cast<std::uint8_t>(toM)};
    for (int i = 0; !(t > end); ++i, addMinutes(t, step))
      put(d, t.hour, t.minute, "voll " + timeText(t));
  }
};

// ---- off the grid

struct OffGridCase {
  int hour, minute;
  bool single;
  int answer;  // index of the entry chosen; -1 Esc
  std::string text;
  Strings entries;
  // 0 when placed, 253 when cancelled, 254 when skipped.
  int result;
  Strings contents;
};

class OffGrid : public InsertTest, public ::testing::WithParamInterface<OffGridCase> {};

// Exactly one question is expected, so the grid point chosen is not questioned again.
TEST_P(OffGrid, OffersTheNeighbouringGridPoints) {
  const OffGridCase& c = GetParam();
  openFile(grid(8, 0, 18, 0, 30));
  script.answer(c.answer);
  EXPECT_EQ(insertAt(tuesday, c.hour, c.minute, "Arzt", 0, true, c.single), c.result);
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].title, "Achtung");
  EXPECT_EQ(script.questions()[0].text, c.text);
  EXPECT_EQ(script.questions()[0].entries, c.entries);
  EXPECT_EQ(contents(), c.contents);
}

// Texts with umlauts go through _cp to match the code page text byte for byte; `between` is plain
// ASCII and needs no conversion. The tildes enclose the hot key.
const std::string early = std::string("Termin Arzt:\rZeit nicht im Raster (zu früh)!"_cp);
const std::string late = std::string("Termin Arzt:\rZeit nicht im Raster (zu spät)!"_cp);
const std::string between = "Termin Arzt:\rZeit nicht im Raster!";
const std::string back8 = std::string("~Z~urückverlegen (08:00)"_cp);
const std::string back9 = std::string("~Z~urückverlegen (09:00)"_cp);
const std::string skip = std::string("Ü~b~ergehen"_cp);

// The index of an entry depends on the case. Outside the grid only one neighbour is offered, so 1
// is the move and 2 would cancel; between two points 1 is the earlier, 2 the later, 3 cancels and
// 4 skips. Esc gives the same result as cancelling.
INSTANTIATE_TEST_SUITE_P(
    Cases, OffGrid,
    ::testing::Values(
        OffGridCase{7, 45, true, 1, early, {"~S~o eintragen", back8, "~A~bbrechen"}, 0, {"09.03.1993 08:00 Arzt"}},
        OffGridCase{18, 10, true, 1, late, {"~S~o eintragen", "~V~orverlegen (18:00)", "~A~bbrechen"}, 0,
                    {"09.03.1993 18:00 Arzt"}},
        OffGridCase{8, 40, true, 1, between,
                    {"~S~o eintragen", "~V~orverlegen (08:30)", back9, "~A~bbrechen"}, 0, {"09.03.1993 08:30 Arzt"}},
        OffGridCase{8, 40, true, 2, between,
                    {"~S~o eintragen", "~V~orverlegen (08:30)", back9, "~A~bbrechen"}, 0, {"09.03.1993 09:00 Arzt"}},
        OffGridCase{8, 40, true, 0, between,
                    {"~S~o eintragen", "~V~orverlegen (08:30)", back9, "~A~bbrechen"}, 0, {"09.03.1993 08:40 Arzt"}},
        OffGridCase{8, 40, true, 3, between,
                    {"~S~o eintragen", "~V~orverlegen (08:30)", back9, "~A~bbrechen"}, 253, {}},
        OffGridCase{8, 40, true, -1, between,
                    {"~S~o eintragen", "~V~orverlegen (08:30)", back9, "~A~bbrechen"}, 253, {}},
        OffGridCase{8, 40, false, 4, between,
                    {"~S~o eintragen", "~V~orverlegen (08:30)", back9, "~A~bbrechen", skip}, 254, {}}));

// Each question of the grid has its own dialog size and help context.
TEST_F(InsertTest, GridQuestionsHaveTheirOwnSizeAndHelpContext) {
  // The dialogs are called directly, without a file, and their answers are ignored; only the
  // recorded layouts matter. The calls must stay in the order of the `expected` table.
  const Appointment a = make(tuesday, 9, 0, "neu"), b = make(tuesday, 9, 0, "alt");
  const storage::AppointmentKey at = a.record.key;
  GridPosition position;
  position.place = GridPlace::between;
  askOffGrid(a, position, false);
  askNoneMovable(a, b, at, false);
  askNoTimeFree(a, at, true);
  askConfirmMove(a, at, false);
  struct Expected { int width, height, helpContext; };
  const Expected expected[] = {{45, 11, 1620}, {40, 13, 1460}, {46, 10, 1465}, {50, 10, 1626}};
  ASSERT_EQ(script.questions().size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    const common::ChoiceLayout& l = script.questions()[i].layout;
    EXPECT_EQ(script.questions()[i].title, "Achtung");
    EXPECT_EQ(l.width, expected[i].width) << i;
    EXPECT_EQ(l.height, expected[i].height) << i;
    EXPECT_EQ(l.helpContext, expected[i].helpContext) << i;
  }
}

// Hour -1 means no time. Both appointments have the same key, yet neither the grid nor a collision
// raises a question, and the new one is listed after the old.
TEST_F(InsertTest, UntimedAppointmentsNeverMeetTheGrid) {
  openFile(grid(8, 0, 18, 0, 30));
  put(tuesday, -1, 0, "schon da");
  EXPECT_EQ(insertAt(tuesday, -1, 0, "ohne Zeit"), insertPlaced);
  EXPECT_TRUE(script.questions().empty());
  EXPECT_EQ(contents(), (Strings{"09.03.1993 --:-- schon da", "09.03.1993 --:-- ohne Zeit"}));
}

// ---- collisions on the grid

struct Existing {
  int hour, minute;
  const char* text;
  int priority;
  bool mayMove;
};

// `shiftLater` sets the direction in which a displaced appointment looks for a free point,
// `answers` are given in order, and `questions` is how many dialogs must have appeared. Zero there
// shows that the conflict was settled by permission and priority alone.
struct CollisionCase {
  const char* what;
  std::vector<Existing> existing;
  int hour, minute, priority;
  bool mayMove;
  bool shiftLater;
  std::vector<int> answers;
  int result;
  Strings contents;
  int questions;
};

class Collision : public InsertTest, public ::testing::WithParamInterface<CollisionCase> {};

TEST_P(Collision, MovesByPermissionAndPriority) {
  const CollisionCase& c = GetParam();
  storage::FileSettings s = grid(8, 0, 18, 0, 30);
  s.shiftLater = c.shiftLater ? 1 : 0;
  openFile(s);
  // Existing appointments go in before the answers are queued, and all on the same day, so the new
  // one meets them exactly as listed.
  for (const Existing& e : c.existing) put(tuesday, e.hour, e.minute, e.text, e.priority, e.mayMove);
  for (int a : c.answers) script.answer(a);
  EXPECT_EQ(insertAt(tuesday, c.hour, c.minute, "neu", c.priority, c.mayMove), c.result) << c.what;
  EXPECT_EQ(contents(), c.contents) << c.what;
  EXPECT_EQ(static_cast<int>(script.questions().size()), c.questions) << c.what;
}

// The lower priority gives way, and on a tie the newcomer does; an immovable appointment stays
// whatever its priority. Displacement chains: "neu" (5) takes 09:00 from "alt" (3), which takes
// 09:30 from "klein" (1), which must pass the immovable "fest" at 10:00 and lands on 10:30. A
// search that reaches the grid's end turns round, so from 17:30 with 18:00 taken it finds 17:00.
// Only two immovable ones bring up the dialog: 0 books double, 1 moves the new one, 2 the old one,
// 3 cancels.
INSTANTIATE_TEST_SUITE_P(
    Cases, Collision,
    ::testing::Values(
        CollisionCase{"old one of lower priority moves on",
                      {{9, 0, "alt", 1, true}}, 9, 0, 5, true, true, {}, 0,
                      {"09.03.1993 09:00 neu", "09.03.1993 09:30 alt"}, 0},
        CollisionCase{"equal priority: the new one moves",
                      {{9, 0, "alt", 5, true}}, 9, 0, 5, true, true, {}, 0,
                      {"09.03.1993 09:00 alt", "09.03.1993 09:30 neu"}, 0},
        CollisionCase{"new one immovable: the old one moves whatever its priority",
                      {{9, 0, "alt", 9, true}}, 9, 0, 0, false, true, {}, 0,
                      {"09.03.1993 09:00 neu", "09.03.1993 09:30 alt"}, 0},
        CollisionCase{"moved into a free point before, shifting to earlier times",
                      {{9, 0, "alt", 5, true}}, 9, 0, 5, true, false, {}, 0,
                      {"09.03.1993 08:30 neu", "09.03.1993 09:00 alt"}, 0},
        CollisionCase{"a moved appointment pushes one of lower priority on",
                      {{9, 0, "alt", 3, true}, {9, 30, "klein", 1, true}, {10, 0, "fest", 0, false}},
                      9, 0, 5, true, true, {}, 0,
                      {"09.03.1993 09:00 neu", "09.03.1993 09:30 alt", "09.03.1993 10:00 fest",
                       "09.03.1993 10:30 klein"}, 0},
        CollisionCase{"taken points of higher priority are passed over",
                      {{9, 0, "alt", 1, true}, {9, 30, "wichtig", 9, true}}, 9, 0, 5, true, true, {}, 0,
                      {"09.03.1993 09:00 neu", "09.03.1993 09:30 wichtig", "09.03.1993 10:00 alt"}, 0},
        CollisionCase{"at 17:30 with 18:00 taken the search turns back",
                      {{17, 30, "alt", 5, true}, {18, 0, "Ende", 5, true}}, 17, 30, 5, true, true, {}, 0,
                      {"09.03.1993 17:00 neu", "09.03.1993 17:30 alt", "09.03.1993 18:00 Ende"}, 0},
        CollisionCase{"two immovable ones: double booking",
                      {{9, 0, "alt", 0, false}}, 9, 0, 0, false, true, {0}, 0,
                      {"09.03.1993 09:00 alt", "09.03.1993 09:00 neu"}, 1},
        CollisionCase{"two immovable ones: the new one is moved",
                      {{9, 0, "alt", 0, false}}, 9, 0, 0, false, true, {1}, 0,
                      {"09.03.1993 09:00 alt", "09.03.1993 09:30 neu"}, 1},
        CollisionCase{"two immovable ones: the old one is moved",
                      {{9, 0, "alt", 0, false}}, 9, 0, 0, false, true, {2}, 0,
                      {"09.03.1993 09:00 neu", "09.03.1993 09:30 alt"}, 1},
        CollisionCase{"two immovable ones: cancelled",
                      {{9, 0, "alt", 0, false}}, 9, 0, 0, false, true, {3}, 253,
                      {"09.03.1993 09:00 alt"}, 1}));

TEST_F(InsertTest, NoneMovableDialogNamesBothAppointments) {
  openFile(grid(8, 0, 18, 0, 30));
  put(tuesday, 9, 0, "Besprechung mit der Geschaeftsleitung", 0, false);
  // Entry 4 exists only because `single` is false in the call below.
  script.answer(4);
  EXPECT_EQ(insertAt(tuesday, 9, 0, "Zahnarzt", 0, false, false), insertSkipped);
  ASSERT_EQ(script.questions().size(), 1u);
  // The long name is cut after 25 characters and given three dots; the short one is shown whole.
  EXPECT_EQ(script.questions()[0].text,
            "Termin am  9. 3. 1993 um 09:00h\rKein Termin darf verschoben werden!\r"
            "Alt: Besprechung mit der Gesch...\rNeu: Zahnarzt");
  EXPECT_EQ(script.questions()[0].entries,
            (Strings{"~D~oppelt belegen", "~N~euen verschieben", "~A~lten verschieben", "Abb~r~echen", skip}));
}

TEST_F(InsertTest, MovingAStoredAppointmentOntoATakenPointLeavesNoOldEntry) {
  openFile(grid(8, 0, 18, 0, 30));
  put(tuesday, 9, 0, "alt", 5);
  std::int32_t n = put(tuesday, 11, 0, "verlegt", 5);
  Appointment a;
  // Read back first, so that `a` carries its record number and its old key of 11:00; the target is
  // passed separately.
  ASSERT_TRUE(readStoredAppointment(*file, n, a));
  // Priorities are equal, so "alt" keeps 09:00 and the moved one goes on to 09:30. It keeps its
  // record number, and its entry at 11:00 must be gone.
  EXPECT_EQ(insertAppointment(a, {6, tuesday, 9, 0}, true), insertPlaced);
  EXPECT_EQ(a.recordNumber, n);
  EXPECT_EQ(contents(), (Strings{"09.03.1993 09:00 alt", "09.03.1993 09:30 verlegt"}));
}

// "verlegt" (5) pushes "alt" (1) out of 09:00, and 09:30 is held by "wichtig" (9). The next point,
// 10:00, is the one "verlegt" is just leaving, so "alt" can have it instead of going on to 10:30.
TEST_F(InsertTest, TheOldPlaceOfAMovedAppointmentCountsAsFree) {
  openFile(grid(8, 0, 18, 0, 30));
  put(tuesday, 9, 0, "alt", 1);
  put(tuesday, 9, 30, "wichtig", 9);
  std::int32_t n = put(tuesday, 10, 0, "verlegt", 5);
  Appointment a;
  ASSERT_TRUE(readStoredAppointment(*file, n, a));
  EXPECT_EQ(insertAppointment(a, {6, tuesday, 9, 0}, true), insertPlaced);
  EXPECT_EQ(contents(), (Strings{"09.03.1993 09:00 verlegt", "09.03.1993 09:30 wichtig", "09.03.1993 10:00 alt"}));
}

// ---- full days

TEST_F(InsertTest, FullDayAsksAndCanChangeTheDay) {
  openFile(grid(8, 0, 9, 0, 30));
  fillDay(tuesday, 8, 0, 9, 0, 30);
  script.answer(1);  // "~T~ag wechseln"
  EXPECT_EQ(insertAt(tuesday, 8, 30, "neu"), insertPlaced);
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].text, "Termin neu\ram  9. 3. 1993 um 08:30: kein Termin frei!");
  EXPECT_EQ(script.questions()[0].entries, (Strings{"~D~oppelt belegen", "~T~ag wechseln", "~A~bbrechen"}));
  // The search on the new day starts at the first grid point, not at the 08:30 asked for.
  EXPECT_EQ(contents().back(), "10.03.1993 08:00 neu");
  EXPECT_EQ(file->settings.changeDayFirst, 0);  // only for this insertion
}

struct DayChangeCase {
  const char* what;
  calendar::DayNumber full;  // the day whose grid 08:00-09:00 is taken
  int hour, minute;
  // `skipHolidays` passes over weekends as well as holidays; `shiftLater` chooses between the
  // following and the preceding day.
  bool skipHolidays, shiftLater;
  std::string placed;  // where the new appointment ends up
};

class DayChange : public InsertTest, public ::testing::WithParamInterface<DayChangeCase> {};

TEST_P(DayChange, FullDayMovesToTheNextDay) {
  const DayChangeCase& c = GetParam();
  // Supplies the holidays that the Easter case depends on.
  calendars.addCalendar(testing_calendars::makeGermanCalendar());
  storage::FileSettings s = grid(8, 0, 9, 0, 30);
  // With this setting a full day moves on without the question that the test above has to answer.
  s.changeDayFirst = 1;
  s.skipHolidays = c.skipHolidays ? 1 : 0;
  s.shiftLater = c.shiftLater ? 1 : 0;
  openFile(s);
  fillDay(c.full, 8, 0, 9, 0, 30);
  EXPECT_EQ(insertAt(c.full, c.hour, c.minute, "neu"), insertPlaced) << c.what;
  EXPECT_TRUE(script.questions().empty()) << c.what;
  Strings all = contents();
  // Searched for rather than taken from the end, because a move to an earlier day sorts before the
  // three that fill the grid. The size of 4 then shows that none of those was lost or doubled.
  EXPECT_EQ(std::count(all.begin(), all.end(), c.placed), 1) << c.what;
  EXPECT_EQ(all.size(), 4u) << c.what;
}

// Going back, the search enters the day before at the grid's end, hence 09:00 instead of 08:00.
// From Good Friday, 9 April, the weekend and Easter Monday are all passed over, which leaves
// Tuesday the 13th. The full day itself may be a holiday; only the days tried after it are
// skipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, DayChange,
    ::testing::Values(
        DayChangeCase{"full Friday, free weekend skipped: Monday", friday, 8, 0, true, true, "15.03.1993 08:00 neu"},
        DayChangeCase{"full Friday, weekend not skipped: Saturday", friday, 8, 0, false, true,
                      "13.03.1993 08:00 neu"},
        DayChangeCase{"earlier times: the day before at the grid end", tuesday, 8, 30, true, false,
                      "08.03.1993 09:00 neu"},
        DayChangeCase{"full Monday, earlier times over the weekend: Friday", day(15, 3, 1993), 8, 0, true, false,
                      "12.03.1993 09:00 neu"},
        DayChangeCase{"Easter Monday skipped as a holiday", day(9, 4, 1993), 8, 0, true, true,
                      "13.04.1993 08:00 neu"}));

TEST_F(InsertTest, AfterTheLastDayOfTheCalendarItAsksInstead) {
  storage::FileSettings s = grid(8, 0, 9, 0, 30);
  // Asks for the day change first, but there is no day after the last one, so the question comes
  // after all and leaves out the entry for changing the day.
  s.changeDayFirst = 1;
  openFile(s);
  const calendar::DayNumber last = day(31, 12, 2399);
  fillDay(last, 8, 0, 9, 0, 30);
  script.answer(0);  // "~D~oppelt belegen"
  EXPECT_EQ(insertAt(last, 8, 0, "neu"), insertPlaced);
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].entries, (Strings{"~D~oppelt belegen", "~A~bbrechen"}));
  EXPECT_EQ(contents().size(), 4u);
  // Listed second, behind the appointment that already held 08:00 and before the one at 08:30.
  EXPECT_EQ(contents()[1], "31.12.2399 08:00 neu");
}

// ---- confirmations

TEST_F(InsertTest, ConfirmOnlyDayChangesAsksNothingWithinTheDay) {
  storage::FileSettings s = grid(8, 0, 9, 0, 30);
  s.changeDayFirst = 1;
  // Mode 1 asks only when a move leaves the day; mode 0, in the next test, asks about each move.
  s.confirmMode = 1;
  openFile(s);
  put(tuesday, 8, 0, "alt");
  // Moves from 08:00 to 08:30 without a word. Once 09:00 is taken too, all three points are full
  // and the next insertion has to leave the day.
  EXPECT_EQ(insertAt(tuesday, 8, 0, "innen"), insertPlaced);
  EXPECT_TRUE(script.questions().empty());
  put(tuesday, 9, 0, "letzter");

  script.answer(0);  // "~J~a"
  EXPECT_EQ(insertAt(tuesday, 8, 0, "neu"), insertPlaced);
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].text,
            "Soll Termin neu\rvom  9. 3. 1993, 08:00h auf den \r    10. 3. 1993, 08:00h verlegt werden?");
  EXPECT_EQ(script.questions()[0].entries, (Strings{"~J~a", "~A~bbrechen"}));
  EXPECT_EQ(contents().back(), "10.03.1993 08:00 neu");
}

// "neu" (5) displaces "alt" (3), which displaces "klein" (1), so there are two moves to confirm.
// Moves are held back until all are accepted; refusing the second also undoes the first, already
// agreed to, and the new appointment is not stored either.
TEST_F(InsertTest, DeclinedConfirmationDiscardsEveryPendingMove) {
  storage::FileSettings s = grid(8, 0, 18, 0, 30);
  s.confirmMode = 0;
  openFile(s);
  put(tuesday, 9, 0, "alt", 3);
  put(tuesday, 9, 30, "klein", 1);
  script.answer(0).answer(1);  // the first move yes, the second "~A~bbrechen"
  EXPECT_EQ(insertAt(tuesday, 9, 0, "neu", 5), insertCancelled);
  EXPECT_EQ(script.questions().size(), 2u);
  // Nothing was stored, not even the new appointment at its place.
  EXPECT_EQ(contents(), (Strings{"09.03.1993 09:00 alt", "09.03.1993 09:30 klein"}));
}

// ---- batch: checking the grid of a whole file

struct BatchCase {
  const char* what;
  std::vector<int> answers;
  Strings contents;
  int questions;
};

class CheckGrid : public InsertTest, public ::testing::WithParamInterface<BatchCase> {};

// "passt" lies on the grid and raises no question, so three of the four appointments can ask. The
// entries are those of the off-grid dialog with skipping allowed, so 4 passes on to the next
// appointment and 3 ends the whole check.
TEST_P(CheckGrid, SkipGoesOnCancelStops) {
  const BatchCase& c = GetParam();
  openFile(grid(8, 0, 18, 0, 30));
  put(tuesday, 8, 10, "eins");
  put(tuesday, 8, 40, "zwei");
  put(tuesday, 10, 0, "passt");
  put(tuesday, 11, 10, "drei");
  for (int a : c.answers) script.answer(a);
  checkTimeGrid(*file);
  EXPECT_EQ(contents(), c.contents) << c.what;
  EXPECT_EQ(static_cast<int>(script.questions().size()), c.questions) << c.what;
}

// In the first case 08:10 is skipped, 08:40 goes to the later point 09:00 and 11:10 to the earlier
// 11:00. In the second, "drei" is never asked about, so only two questions appear. In the third,
// storing an appointment unchanged must not bring it up again.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckGrid,
    ::testing::Values(
        BatchCase{"skip, move later, move earlier",
                  {4, 2, 1},
                  {"09.03.1993 08:10 eins", "09.03.1993 09:00 zwei", "09.03.1993 10:00 passt",
                   "09.03.1993 11:00 drei"},
                  3},
        BatchCase{"cancelling the second stops the walk",
                  {4, 3},
                  {"09.03.1993 08:10 eins", "09.03.1993 08:40 zwei", "09.03.1993 10:00 passt",
                   "09.03.1993 11:10 drei"},
                  2},
        BatchCase{"stored as they are, each asked once",
                  {0, 0, 0},
                  {"09.03.1993 08:10 eins", "09.03.1993 08:40 zwei", "09.03.1993 10:00 passt",
                   "09.03.1993 11:10 drei"},
                  3}));

// Both have the same key, so a walk that resumed by time alone could keep returning to the first.
// Exactly two questions show that each is visited once.
TEST_F(InsertTest, CheckingTwoSkippedOnesAtOneTimeEnds) {
  openFile(grid(8, 0, 18, 0, 30));
  put(tuesday, 8, 10, "eins");
  put(tuesday, 8, 10, "zwei");
  script.answer(4).answer(4);
  checkTimeGrid(*file);
  EXPECT_EQ(script.questions().size(), 2u);
}

TEST_F(InsertTest, CheckingWithoutAGridSaysSo) {
  // Opened without settings, so there is no grid to check against.
  openFile();
  checkTimeGrid(*file);
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].text, "Kein Zeitraster definiert!");
}

// ---- without a grid

TEST_F(InsertTest, WithoutGridAnExactCollisionOffersToSkip) {
  openFile();
  put(tuesday, 10, 0, "Besprechung");
  // This question is answered with a command code, not with the index of an entry. Yes skips the
  // appointment and cancel gives up, and neither stores it.
  script.answer(common::cmYes);
  EXPECT_EQ(insertAt(tuesday, 10, 0, "Zahnarzt"), insertSkipped);
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].text, std::string("Termin Zahnarzt kollidiert mit Besprechung\r\x03Übergehen?"_cp));
  script.answer(common::cmCancel);
  EXPECT_EQ(insertAt(tuesday, 10, 0, "Zahnarzt"), insertCancelled);
  EXPECT_EQ(contents(), Strings{"09.03.1993 10:00 Besprechung"});
}

// `firstDuration` is that of the stored appointment at 10:00, `newDuration` that of the inserted
// one. The latter is compared only when the insertion succeeds.
struct OverlapCase {
  const char* what;
  int hour, minute, duration;  // the new appointment
  int answer;
  int result;
  int firstDuration, newDuration;
};

class Overlap : public InsertTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(Overlap, OffersToShortenTheFirst) {
  const OverlapCase& c = GetParam();
  openFile();
  Appointment first = make(tuesday, 10, 0, "Besprechung");
  first.record.duration = 60;
  first.editState = esKeyChanged;
  // Stored directly, since its duration of 60 has to be in the file before the insertion; its
  // record number is used below to read it back.
  ASSERT_TRUE(storeAppointment(first, *file));
  Appointment a = make(tuesday, c.hour, c.minute, "Zahnarzt");
  a.record.duration = static_cast<std::int16_t>(c.duration);
  script.answer(c.answer);
  EXPECT_EQ(insertAppointment(a, a.record.key, true), c.result) << c.what;
  Appointment back;
  ASSERT_TRUE(readStoredAppointment(*file, first.recordNumber, back));
  EXPECT_EQ(back.record.duration, c.firstDuration) << c.what;
  if (c.result == insertPlaced) {
    EXPECT_EQ(a.record.duration, c.newDuration) << c.what;
  } else {
    EXPECT_EQ(contents().size(), 1u) << c.what;
  }
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].title, std::string("Terminüberschneidung!"_cp));
}

// The appointment that starts first is shortened, whichever of the two is new. A new one at 10:30
// cuts the stored hour from 10:00 to 30 minutes; a new hour from 09:30 is itself cut to 30, and
// the stored one keeps its 60. Cancelling changes nothing.
INSTANTIATE_TEST_SUITE_P(Cases, Overlap,
                         ::testing::Values(OverlapCase{"10:00-11:00, then 10:30: yes", 10, 30, 30, 0, 0, 30, 30},
                                           OverlapCase{"10:00-11:00, then 10:30: cancel", 10, 30, 30, 1, 253, 60, 30},
                                           OverlapCase{"09:30 for an hour, then 10:00: yes", 9, 30, 60, 0, 0, 60, 30}));

TEST_F(InsertTest, OverlapQuestionLines) {
  openFile();
  Appointment first = make(tuesday, 10, 0, "Besprechung");
  first.record.duration = 60;
  Appointment second = make(tuesday, 10, 30, "Zahnarzt");
  script.answer(0);
  // Changes `first` in place: from 10:00 to the start of the second at 10:30 leaves 30 minutes.
  // Neither appointment has been stored.
  EXPECT_EQ(askOverlap(first, second), overlapAdjusted);
  EXPECT_EQ(first.record.duration, 30);
  // The literal is split after \x03 because the D of "Dauer" is a hex digit and would be read as
  // part of the escape.
  EXPECT_EQ(script.questions()[0].text,
            std::string("1.: Besprechung\rvon 10:00h bis 11:00h\r\x03überschneidet sich am  9. 3. 1993 mit\r"
                        "2.: Zahnarzt\rum 10:30h\r\r\x03" "Dauer des ersten Termins anpassen?"_cp));
  EXPECT_EQ(script.questions()[0].entries, (Strings{"~J~a", "~A~bbruch"}));
  // Two buttons in a dialog of 70 by 13, the first at column 20.
  const common::ChoiceLayout& l = script.questions()[0].layout;
  EXPECT_TRUE(l.asButtons);
  EXPECT_EQ(l.width, 70);
  EXPECT_EQ(l.height, 13);
  EXPECT_EQ(l.buttonsLeft, 20);
}

// The evening appointment runs from 23:30 for 120 minutes, past the 00:30 of the new one, but an
// overlap counts only within one day. The untimed one on the same day has no start to compare
// with, so it raises no question either.
TEST_F(InsertTest, NoOverlapAcrossDaysOrWithUntimed) {
  openFile();
  Appointment evening = make(day(8, 3, 1993), 23, 30, std::string("spät"_cp));
  evening.record.duration = 120;
  evening.editState = esKeyChanged;
  ASSERT_TRUE(storeAppointment(evening, *file));
  put(tuesday, -1, 0, "ohne Zeit");
  EXPECT_EQ(insertAt(tuesday, 0, 30, std::string("früh"_cp)), insertPlaced);
  EXPECT_TRUE(script.questions().empty());
}

}  // namespace
}  // namespace appointments
