/*
 * Runs the time grid dialog on a headless 80 by 25 screen. editTimeGrid() returns only once the
 * dialog has closed, so keys, text and snapshots are queued beforehand and are worked off in that
 * order while it runs. The tests then look at the result, the file's settings, its changed flag
 * and the notices sent.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "appointments/time_grid_dialog.h"
#include "appointments_fixture.h"
#include "platform/cp437.h"
#include "textui/application.h"
#include "textui/backend/headless_backend.h"
#include "textui/keys.h"

namespace appointments {
namespace {

using testing_support::hm;

class TimeGridDialogTest : public testing_support::AppointmentsTest {
 protected:
  void SetUp() override {
    AppointmentsTest::SetUp();
    // The raw pointer is taken before the move, since b is empty afterwards. The application owns
    // the backend from then on.
    auto b = std::make_unique<textui::HeadlessBackend>(80, 25);
    backend = b.get();
    app = std::make_unique<textui::Application>(std::move(b));
    app->initialize();
  }
  void TearDown() override {
    // Destroys the application, and the backend with it, before the base fixture is taken down;
    // the backend pointer is invalid from here.
    app.reset();
    AppointmentsTest::TearDown();
  }
  // Only queues the picture: out is filled while the dialog runs and must outlive that call. The
  // redraw brings the screen up to date first. The rectangle excludes its right and lower edge,
  // giving 67 - 13 = 54 columns and 21 - 3 = 18 rows, the size of the dialog.
  void snapshot(std::vector<std::string>& out) {
    backend->pushAction([this, &out] {
      app->redraw();
      out = backend->lines(textui::Rect(13, 3, 67, 21));
    });
  }
  // Replaces the text of the input line reached by an Alt key.
  void retype(textui::KeyCode alt, std::string_view text) {
    backend->pushKey(alt);
    backend->pushText(text);
  }

  textui::HeadlessBackend* backend = nullptr;
  std::unique_ptr<textui::Application> app;
};

TEST_F(TimeGridDialogTest, ShowsTheFileSettings) {
  storage::FileSettings s = grid(8, 0, 18, 0, 30);
  s.defaultPriority = 7;
  openFile(s);
  std::vector<std::string> screen;
  snapshot(screen);
  // Esc has to be queued after the snapshot, or the dialog would be gone before its picture is
  // taken.
  backend->pushKey(textui::kbEsc);
  EXPECT_FALSE(editTimeGrid(*file));
  // Stops the test on a wrong row count, because the loop below indexes screen by the expected
  // rows.
  ASSERT_EQ(screen.size(), 18u);
  const std::vector<std::string> expected{
      "╔═[■]════════════════ Zeitraster ════════════════════╗",
      "║                                                    ║",
      "║  Verschieben:     Zuerst nach                      ║",
      "║  (•) hinten       [ ] Tag wechseln                 ║",
      "║  ( ) vorne        [ ] Feiertage überspringen       ║",
      "║                                                    ║",
      "║  Bestätigen:           Raster:                     ║",
      "║  ( ) Jede Verlegung     Abstand:     30   min      ║",
      "║  ( ) Nur Tagwechsel     Startzeit:   08:00  hh     ║",
      "║  (•) nein               Endzeit:     18:00  hh     ║",
      "║                                                    ║",
      "║ Voreinstellungen:                                  ║",
      "║  Priorität:   7         [X] Verschieben erlaubt    ║",
      "║                                                    ║",
      "║                                                    ║",
      "║                Ok    ▄     Zurück  ▄               ║",
      "║              ▀▀▀▀▀▀▀▀▀     ▀▀▀▀▀▀▀▀▀               ║",
      "╚════════════════════════════════════════════════════╝"};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(screen[i], expected[i]) << "row " << i;
}

TEST_F(TimeGridDialogTest, ErrorKeepsTheDialogOpenAndValidValuesAreTaken) {
  openFile(grid(8, 0, 18, 0, 30));
  retype(textui::kbAltA, "45");
  backend->pushKey(textui::kbEnter);  // 08:00 ... 18:00 is not whole steps of 45
  retype(textui::kbAltS, "07:45");  // the step field keeps the focus after the error
  retype(textui::kbAltA, "15");
  retype(textui::kbAltP, "99");
  // Now the values fit: 07:45 is 465 minutes or 31 steps of 15, and 18:00 is 1080 minutes or 72
  // steps. This second Enter closes the dialog.
  backend->pushKey(textui::kbEnter);
  EXPECT_TRUE(editTimeGrid(*file));
  // Only the first attempt was refused. Likewise the single 1050 below shows that the failed
  // attempt announced nothing.
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].text, std::string("\x03Start bzw. Endzeit außerhalb des Zeitrasters!"_cp));
  EXPECT_EQ(file->settings.gridStep, 15);
  EXPECT_EQ(file->settings.gridStart, hm(7, 45));
  EXPECT_EQ(file->settings.gridEnd, hm(18, 0));
  EXPECT_EQ(file->settings.defaultPriority, 99);
  EXPECT_TRUE(file->changed);
  EXPECT_EQ(notices.events(), std::vector<int>{1050});
}

TEST_F(TimeGridDialogTest, CancelChangesNothing) {
  openFile(grid(8, 0, 18, 0, 30));
  // Cleared by hand, so that the check at the end shows the effect of the dialog alone.
  file->changed = false;
  // 0 is a valid step meaning no grid, so it is Esc and not a refused value that keeps the 30.
  retype(textui::kbAltA, "0");
  backend->pushKey(textui::kbEsc);
  EXPECT_FALSE(editTimeGrid(*file));
  EXPECT_EQ(file->settings.gridStep, 30);
  EXPECT_FALSE(file->changed);
}

}  // namespace
}  // namespace appointments
