/*
 * Asks for the kind of a new calendar in a modal dialog and has the calendar set add one of that
 * kind. The index of the chosen radio button is itself the kind number, so the order of the labels
 * must not change on its own.
 */
#include "app/calendar_type_dialog.h"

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

int runCalendarTypeDialog(MainApplication& application) {
  Dialog dialog(Rect(0, 0, 46, 11), std::string("Kalendertyp wählen"_cp));
  dialog.options |= ofCentered;
  auto* kinds = dialog.insert(std::make_unique<RadioButtons>(
      Rect(2, 2, 32, 4), std::vector<std::string>{"~G~regorianisch", "~E~nglisch"}));
  kinds->helpCtx = hcCalendarType;
  auto* ok = dialog.insert(std::make_unique<Button>(Rect(34, 3, 44, 5), "O~K~", cmOK, bfDefault));
  ok->helpCtx = hcOkButton;
  auto* back = dialog.insert(std::make_unique<Button>(Rect(34, 5, 44, 7), std::string("~Z~urück"_cp), cmCancel, bfNormal));
  back->helpCtx = hcBackButton;
  // The buttons were inserted after the radio buttons, so the focus is put on the radio buttons
  // explicitly.
  kinds->select();

  std::uint16_t choice = 0;
  if (application.executeDialog(dialog, &choice) == cmCancel) return -1;
  return choice;
}

void newCalendarCommand(MainApplication& application) {
  int kind = runCalendarTypeDialog(application);
  // Kind 0 is a valid choice; only the -1 of a cancelled dialog is left out.
  if (kind >= 0) application.calendars.addNewCalendar(kind);
}

}  // namespace app
