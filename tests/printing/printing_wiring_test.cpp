// The printer in the application: the channel opened on LPT1 when the application
// is built (creating nothing), the driver and definition of the start-up ("/t",
// "/d", MV4.CFG), and the settings commands of the print menu.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/app_fixture.h"
#include "app/platform_hooks.h"
#include "app/startup.h"
#include "app/subsystem_wiring.h"
#include "calendar/gregorian_calendar.h"
#include "common/scripted_prompter.h"
#include "platform/cp437.h"
#include "printing/driver_file.h"
#include "printing/printer.h"
#include "printing/printer_definition.h"
#include "support/host_files.h"
#include "support/scoped_env.h"

namespace app::testing {
namespace {

using namespace textui;
using ::testing::HasSubstr;

// Puts the printer wiring into a running application: the constructor adds the platform hooks to
// the start-up hooks and wires the subsystems, so each test begins with app->printer in place.
// Tests then drive it in two ways, by a command event sent through command() or by runStartup()
// with the same hooks. Dialogs take their input from keys pushed to the backend beforehand, and
// questions to the user end up in the script, where a test can count them.
class PrintingWiring : public AppFixture {
 protected:
  // The members below are already constructed when this body runs, so the environment settings and
  // the scripted prompter are in force while the subsystems are wired.
  PrintingWiring() {
    places = currentSearchPlaces();
    addPlatformHooks(hooks, places);
    wireSubsystems(*app, hooks);
  }
  // Delivers the command straight to the application and returns when its handler is done. A
  // handler that opens a dialog needs its keys pushed before this call.
  void command(CommandId c) {
    Event e;
    e.what = evCommand;
    e.message.command = c;
    app->handleEvent(e);
  }

