/*
 * Runs a CalendarSet against real files on a temporary drive, with every dialog answered from a
 * script. The set keeps its calendars in loading order and hands out a main and a secondary role.
 * Adding moves the roles forward, removing passes them to calendars that remain, and the tests
 * follow them by comparing pointers. New calendars start out modified, so removing or quitting
 * asks a question unless a test clears that flag or scripts an answer first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "calendar/calendar_io.h"
#include "calendar/calendar_set.h"
#include "common/scripted_prompter.h"
#include "platform/cp437.h"
#include "support/temp_drive.h"

namespace calendar {
namespace {

// Member order matters: the prompter needs the script, and the set is destroyed while drive and
// prompter still exist.
class CalendarSetTest : public ::testing::Test {
 protected:
  CalendarDefinition* add(char type, const std::string& name) {
    return set.addCalendar(createNewCalendar(type, drive.dos(name)));
  }
  support::TempDrive drive;
  common::ScriptedPrompter script;
  common::ScopedPrompter installed{script};
  CalendarSet set;
  std::vector<bool> commandStates;
};

TEST_F(CalendarSetTest, AddingMakesMainAndSecondary) {
  set.enableCalendarCommands = [this](bool on) { commandStates.push_back(on); };
  EXPECT_EQ(set.mainCalendar(), nullptr);
  // A null calendar is handed back as null and changes nothing, so a failed open can be passed
  // straight in; the command callback stays silent too.
  EXPECT_EQ(set.addCalendar(nullptr), nullptr);
  EXPECT_TRUE(commandStates.empty());
  auto* a = add('G', "A.CX3");
  EXPECT_EQ(set.mainCalendar(), a);
  EXPECT_EQ(set.secondaryCalendar(), nullptr);
  // The newcomer becomes main and the former main moves to secondary.
  auto* b = add('E', "B.CX3");
  EXPECT_EQ(set.mainCalendar(), b);
  EXPECT_EQ(set.secondaryCalendar(), a);
  // The callback reports true on both additions, not just when the set stops being empty.
  EXPECT_EQ(commandStates, (std::vector<bool>{true, true}));
  EXPECT_EQ(set.calendarByType('G'), a);
  EXPECT_EQ(set.calendarByType('E'), b);
  auto* c = add('G', "C.CX3");
  EXPECT_EQ(set.calendarByType('G'), c);  // the most recently loaded
  EXPECT_EQ(set.calendarByType('X'), nullptr);
}

TEST_F(CalendarSetTest, RemovingPassesTheRolesOn) {
  set.enableCalendarCommands = [this](bool on) { commandStates.push_back(on); };
  std::vector<CalendarDefinition*> closed;
  set.closeWindowsOf = [&](CalendarDefinition* c) { closed.push_back(c); };
  auto* a = add('G', "A.CX3");
  auto* b = add('G', "B.CX3");
  auto* c = add('G', "C.CX3");
  // Clearing the flag keeps the removals below from asking, which the empty question list at the
  // end confirms.
  for (auto* cal : {a, b, c}) cal->setModified(false);
  set.removeCalendar(c);  // main: the one loaded before it takes over
  EXPECT_EQ(set.mainCalendar(), b);
  // b was already secondary and now holds both roles; a is not promoted to fill the gap.
  EXPECT_EQ(set.secondaryCalendar(), b);
  EXPECT_EQ(closed, (std::vector<CalendarDefinition*>{c}));
  auto* d = add('G', "D.CX3");
  d->setModified(false);
  // Order a, b, d; main d, secondary b. Make a the main one by removing the others.
  set.removeCalendar(b);
  EXPECT_EQ(set.mainCalendar(), d);
  // Losing the secondary gives that role to the main calendar d, although a is still in the set.
  EXPECT_EQ(set.secondaryCalendar(), d);
  set.removeCalendar(d);
  EXPECT_EQ(set.mainCalendar(), a);
  auto* e = add('G', "E.CX3");
  e->setModified(false);
  // e is main and a secondary here, so this removal leaves the main role alone and e takes both.
  set.removeCalendar(a);  // not the main one
  EXPECT_EQ(set.mainCalendar(), e);
  EXPECT_EQ(set.secondaryCalendar(), e);
  set.removeCalendar(e);
  EXPECT_EQ(set.mainCalendar(), nullptr);
  EXPECT_TRUE(set.empty());
  // Removing the last calendar switches the commands off.
  EXPECT_EQ(commandStates.back(), false);
  EXPECT_TRUE(script.questions().empty());
}

TEST_F(CalendarSetTest, RemovingAModifiedCalendarOffersToSave) {
  auto* a = add('G', "A.CX3");
  script.answer(common::cmYes);
  set.removeCalendar(a);
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].text,
            platform::utf8ToCp437("Änderungen in Kalendarium ") + drive.dos("A.CX3") + " speichern?");
  // Creating a calendar writes no file, so its presence shows that the Yes answer saved it before
  // it was removed.
  EXPECT_TRUE(std::filesystem::exists(drive.host("A.CX3")));
}

TEST_F(CalendarSetTest, FindByNameExactThenAbsolute) {
  auto* rel = set.addCalendar(createNewCalendar('G', "OHNENAME.CX3"));
  EXPECT_EQ(set.findCalendarByName("OHNENAME.CX3"), rel);
  auto* abs = add('G', "ABS.CX3");
  EXPECT_EQ(set.findCalendarByName(drive.dos("ABS.CX3")), abs);
  EXPECT_EQ(set.findCalendarByName(drive.dos("abs.cx3")), abs);  // made absolute (upper case)
  EXPECT_EQ(set.findCalendarByName(drive.dos("OTHER.CX3")), nullptr);
}

TEST_F(CalendarSetTest, LoadCalendarFileLoadsOnce) {
  auto cal = createNewCalendar('E', drive.dos("ENG.CX3"));
  ASSERT_TRUE(saveCalendar(*cal, false));
  // The saved object was not added to the set, so this call reads the file. The lower-case name
  // still leads to the same entry as the upper-case one below, which returns the first object
  // instead of loading again.
  auto* first = set.loadCalendarFile(drive.dos("eng.cx3"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->calendarType(), 'E');
  EXPECT_EQ(set.loadCalendarFile(drive.dos("ENG.CX3")), first);
  EXPECT_EQ(set.size(), 1u);
  // The menu's load command gives independent objects for the same file.
  auto* second = set.addCalendar(openCalendarFile(drive.dos("ENG.CX3")));
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(set.size(), 2u);
}

TEST_F(CalendarSetTest, ChooseCalendar) {
  EXPECT_EQ(set.chooseCalendar(), nullptr);
  auto* a = add('G', "A.CX3");
  EXPECT_EQ(set.chooseCalendar(), a);
  EXPECT_TRUE(script.questions().empty());  // no dialog for one calendar
  auto* b = add('G', "B.CX3");
  // Answers are positions in loading order: 0 picks a, 1 picks b, and cancelling gives null.
  script.answer(0).answer(1).answer(common::choiceCancelled);
  EXPECT_EQ(set.chooseCalendar(), a);
  EXPECT_EQ(set.chooseCalendar(), b);
  EXPECT_EQ(set.chooseCalendar(), nullptr);
  ASSERT_EQ(script.questions().size(), 3u);
  EXPECT_EQ(script.questions()[0].title, platform::utf8ToCp437("Kalender wählen:"));
  EXPECT_EQ(script.questions()[0].entries, (std::vector<std::string>{drive.dos("A.CX3"), drive.dos("B.CX3")}));
}

TEST_F(CalendarSetTest, QuittingOffersEveryModifiedCalendar) {
  auto* a = add('G', "A.CX3");
  auto* b = add('G', "B.CX3");
  auto* c = add('G', "C.CX3");
  b->setModified(false);
  // b is unmodified and skipped, so two answers suffice: No goes to a, which stays modified and
  // unwritten, and Yes to c, which is saved and loses its flag.
  script.answer(common::cmNo).answer(common::cmYes);
  set.offerToSaveModified();
  ASSERT_EQ(script.questions().size(), 2u);
  EXPECT_TRUE(a->isModified());
  EXPECT_FALSE(c->isModified());
  EXPECT_FALSE(std::filesystem::exists(drive.host("A.CX3")));
  EXPECT_TRUE(std::filesystem::exists(drive.host("C.CX3")));
}

TEST_F(CalendarSetTest, NewCalendarOfTheChosenType) {
  auto* g = set.addNewCalendar(0);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->calendarType(), 'G');
  EXPECT_EQ(g->header().typeLetter, 'G');
  EXPECT_EQ(g->fileName(), "OHNENAME.CX3");  // not made absolute
  EXPECT_TRUE(g->isModified());
  EXPECT_TRUE(g->isLoaded());
  auto* e = set.addNewCalendar(1);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->header().typeLetter, 'E');
  EXPECT_EQ(set.mainCalendar(), e);
  EXPECT_EQ(set.secondaryCalendar(), g);
  // A cancelled type choice adds nothing, so the size stays at 2.
  EXPECT_EQ(set.addNewCalendar(common::choiceCancelled), nullptr);
  EXPECT_EQ(set.size(), 2u);
  // Both names are equal; the first one is found.
  EXPECT_EQ(set.findCalendarByName("OHNENAME.CX3"), g);
}

TEST_F(CalendarSetTest, EmptyCalendarsAreArithmeticOnly) {
  auto g = CalendarSet::createEmptyCalendar('G');
  auto e = CalendarSet::createEmptyCalendar('E');
  ASSERT_TRUE(g && e);
  EXPECT_EQ(e->calendarType(), 'E');
  EXPECT_EQ(e->header().typeLetter, 'E');
  EXPECT_EQ(g->header().typeLetter, 'G');
  EXPECT_TRUE(g->isLoaded());
  EXPECT_TRUE(g->holidayRules().empty());
  EXPECT_EQ(CalendarSet::createEmptyCalendar('X'), nullptr);
  // The empty calendars belong to the caller and do not enter the set.
  EXPECT_TRUE(set.empty());
}

}  // namespace
}  // namespace calendar
