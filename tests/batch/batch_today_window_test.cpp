// "molvenda --today FILE" lists exactly the lines of the today window that
// "/hFILE" opens, for the same file contents, configuration and date.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "batch/appointment_files.h"
#include "batch/batch_mode.h"
#include "batch/batch_run.h"
#include "app/platform_hooks.h"
#include "app/startup.h"
#include "app/subsystem_wiring.h"
#include "appointments/appointment.h"
#include "appointments/appointment_list_view.h"
#include "appointments/appointment_list_window.h"
#include "appointments/appointment_store.h"
#include "appointments/loaded_files.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/fact_cache.h"
#include "recurrence/recurrence_rule.h"
#include "storage/appointment_file.h"
#include "storage/storage_status.h"
#include "support/host_files.h"
#include "support/scoped_env.h"
#include "support/unprivileged.h"

namespace app {
namespace {

using batch::testing::day;
using batch::testing::Strings;

class BatchTodayWindowTest : public testing::AppFixture {
 protected:
  // Thursday 2 October 2025, the day before the Day of German Unity.
  platform::ScopedClock clock{platform::DateTime{2025, 10, 2, 9, 0, 0, 0}};
  // --today keeps its table of appointments announced ahead in the drive, at once.
  support::ScopedEnv cache{"XDG_CACHE_HOME", work.host("cache")};
  platform::ScopedFactCacheSettleTime settle{std::chrono::nanoseconds(0)};

  void makeFile(const std::string& base) {
    const recurrence::RecurrenceRule weekly = batch::testing::weeklyRule(day(11, 9, 2025), 3);  // Thursdays
    batch::testing::makeAppointmentFile(work, base,
                                        {
                                            {day(2, 10, 2025), 14, 30, "Zahnarzt am %DWT"},
                                            {day(2, 10, 2025), -1, 0, "Müll rausstellen am %DT."},
                                            {day(2, 10, 2025), 8, 0, "Früh"},
                                            {day(1, 10, 2025), 8, 0, "Gestern"},
                                            {day(3, 10, 2025), 10, 0, "Feiertag, global angekündigt"},
                                            {day(4, 10, 2025), 10, 0, "Samstag mit zwei Tagen", 2},
                                            {day(5, 10, 2025), 10, 0, "Sonntag mit zwei Tagen", 2},
                                            {day(6, 10, 2025), 9, 15, "Montag, ein Werktag", 1, true},
                                            {day(7, 10, 2025), 9, 15, "Dienstag, ein Werktag", 1, true},
                                            {day(20, 11, 2025), -1, 0, "Weit weg", 30, true},
                                            {day(11, 9, 2025), 18, 0, "Chor (Serie)", 0, false, weekly},
                                        });
  }

  // The lines of the window that "/hNAME" opens.
  Strings windowLines(const std::string& name) {
    StartupHooks hooks;
    SearchPlaces places = currentSearchPlaces();
    addPlatformHooks(hooks, places);
    wireSubsystems(*app, hooks);
    EXPECT_EQ(runStartup(app->config, {"/h" + name}, hooks), StartupOutcome::runEventLoop);
    Strings lines;
    auto windows = app->desktop()->windows();
    EXPECT_EQ(windows.size(), 1u);
    if (windows.empty()) return lines;
    appointments::AppointmentListView* view = appointments::listViewOf(windows[0]);
    EXPECT_NE(view, nullptr);
    if (view == nullptr) return lines;
    for (int i = 0; i < view->range(); ++i) lines.push_back(platform::cp437ToUtf8(view->getText(i, 255)));
    // The first line is on the screen too.
    app->redraw();
    bool shown = false;
    for (const std::string& row : rows(0, 25))
      if (!lines.empty() && row.find(lines.front()) != std::string::npos) shown = true;
    EXPECT_TRUE(shown) << lines.front();
    app.reset();
    appointments::loadedFiles().disposeAll();
    return lines;
  }