  // A directory that is not made here, so that a test can tell whether opening the printer creates
  // anything in it.
  support::ScopedEnv data{"XDG_DATA_HOME", work.host("data")};
  support::ScopedEnv lpt1{"MV4_LPT1", nullptr};
  common::ScriptedPrompter script;
  // Declared after script, which it refers to, and so destroyed before it.
  common::ScopedPrompter installed{script};
  SearchPlaces places;
  StartupHooks hooks;
};

TEST_F(PrintingWiring, TheChannelIsOpenOnLpt1AndNothingIsCreated) {
  ASSERT_TRUE(app->printer);
  EXPECT_TRUE(app->printer->channel.isOpen());
  EXPECT_EQ(app->printer->channel.name(), "LPT1");
  EXPECT_EQ(app->printer->settings.portName, "LPT1");
  EXPECT_EQ(app->printer->driver, printing::builtInDriver());
  EXPECT_FALSE(std::filesystem::exists(work.host("data")));
}

TEST_F(PrintingWiring, SettingsCommandsAndTheDailyOverviewAreOnTheOtherPrintJobsStillGreyed) {
  for (CommandId c : {cmPrinterDriver, cmPrinterPort, cmLoadPrintSettings, cmSavePrintSettings, cmYearLayout,
                      cmYearWeeksMonths, cmYearHolidays, cmDailyPeriod, cmDailyFormat, cmDailyLayout, cmDailyHead,
                      cmDailyHeadAttributes, cmDailyInfoFirst, cmDailyInfoOther, cmDailyInfoFirstAttributes,
                      cmDailyInfoOtherAttributes}) {
    EXPECT_EQ(app->notYetBuilt.count(c), 0u) << c;
    // The count is tested first because operator[] would insert an empty handler for a missing
    // command; the second half also refuses an entry without a function.
    EXPECT_TRUE(app->commandHandlers.count(c) == 1 && app->commandHandlers[c]) << c;
  }
  // The print jobs themselves are held to the same two conditions as the settings commands above.
  for (CommandId c : {cmPrintYearCalendar, cmPrintDailyOverview, cmPrintMarked, cmPrintAll}) {
    EXPECT_EQ(app->notYetBuilt.count(c), 0u) << c;
    EXPECT_TRUE(app->commandHandlers.count(c) == 1 && app->commandHandlers[c]) << c;
  }
}

TEST_F(PrintingWiring, TheCommandsOpenTheirDialogs) {
  struct Case {
    CommandId command;
    const char* title;
  };
  const Case cases[] = {{cmYearLayout, "Jahreskalender"},
                        {cmDailyFormat, "Tagesübersicht - Format"},
                        {cmDailyInfoOther, "Nebenkalender"},
                        {cmDailyInfoFirstAttributes, "Hauptkalender"},
                        {cmPrinterPort, "Druckeranschluß"},
                        {cmPrinterDriver, "Druckertreiber"},
                        {cmSavePrintSettings, "Druckerdefinition speichern"},
                        {cmDailyPeriod, "Zeitraum angeben:"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    std::string screen;
    // Runs from the queue while the dialog is open and copies the 25 rows of the screen. Read
    // after command() returns, the screen would no longer have to show the dialog.
    backend->pushAction([&] {
      app->redraw();
      for (const std::string& line : rows(0, 25)) screen += line + "\n";
    });
    // Queued behind the action, so the dialog closes only after its screen has been taken.
    backend->pushKey(kbEsc);
    command(c.command);
    EXPECT_THAT(screen, HasSubstr(c.title));
  }
  // "O~k~" in the format dialog stores into the application's settings.
  backend->pushKey(kbAltC);
  backend->pushText("120");
  backend->pushKey(kbEnter);
  command(cmDailyFormat);
  EXPECT_EQ(app->printer->settings.overviewCharsPerLine, 120);
}

TEST_F(PrintingWiring, DriverAndDefinitionOfTheStartUp) {
  // A definition in the current directory that switches notes off and prints into a file.
  printing::PrintSettings s;
  s.insertNotes = 0;
  s.portName = work.dos("AUS.PRN");
  // The extension PDF means a printer definition here, not a document. "/dbuero" below names it in
  // lower case and without the extension.
  ASSERT_TRUE(printing::writePrinterDefinition(s, work.dos("BUERO.PDF")));
  AppConfig config;
  ASSERT_EQ(runStartup(config, {"/tescp2", "/dbuero"}, hooks), StartupOutcome::runEventLoop);
  printing::PrinterDriver escp2;
  // Loaded a second time, directly by its path, to have something to compare the application's
  // driver with.
  ASSERT_TRUE(printing::loadPrinterDriver(escp2, "C:" + std::string(MOLVENDA_PROGRAM_DIR) + "/ESCP2.Q7P"));
  EXPECT_EQ(app->printer->driver, escp2) << "the shipped driver, found in the program directory";
  EXPECT_EQ(app->printer->settings.driverFileName, "escp2");
  EXPECT_EQ(app->printer->settings.insertNotes, 0);
  // The port of the definition is not only stored: the channel has moved from LPT1 to the file.
  EXPECT_EQ(app->printer->channel.name(), work.dos("AUS.PRN"));
  EXPECT_TRUE(script.questions().empty());
}

TEST_F(PrintingWiring, DriverOfTheConfigurationFile) {
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the start-up reads it.
  std::ofstream(work.host("MV4.CFG")) << "Druckertreiber=TEXT.Q7P\r\n";
  AppConfig config;
  ASSERT_EQ(runStartup(config, {}, hooks), StartupOutcome::runEventLoop);
  EXPECT_EQ(app->printer->driver, printing::PrinterDriver{});
  EXPECT_EQ(app->printer->settings.driverFileName, "TEXT.Q7P");
  // One that is not there: the file-error dialog, and the built-in driver stays.
  std::ofstream(work.host("MV4.CFG")) << "Druckertreiber=FEHLT.Q7P\r\n";
  // Undoes the first start-up. With the TEXT driver still in place, the checks below could not
  // show that the built-in one survives a failed load.
  app->printer->driver = printing::builtInDriver();
  app->printer->settings.driverFileName.clear();
  ASSERT_EQ(runStartup(config, {}, hooks), StartupOutcome::runEventLoop);
  EXPECT_EQ(app->printer->driver, printing::builtInDriver());
  EXPECT_EQ(app->printer->settings.driverFileName, "");
  // The script was not cleared in between, so a count of one also shows that the first start-up
  // asked nothing.
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].type, common::Question::Type::fileError);
}

TEST_F(PrintingWiring, TheDailyOverviewPrintsIntoThePort) {
  auto c = std::make_unique<calendar::GregorianCalendar>();
  c->makeEmptyDefinition();
  c->setCurrentDate(5, 1, 2024);
  app->calendars.addCalendar(std::move(c));
  printing::Printer& printer = *app->printer;
  ASSERT_TRUE(printer.channel.openPrinterChannel(work.dos("TAG.PRN")));
  printer.driver = printing::PrinterDriver{};  // no control codes
  // This and the settings below strip heading, margins, blank lines and closing line, which leaves
  // a single line for the day to compare.
  printer.settings.mainItems = 0;
  printer.settings.headAtPageStart = 0;
  printer.settings.overviewTopMargin = 0;
  printer.settings.overviewLeftMargin = 0;
  printer.settings.dayBlankLines = 0;
  printer.settings.bottomLineKind = printing::lineNone;
  command(cmPrintDailyOverview);
  // The day 5 set above, padded to two places, with no control codes around it because the driver
  // is empty.
  EXPECT_EQ(support::readHostFile(work.host("TAG.PRN")), "\r 5. \r\n");
  // The test sets no period itself; the expected start is the current date of the main calendar.
  EXPECT_EQ(printer.settings.overviewFrom, app->calendars.mainCalendar()->currentDate());
  ASSERT_FALSE(script.questions().empty());
  EXPECT_THAT(script.questions().back().text, HasSubstr("Der Ausdruck steht in der Datei"));
}

}  // namespace
}  // namespace app::testing
