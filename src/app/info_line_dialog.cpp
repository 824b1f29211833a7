/*
 * Passes the info-line setting through a one-box dialog as a bit mask, then applies it before
 * saving, so the saving callback already sees the new state.
 */
#include "app/info_line_dialog.h"

#include <cstdint>
#include <memory>

#include "app/commands.h"
#include "app/main_application.h"
#include "platform/cp437.h"
#include "textui/button.h"
#include "textui/cluster.h"
#include "textui/dialog.h"

namespace app {

using namespace textui;

void runInfoLineDialog(MainApplication& application, const std::function<void()>& saveSettings) {
  Dialog dialog(Rect(0, 0, 40, 7), "Statuszeile");
  dialog.options |= ofCentered;
  dialog.helpCtx = hcInfoLineDialog;
  auto* box = dialog.insert(std::make_unique<CheckBoxes>(
      Rect(3, 2, 37, 3), std::vector<std::string>{std::string("~D~atum und Uhrzeit anzeigen"_cp)}));
  box->helpCtx = hcInfoLineDialog;
  dialog.insert(okButton(Rect(9, 4, 19, 6)));
  dialog.insert(backButton(Rect(21, 4, 31, 6)));
  // Selected after the buttons are inserted, so the dialog opens with the focus on the check box.
  box->select();

  std::uint16_t data = application.infoLineOn() ? 1 : 0;
  Command answer = application.executeDialog(dialog, &data);
  if (answer == cmCancel) return;
  // Bit 0 is the only check box: 1 means on, 0 off.
  bool on = (data & 1) != 0;
  if (answer == cmOK && on != application.infoLineOn()) application.setInfoLine(on);
  if (saveSettings) saveSettings();
}

}  // namespace app
