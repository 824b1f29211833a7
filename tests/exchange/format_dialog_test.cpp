/*
 * Runs the export format dialog on an 80 by 25 screen held in memory and checks its picture, its
 * help context and its answers. Keys and actions are queued on the backend first; askExportKind()
 * then works through them until the dialog closes.
 */
#include "exchange/format_dialog.h"

#include <gtest/gtest.h>

#include <memory>

#include "exchange/export_appointments.h"
#include "platform/cp437.h"
#include "textui/application.h"
#include "textui/backend/headless_backend.h"
#include "textui/keys.h"

namespace exchange {
namespace {

class FormatDialogTest : public ::testing::Test {
 protected:
  FormatDialogTest() {
    // The application takes ownership of the backend, so the plain pointer is fetched before the
    // move and is valid only as long as app lives.
    auto b = std::make_unique<textui::HeadlessBackend>(80, 25);
    backend = b.get();
    app = std::make_unique<textui::Application>(std::move(b));
    app->initialize();
  }
  textui::HeadlessBackend* backend = nullptr;
  std::unique_ptr<textui::Application> app;
};

TEST_F(FormatDialogTest, OffersTheFourKindsWithOkAndBack) {
  std::vector<std::string> screen;
  textui::HelpContext asked = textui::hcNoContext;
  // Queued ahead of the keys, this runs while the dialog is open and the first kind is still
  // marked. The rectangle excludes its right and bottom edges: 29 columns, 10 lines.
  backend->pushAction([this, &screen, &asked] {
    app->redraw();
    screen = backend->lines(textui::Rect(25, 7, 54, 17));
    asked = app->currentHelpCtx();
  });
  backend->pushKey(textui::kbDown);
  backend->pushKey(textui::kbEnter);
  EXPECT_EQ(askExportKind(), ExportKind::dbase);
  const std::vector<std::string> expected{
      "╔═[■]══ Dateiformat: ═══════╗",
      "║                           ║",
      "║  (•) Molvenda/Q7 (.TQ7)   ║",
      "║  ( ) dBase       (.DBF)   ║",
      "║  ( ) ASCII       (.TXT)   ║",
      "║  ( ) iCalendar   (.ICS)   ║",
      "║                           ║",
      "║     Ok    ▄   Zurück  ▄   ║",
      "║   ▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀   ║",
      "╚═══════════════════════════╝",
  };
  EXPECT_EQ(screen, expected);
  EXPECT_EQ(asked, hcExportFormat);  // F1 and the status line's hint
}

TEST_F(FormatDialogTest, BackAndEscapeChooseNothing) {
  backend->pushKey(textui::kbAltZ);
  EXPECT_EQ(askExportKind(), std::nullopt);
  backend->pushKey(textui::kbEsc);
  EXPECT_EQ(askExportKind(), std::nullopt);
  backend->pushKey(textui::kbAltI);
  backend->pushKey(textui::kbAltK);
  EXPECT_EQ(askExportKind(), ExportKind::icalendar);
}

}  // namespace
}  // namespace exchange
