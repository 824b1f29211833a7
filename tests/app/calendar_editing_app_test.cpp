// The calendar editing commands and the month overviews in the program: a holiday
// added through the menu commands, saved, and found again by a fresh start, in its
// calendar window and in "--holidays"; the save question when an edited calendar
// leaves; the overview keys of a list window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_fixture.h"
#include "app/platform_hooks.h"
#include "app/subsystem_wiring.h"
#include "appointments/appointment_list_view.h"
#include "appointments/appointment_list_window.h"
#include "appointments/appointment_store.h"
#include "appointments/open_lists.h"
#include "batch/batch_run.h"
#include "calendar/calendar_io.h"
#include "calendar/name_list_window.h"
#include "calendar_views/calendar_window.h"
#include "calendar_views/month_holiday_list.h"
#include "calendar_views/month_overview_window.h"
#include "common/scripted_prompter.h"
#include "platform/clock.h"
#include "platform/cp437.h"

namespace app::testing {
namespace {

using namespace textui;
using ::testing::Contains;
using ::testing::ElementsAre;

class CalendarEditingApp : public AppFixture {
 protected:
  CalendarEditingApp() {
    std::filesystem::copy_file(std::string(MOLVENDA_PROGRAM_DIR) + "/DEUTSCH.CX3", work.host("DEUTSCH.CX3"));
    calendarFile = work.dos("DEUTSCH.CX3");
  }
  // Wires the application and runs the start-up on the parameters.
  void start(const std::vector<std::string>& parameters) {
    hooks = StartupHooks{};
    addPlatformHooks(hooks, places);
    wireSubsystems(*app, hooks);
    runStartup(app->config, parameters, hooks);
  }
  void command(Command c) {
    Event e;
    e.what = evCommand;
    e.message.command = c;
    app->putEvent(e);
  }
  // A fresh program, as after the end of the last one.
  void restart() {
    app.reset();
    auto b = std::make_unique<HeadlessBackend>(80, 25);
    backend = b.get();
    app = std::make_unique<MainApplication>(std::move(b));
  }
  template <class W>
  W* front() const {
    return dynamic_cast<W*>(app->desktop()->current());
  }
  std::vector<std::string> questions() const {
    std::vector<std::string> out;
    for (const common::Question& q : script.questions()) out.push_back(q.text);
    return out;
  }

