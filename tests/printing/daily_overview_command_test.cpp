// "~D~rucken" of the daily overview: the job over the loaded appointment files with the
// printer's settings, under its own wait notice, the period written back in order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "appointments/loaded_files.h"
#include "overview_fixture.h"
#include "printing/daily_overview_command.h"
#include "storage/appointment_file.h"

namespace printing {
namespace {

using namespace testing_support;
using ::testing::ElementsAre;

// Adds to the daily overview fixture what the command takes from outside its arguments: the loaded
// appointment files and the hint texts. Both are reached through free functions and outlive a
// test, so TearDown resets them.
class DailyOverviewCommand : public DailyOverviewTest {
 protected:
  void SetUp() override {
    DailyOverviewTest::SetUp();
    // Any other context yields "Hinweis" and its number, so a notice from a different operation
    // would show up in the list of wait notices instead of passing unseen.
    storage::storageHooks().hintText = [](int context) {
      return context == hcWaitPrintDailyOverview ? std::string("Tagesübersicht wird gedruckt ..."_cp)
                                                 : "Hinweis " + std::to_string(context);
    };
    printer.settings = plainSettings(20, 0);
  }
  void TearDown() override {
    // Files left loaded would still be there for the next test, whose output could then contain
    // this one's appointments.
    appointments::loadedFiles().disposeAll();
    storage::storageHooks().hintText = {};
    DailyOverviewTest::TearDown();
  }
};

TEST_F(DailyOverviewCommand, PrintsTheLoadedFilesAndPutsThePeriodBackInOrder) {
  // The answer has to be queued before the open call, because PRIVAT.TQ7 does not exist yet and
  // opening it asks the question.
  script.answer(common::cmYes);  // "Neue Datei anlegen?"
  storage::AppointmentFile* loaded = appointments::loadedFiles().findOrOpenFile(drive.dos("PRIVAT.TQ7"));
  ASSERT_NE(loaded, nullptr);
  appointments::Appointment a = appointments::newAppointment(loaded);
  // With 255 in place of an hour the appointment has no time, so "Markt" is printed below without
  // one.
  a.record.key = {6, day(6, 1, 2024), 255, 255};
  a.record.text = "Markt";
  a.editState = appointments::esKeyChanged;
  ASSERT_TRUE(appointments::storeAppointment(a, *loaded));
  // Forgets the dialog about the new file, so that the notices and messages checked at the end
  // come from the command alone.
  script.clear();
  // The bounds are set the wrong way round, 7 to 5 January. The command must print 5, 6 and 7 and
  // leave the settings in that order too.
  printer.settings.overviewFrom = day(7, 1, 2024);
  printer.settings.overviewTo = day(5, 1, 2024);
  EXPECT_EQ(printDailyOverviewCommand(printer, calendars), OverviewResult::printed);
  EXPECT_EQ(printer.settings.overviewFrom, day(5, 1, 2024));
  EXPECT_EQ(printer.settings.overviewTo, day(7, 1, 2024));
  EXPECT_EQ(printed(), jobStart(false, 60, 0) + " 5. \r\n 6. \r\n\rMarkt\r\n\r 7. \r\n" + kJobEnd);
  // Only its own notice, while the days' appointments are loaded too.
  EXPECT_THAT(script.waitNotices(), ElementsAre(std::string("Tagesübersicht wird gedruckt ..."_cp), ""));
  EXPECT_THAT(messages(), ElementsAre(toldFile()));
}

TEST_F(DailyOverviewCommand, BoundsOfZeroBecomeTheCurrentDayInTheSettings) {
  EXPECT_EQ(printDailyOverviewCommand(printer, calendars), OverviewResult::printed);
  // The fixture's current day is 15 January 2024. Both bounds are written back as that day, so the
  // settings no longer hold zero after the job.
  EXPECT_EQ(printer.settings.overviewFrom, day(15, 1, 2024));
  EXPECT_EQ(printer.settings.overviewTo, day(15, 1, 2024));
}

TEST_F(DailyOverviewCommand, WithoutACalendarTheSettingsStay) {
  calendar::CalendarSet none;
  EXPECT_EQ(printDailyOverviewCommand(printer, none), OverviewResult::noCalendar);
  // The command gives up before it replaces zero bounds by the current day; otherwise the 15th
  // would stand here although nothing was printed.
  EXPECT_EQ(printer.settings.overviewFrom, calendar::noDate);
  EXPECT_THAT(messages(), ElementsAre("\x03" "Kein Kalender geladen!"));
  EXPECT_THAT(script.waitNotices().back(), "") << "the notice goes again";
}

}  // namespace
}  // namespace printing
