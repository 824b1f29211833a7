/*
 * Checks which menu commands are switched on or off for a given focus, and how window numbers are
 * handed out. Each table row pairs a state with one command; the parameterised test passes the
 * state to evaluateCommandGroups and looks the command up in the enable and disable sets it
 * returns. A command in neither set is left as it was, which is a result of its own here. The
 * window number tests work on a fresh WindowNumbers each, where the order of take, release and
 * markTaken decides the numbers that follow.
 */
#include "app/command_groups.h"

#include <gtest/gtest.h>

#include "app/commands.h"
#include "app/window_numbers.h"
#include "app/menu_tables.h"

namespace app {
namespace {

using K = FocusedWindowKind;

// Untouched is not the same as off: the command must be missing from the disable set as well as
// from the enable set.
enum class Expect { on, off, untouched };

struct GroupCase {
  const char* name;
  CommandGroupState state;
  CommandId command;
  Expect expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GroupCase. Without it a failing row would be printed as raw bytes instead of its name.
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

class CommandGroups : public ::testing::TestWithParam<GroupCase> {};

TEST_P(CommandGroups, SwitchesAsTheFocusAllows) {
  const auto& c = GetParam();
  auto s = evaluateCommandGroups(c.state);
  bool on = s.enable.test(c.command), off = s.disable.test(c.command);
  EXPECT_FALSE(on && off) << "a command lands in one set only";
  // Looking at one set is enough for on and off, because the check above has already ruled out a
  // command being in both.
  switch (c.expected) {
    case Expect::on: EXPECT_TRUE(on); break;
    case Expect::off: EXPECT_TRUE(off); break;
    case Expect::untouched: EXPECT_FALSE(on || off); break;
  }
}

// The values are positional: a calendar is loaded, there is a main calendar, the kind of window in
// front, the list has a line to work on, a help dialog is open. A field added or moved in
// CommandGroupState shifts the meaning of every constant here.
constexpr CommandGroupState noCalendar{false, false, K::none, false, false};
constexpr CommandGroupState calendarOnly{true, true, K::none, false, false};
constexpr CommandGroupState fullList{true, true, K::appointmentList, true, false};
constexpr CommandGroupState emptyList{true, true, K::appointmentList, false, false};
// Tells the first two flags apart: with a calendar loaded but no main one, daily recurrence stays
// on while editing the date and yearly recurrence go off.
constexpr CommandGroupState listNoMain{true, false, K::appointmentList, true, false};
constexpr CommandGroupState listNoCalendar{false, false, K::appointmentList, true, false};
constexpr CommandGroupState countsInFront{true, true, K::monthCount, false, false};
constexpr CommandGroupState timesInFront{true, true, K::monthTimes, false, false};
constexpr CommandGroupState calendarInFront{true, true, K::calendar, false, false};
constexpr CommandGroupState helpInFront{false, false, K::help, false, false};
constexpr CommandGroupState helpDialog{false, false, K::other, false, true};

INSTANTIATE_TEST_SUITE_P(
    Table, CommandGroups,
    ::testing::Values(
        GroupCase{"no calendar: show calendar off", noCalendar, cmShowCalendar, Expect::off},
        GroupCase{"no calendar: choose off", noCalendar, cmChooseCalendar, Expect::off},
        GroupCase{"no calendar: month counts off", noCalendar, cmMonthCount, Expect::off},
        GroupCase{"no calendar: print year off", noCalendar, cmPrintYearCalendar, Expect::off},
        GroupCase{"calendar loaded: show on", calendarOnly, cmShowCalendar, Expect::on},
        GroupCase{"no window: close off", noCalendar, cmCloseNumber, Expect::off},
        GroupCase{"no window: window list off", noCalendar, cmWindowList, Expect::off},
        GroupCase{"window: tile on", helpInFront, cmTileNumber, Expect::on},
        GroupCase{"counts in front: Shift+F8 on", countsInFront, cmMonthCount, Expect::on},
        GroupCase{"counts in front: F8 off", countsInFront, cmMonthTimes, Expect::off},
        GroupCase{"times in front: F8 on", timesInFront, cmMonthTimes, Expect::on},
        GroupCase{"times in front: Shift+F8 off", timesInFront, cmMonthCount, Expect::off},
        GroupCase{"list: F8 on", fullList, cmMonthTimes, Expect::on},
        GroupCase{"list: Shift+F8 on", fullList, cmMonthCount, Expect::on},
        GroupCase{"list without calendar: F8 off", listNoCalendar, cmMonthTimes, Expect::off},
        GroupCase{"empty list: insert on", emptyList, cmInsertAppointment, Expect::on},
        GroupCase{"empty list: delete line off", emptyList, cmDeleteLine, Expect::off},
        GroupCase{"full list: delete line on", fullList, cmDeleteLine, Expect::on},
        GroupCase{"no main calendar: edit date off", listNoMain, cmEditDate, Expect::off},
        GroupCase{"no main calendar: daily recurrence on", listNoMain, cmRecurDaily, Expect::on},
        // 152 to 154 sit in both entry groups: both must allow them.
        GroupCase{"both groups: yearly on", fullList, cmRecurYearly, Expect::on},
        GroupCase{"no main calendar: yearly off", listNoMain, cmRecurYearly, Expect::off},
        GroupCase{"empty list: weekly off", emptyList, cmRecurWeekly, Expect::off},
        GroupCase{"no main calendar: date+weekday off", listNoMain, cmRecurDateWeekday, Expect::off},
        GroupCase{"calendar in front: new date on", calendarInFront, cmCalendarNewDate, Expect::on},
        GroupCase{"list in front: new date off", fullList, cmCalendarNewDate, Expect::off},
        GroupCase{"list in front: pack on", fullList, cmPackFile, Expect::on},
        GroupCase{"calendar in front: pack off", calendarInFront, cmPackFile, Expect::off},
        GroupCase{"help window: next page on", helpInFront, cmHelpNextPage, Expect::on},
        GroupCase{"help dialog: previous page on", helpDialog, cmHelpPrevPage, Expect::on},
        GroupCase{"list: next help page off", fullList, cmHelpNextPage, Expect::off},
        GroupCase{"save is in no group", noCalendar, cmSaveFile, Expect::untouched},
        GroupCase{"notes are the list's own", fullList, cmEditNote, Expect::untouched},
        GroupCase{"video mode is in no group", noCalendar, cmVideoMode, Expect::untouched}));

// Numbers run from 1 to 9 and 0 means none. With all nine taken, releasing 3 makes 3 the next
// number, and after that take gives 0 again.
TEST(WindowNumbers, LowestFreeNumberAndNoTenth) {
  WindowNumbers n;
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(n.take(), i);
  EXPECT_EQ(n.take(), 0) << "a tenth window gets no number";
  n.release(3);
  EXPECT_EQ(n.take(), 3) << "closing window 3 frees 3";
  n.release(0);  // a window without a number frees nothing
  EXPECT_EQ(n.take(), 0);
}

// Numbers marked beforehand are skipped: with 2 taken, the first two windows get 1 and 3. Marking
// 12 or -1 changes nothing, so asking about 12 still gives false.
TEST(WindowNumbers, LoadedWindowsKeepTheirNumbers) {
  WindowNumbers n;
  n.markTaken(2);
  n.markTaken(12);  // out of range: ignored
  n.markTaken(-1);
  EXPECT_EQ(n.take(), 1);
  EXPECT_EQ(n.take(), 3);
  EXPECT_TRUE(n.isTaken(2));
  EXPECT_FALSE(n.isTaken(12));
}

}  // namespace
}  // namespace app