  Strings batchLines(const std::string& name) {
    const batch::testing::BatchRun run = batch::testing::runBatchInMemory({"--today", name});
    EXPECT_EQ(run.code, 0);
    return run.lines();
  }
};

TEST_F(BatchTodayWindowTest, ListsWhatTheTodayWindowShows) {
  support::writeHostFile(work.host("MV4.CFG"),
                         "LadeKalender=DEUTSCH\r\nVoranzeige=1\r\nAutomatischUebertragen=1\r\n");
  // Two equal files, since the automatic transfer changes the one it reads.
  makeFile("FENSTER");
  makeFile("STAPEL");
  const Strings window = windowLines("FENSTER");
  const Strings batch = batchLines("STAPEL");
  EXPECT_EQ(batch, window);
  // What the two agree on is the today list, not an empty one.
  EXPECT_EQ(batch, (Strings{" 2.10. 2025, 08:00 Früh", " 2.10. 2025, 14:30 Zahnarzt am Donnerstag",
                            " 2.10. 2025, 18:00 Chor (Serie)", " 2.10. 2025,       Müll rausstellen am 2.",
                            " 3.10. 2025, 10:00 Feiertag, global angekündigt",
                            " 4.10. 2025, 10:00 Samstag mit zwei Tagen", " 6.10. 2025, 09:15 Montag, ein Werktag"}));
}

// Without the automatic transfer --today only reads the file, and takes what is
// announced ahead from its table (made by the first run, read by the second); the
// window reads every appointment of the coming weeks.
TEST_F(BatchTodayWindowTest, ListsWhatTheTodayWindowShowsThroughTheTable) {
  support::writeHostFile(work.host("MV4.CFG"), "LadeKalender=DEUTSCH\r\nVoranzeige=1\r\n");
  makeFile("PRIVAT");
  const Strings first = batchLines("PRIVAT");
  EXPECT_FALSE(std::filesystem::is_empty(work.host("cache") + "/molvenda"));
  const Strings second = batchLines("PRIVAT");
  const Strings window = windowLines("PRIVAT");
  EXPECT_EQ(first, window);
  EXPECT_EQ(second, window);
  EXPECT_EQ(second, (Strings{" 2.10. 2025, 08:00 Früh", " 2.10. 2025, 14:30 Zahnarzt am Donnerstag",
                             " 2.10. 2025,       Müll rausstellen am 2.",
                             " 3.10. 2025, 10:00 Feiertag, global angekündigt",
                             " 4.10. 2025, 10:00 Samstag mit zwei Tagen", " 6.10. 2025, 09:15 Montag, ein Werktag"}));
}

// A file the user may not write (an installed demo, a colleague's file) is listed as
// it stands, and the user is told that its series are not carried on; with the
// automatic transfer on, --today failed with "Dateizugriff verweigert!" instead.
TEST_F(BatchTodayWindowTest, AFileThatCannotBeWrittenIsListedWithoutTheTransfer) {
  support::writeHostFile(work.host("MV4.CFG"),
                         "LadeKalender=DEUTSCH\r\nVoranzeige=1\r\nAutomatischUebertragen=1\r\n");
  makeFile("GETEILT");
  const std::string before = support::readHostFile(work.host("GETEILT.TQ7"));
  for (const char* name : {"GETEILT.TQ7", "GETEILT.TDX"}) ::chmod(work.host(name).c_str(), 0444);
  ::chmod(work.hostRoot().c_str(), 0777);  // the child may reach the files and keep its table
  ::chmod(program.hostRoot().c_str(), 0755);  // and read the calendar
  support::runUnprivileged([&] {
    const batch::testing::BatchRun run = batch::testing::runBatchInMemory({"--today", "GETEILT"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "Datei schreibgeschützt: Wiederholungen werden nicht übertragen.\n");
    EXPECT_EQ(run.lines(), (Strings{" 2.10. 2025, 08:00 Früh", " 2.10. 2025, 14:30 Zahnarzt am Donnerstag",
                                    " 2.10. 2025,       Müll rausstellen am 2.",
                                    " 3.10. 2025, 10:00 Feiertag, global angekündigt",
                                    " 4.10. 2025, 10:00 Samstag mit zwei Tagen",
                                    " 6.10. 2025, 09:15 Montag, ein Werktag"}));
  });
  EXPECT_EQ(support::readHostFile(work.host("GETEILT.TQ7")), before);
}

}  // namespace
}  // namespace app
