// The tool commands as the wiring gives them: the calculator and the ASCII table as
// numbered windows that the desktop file can store, the system information, and the
// commands of this part never greyed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/app_fixture.h"
#include "app/platform_hooks.h"
#include "app/subsystem_wiring.h"
#include "textui/object_stream.h"
#include "tools/calculator_window.h"
#include "tools/character_table.h"

namespace app::testing {
namespace {

using namespace textui;

class ToolCommandsTest : public AppFixture {
 protected:
  ToolCommandsTest() { wireSubsystems(*app, startup); }
  StartupHooks startup;
};

TEST_F(ToolCommandsTest, CalculatorAndAsciiTableAreNumberedStorableWindows) {
  command(cmCalculator);
  command(cmAsciiTable);
  command(cmCalculator);  // the open one comes to the front
  play();
  auto windows = app->desktop()->windows();
  ASSERT_EQ(windows.size(), 2u);
  auto* calculator = dynamic_cast<tools::CalculatorWindow*>(windows.front());
  auto* table = dynamic_cast<tools::CharacterTableWindow*>(windows.back());
  ASSERT_NE(calculator, nullptr);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(calculator->number, 1);
  EXPECT_EQ(table->number, 2);
  EXPECT_EQ(calculator->helpCtx, hcCalculator);
  EXPECT_EQ(table->helpCtx, hcAsciiTable);
  EXPECT_EQ(calculator->getBounds().a, (Point{5, 3})) << "column 5, row 3 of the desktop";
  EXPECT_EQ(table->getBounds().a, (Point{(80 - 34) / 2, (22 - 12) / 2})) << "centred";
  EXPECT_NE(statusRow().find("Zahlen und Rechenzeichen"), std::string::npos) << statusRow();

  // The kinds are known once the wiring ran.
  for (View* w : windows) {
    MemoryStream s;
    ObjectWriter(s).writeView(w);
    EXPECT_TRUE(s.ok());
    s.rewind();
    std::unique_ptr<View> back = ObjectReader(s).readView();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(typeid(*back), typeid(*w));
  }
}

TEST_F(ToolCommandsTest, SystemInformationCountsCalendarsAndTheCommandsAreNotGreyed) {
  app->calendars.addNewCalendar(0);
  command(cmSystemInfo);
  backend->pushAction([&] {
    EXPECT_NE(screenText().find("Systeminformationen"), std::string::npos);
    EXPECT_NE(screenText().find("0 geladene Termindateien"), std::string::npos);
    EXPECT_NE(screenText().find("1 geladene Kalendarien"), std::string::npos) << screenText();
  });
  backend->pushKey(kbEnter);
  play();
  EXPECT_EQ(screenText().find("Systeminformationen"), std::string::npos) << "closed with O~k~";
  for (Command c : {cmCalculator, cmAsciiTable, cmSystemInfo, cmDosShell, cmConfigFile, cmAutoexec}) {
    EXPECT_EQ(app->notYetBuilt.count(c), 0u) << c;
    EXPECT_TRUE(View::commandEnabled(c)) << c;
  }
  for (Command c : {cmSystemInfo, cmDosShell, cmConfigFile, cmAutoexec})
    EXPECT_TRUE(app->commandHandlers.count(c) == 1 && app->commandHandlers[c]) << c;
}

}  // namespace
}  // namespace app::testing