  platform::ScopedClock clock{{2026, 6, 10, 9, 0, 0, 0}};
  common::ScriptedPrompter script;
  common::ScopedPrompter installed{script};
  SearchPlaces places = currentSearchPlaces();
  StartupHooks hooks;
  std::string calendarFile;
};

TEST_F(CalendarEditingApp, AHolidayAddedInTheProgramIsThereAfterAFreshStart) {
  start({"/k" + calendarFile});
  ASSERT_EQ(app->calendars.size(), 1u);
  command(cmEditHolidays);  // the only calendar: no choice
  backend->pushKey(kbAltN);
  backend->pushKey(kbEnter);
  backend->pushText("Betriebsausflug");
  backend->pushKey(kbEnter);
  backend->pushKey(kbAltG);
  backend->pushKeys({kbTab, kbTab, kbTab});  // the years, then the "Aktiv" box
  backend->pushText(" ");
  backend->pushKey(kbTab);
  backend->pushText("14.6.");
  backend->pushKey(kbEnter);
  play();
  ASSERT_NE(front<calendar::NameListWindow>(), nullptr);
  calendar::CalendarDefinition* cal = app->calendars.mainCalendar();
  EXPECT_TRUE(cal->isModified());
  EXPECT_EQ(cal->holidayRules()[0].name, "Betriebsausflug");

  script.answer(common::cmYes);
  command(cmSaveCalendar);
  play();
  EXPECT_THAT(questions(), ElementsAre(std::string("Änderungen in Kalendarium "_cp) + calendarFile + " speichern?"));
  EXPECT_FALSE(cal->isModified());
  EXPECT_TRUE(std::filesystem::exists(work.host("DEUTSCH.BAK")));
  EXPECT_EQ(std::filesystem::file_size(work.host("DEUTSCH.CX3")),
            std::filesystem::file_size(work.host("DEUTSCH.BAK")) + 1 + 15 + 11);

  // A fresh start shows it in the calendar window of June ...
  restart();
  start({"/s" + calendarFile});
  auto* window = dynamic_cast<calendar_views::CalendarWindow*>(app->desktop()->current());
  ASSERT_NE(window, nullptr);
  EXPECT_THAT(window->holidayList()->lines(), Contains("14. 6.: Betriebsausflug"));
  // ... and the shell lists it among the year's holidays, as a free day.
  batch::testing::BatchRun run = batch::testing::runBatchInMemory({"--holidays", calendarFile, "2026"});
  EXPECT_THAT(run.lines(), Contains("14.06.2026 * Betriebsausflug"));
}

TEST_F(CalendarEditingApp, AnEditedCalendarIsOfferedForSavingWhenItIsRemovedAndWhenTheProgramEnds) {
  std::filesystem::copy_file(work.host("DEUTSCH.CX3"), work.host("ZWEI.CX3"));
  const auto original = std::filesystem::file_size(work.host("DEUTSCH.CX3"));
  start({"/k" + calendarFile});
  command(cmEditWeekdays);
  backend->pushKey(kbEnter);
  backend->pushText("Erster");
  backend->pushKey(kbEnter);
  play();
  ASSERT_TRUE(app->calendars.mainCalendar()->isModified());

  script.answer(common::cmNo);  // removed without saving
  command(cmRemoveCalendar);
  play();
  EXPECT_TRUE(app->calendars.empty());
  EXPECT_TRUE(app->desktop()->windows().empty()) << "its name window went with it";
  EXPECT_EQ(std::filesystem::file_size(work.host("DEUTSCH.CX3")), original);
  EXPECT_FALSE(std::filesystem::exists(work.host("DEUTSCH.BAK")));

  app->calendars.loadCalendarFile(work.dos("ZWEI.CX3"));
  command(cmEditWeekend);
  backend->pushKeys({kbUp, kbEnter});  // Friday and Sunday
  play();
  script.clear();
  script.answer(common::cmYes);
  Event quit;
  quit.what = evCommand;
  quit.message.command = cmQuit;
  app->handleEvent(quit);
  EXPECT_THAT(questions(), ElementsAre(std::string("Änderungen in Kalendarium "_cp) + work.dos("ZWEI.CX3") +
                                       " speichern?"));
  auto saved = calendar::openCalendarFile(work.dos("ZWEI.CX3"));
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->header().weekend[0].weekday, 4);
}

TEST_F(CalendarEditingApp, TheOverviewKeysOfAListWindowOpenItsFilesOverviews) {
  start({"/k" + calendarFile});
  script.answer(common::cmYes);  // the new file is made
  appointments::openWholeFile(work.dos("PRIVAT.TQ7"));
  auto* list = front<appointments::AppointmentListWindow>();
  ASSERT_NE(list, nullptr);
  storage::AppointmentFile* file = list->listView()->file();
  for (int h : {9, 11}) {
    appointments::Appointment a = appointments::newAppointment(file);
    a.record.key = {6, app->calendars.mainCalendar()->dateToDayNumber(10, 6, 2026), static_cast<std::uint8_t>(h), 0};
    a.editState = appointments::esKeyChanged;
    ASSERT_TRUE(appointments::storeAppointment(a, *file));
  }
  play();
  EXPECT_TRUE(View::commandEnabled(cmMonthCount));
  EXPECT_TRUE(View::commandEnabled(cmMonthTimes));

  script.clear();
  backend->pushKey(kbF8);  // no time grid in the new file
  backend->pushKey(kbShiftF8);
  backend->pushKey(kbEnter);  // June 2026, the main calendar's month
  play();
  EXPECT_THAT(questions(), ElementsAre("\x03Kein Zeitraster definiert!"));
  auto* overview = front<calendar_views::MonthOverviewWindow>();
  ASSERT_NE(overview, nullptr);
  EXPECT_EQ(overview->kind(), calendar_views::OverviewKind::counts);
  EXPECT_EQ(overview->dayList()->lineText(10), "Mi.,10. 6. ■■"_cp);
  EXPECT_EQ(overview->number, 2);
  EXPECT_TRUE(View::commandEnabled(cmMonthCount));
  EXPECT_FALSE(View::commandEnabled(cmMonthTimes)) << "a count overview is in front";
  EXPECT_NE(statusRow().find("Umschalt-F8 Monat ändern"), std::string::npos) << statusRow();

  // In front, Shift+F8 shows another month in the same window.
  backend->pushKey(kbShiftF8);
  backend->pushKey(kbAltM);
  backend->pushText("7");
  backend->pushKey(kbEnter);
  play();
  EXPECT_EQ(front<calendar_views::MonthOverviewWindow>(), overview);
  EXPECT_EQ(overview->data().month(), 7);
  EXPECT_EQ(app->desktop()->windows().size(), 2u);
}

}  // namespace
}  // namespace app::testing
