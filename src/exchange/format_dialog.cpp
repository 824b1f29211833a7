/*
 * Asks for an export format and returns it as an ExportKind, through a modal dialog when an
 * application is running and through the prompter otherwise. Both ways offer the same list and
 * yield an index into it, which is range-checked and then mapped to the kind.
 */
#include "exchange/format_dialog.h"

#include <memory>
#include <string>
#include <vector>

#include "common/prompter.h"
#include "exchange/export_appointments.h"
#include "textui/application.h"
#include "textui/button.h"
#include "textui/cluster.h"
#include "textui/dialog.h"

namespace exchange {

namespace {

const std::vector<std::string>& entries() {
  static const std::vector<std::string> e{"~M~olvenda/Q7 (.TQ7)", "~d~Base       (.DBF)", "~A~SCII       (.TXT)",
                                          "~i~Calendar   (.ICS)"};
  return e;
}

// Parallel to entries(): the position of a label is the index of its kind, so both lists must be
// changed together. Choosing "~d~Base" gives 1, hence ExportKind::dbase.
constexpr ExportKind kinds[] = {ExportKind::appointmentFile, ExportKind::dbase, ExportKind::commaSeparated,
                                ExportKind::icalendar};

}  // namespace

std::optional<ExportKind> askExportKind() {
  int chosen = common::choiceCancelled;
  if (textui::Application* app = textui::Application::current()) {
    using textui::Rect;
    textui::Dialog dialog(Rect(0, 0, 29, 10), "Dateiformat:");
    dialog.options |= textui::ofCentered;
    dialog.helpCtx = hcExportFormat;
    auto* radio = dialog.insert(std::make_unique<textui::RadioButtons>(Rect(2, 2, 27, 6), entries()));
    dialog.insert(textui::okButton(Rect(3, 7, 13, 9)));
    dialog.insert(textui::backButton(Rect(15, 7, 25, 9)));
    radio->select();
    // The dialog owns the radio buttons, so their value is read before it goes out of scope; any
    // other way of closing leaves choiceCancelled.
    if (app->executeDialog(dialog) == textui::cmOK) chosen = radio->value;
  } else {
    chosen = common::prompter().chooseWithLayout("Dateiformat:", "", entries(), common::ChoiceLayout{29, 10, hcExportFormat});
  }
  if (chosen < 0 || chosen >= static_cast<int>(std::size(kinds))) return std::nullopt;
  return kinds[chosen];
}

}  // namespace exchange
