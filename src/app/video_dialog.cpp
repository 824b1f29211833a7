/*
 * Lets the user pick between two screen heights and passes a changed choice to the backend as a
 * request. The width is kept as it is.
 */
#include "app/video_dialog.h"

#include <memory>

#include "app/commands.h"
#include "app/main_application.h"
#include "textui/button.h"
#include "textui/cluster.h"
#include "textui/dialog.h"

namespace app {

using namespace textui;

namespace {
constexpr HelpContext hcVideoModes = 1600;
constexpr int kFewLines = 25, kManyLines = 50;
}  // namespace

void runVideoModeDialog(MainApplication& application) {
  if (application.screenKind() == ScreenKind::monochrome) return;
  Dialog dialog(Rect(0, 0, 37, 7), "Videomodus");
  dialog.options |= ofCentered;
  auto* modes = dialog.insert(std::make_unique<RadioButtons>(
      Rect(2, 2, 22, 4), std::vector<std::string>{"~2~5    Zeilen", "~4~3/50 Zeilen"}));
  modes->helpCtx = hcVideoModes;
  auto ok = std::make_unique<Button>(Rect(25, 2, 35, 4), "~O~K", cmOK, bfDefault);
  ok->helpCtx = hcOkButton;
  dialog.insert(std::move(ok));
  dialog.insert(backButton(Rect(25, 4, 35, 6)));
  modes->select();

  const Point size = application.backend().size();
  // Anything above 25 rows counts as the second choice. On a screen of 60 rows that choice is
  // preselected, and confirming it unchanged leaves the 60 rows alone; only picking the first one
  // asks for 25.
  const std::uint16_t before = size.y > kFewLines ? 1 : 0;
  std::uint16_t chosen = before;
  if (application.executeDialog(dialog, &chosen) != cmOK || chosen == before) return;
  application.backend().requestScreenSize({size.x, chosen == 1 ? kManyLines : kFewLines});
}

}  // namespace app
