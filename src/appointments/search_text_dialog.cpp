/*
 * Runs one modal dialog and turns its answer into a SearchText. The controls exchange their values
 * through a data record whose fields follow the order in which the input line and the check box
 * are inserted, so inserting, filling and reading must stay in step.
 */
#include "appointments/search_text_dialog.h"

#include "platform/cp437.h"
#include "textui/application.h"
#include "textui/button.h"
#include "textui/cluster.h"
#include "textui/dialog_data.h"
#include "textui/input_line.h"
#include "textui/label.h"

namespace appointments {

using textui::Rect;

SearchText askSearchText() {
  SearchText result;
  textui::Application* app = textui::Application::current();
  if (app == nullptr) return result;
  textui::Dialog dialog(Rect(0, 0, 42, 11), "Test suchen");
  dialog.options |= textui::ofCentered;
  auto* text = dialog.insert(std::make_unique<textui::InputLine>(Rect(2, 3, 40, 4), 255));
  text->helpCtx = hcSearchText;
  dialog.insert(std::make_unique<textui::Label>(Rect(1, 2, 40, 3), "Zu suchender ~T~ext:", text));
  auto* caseBox = dialog.insert(std::make_unique<textui::CheckBoxes>(
      Rect(2, 5, 40, 6), std::vector<std::string>{std::string("~G~roß-/Kleinschreibung ignorieren"_cp)}));
  caseBox->helpCtx = hcSearchIgnoreCase;
  dialog.insert(textui::okButton(Rect(10, 8, 20, 10)));
  dialog.insert(textui::backButton(Rect(22, 8, 32, 10)));
  text->select();

  textui::DataRecord rec;
  // The word 1 sets bit 0, so the box starts ticked. Leaving without OK, or having no application,
  // returns the defaults: empty text and case ignored.
  rec.putString("", 255).putWord(1);
  if (app->executeDialog(dialog, rec.data()) != textui::cmOK) return result;
  textui::DataReader in(rec.data());
  result.text = in.string(255);
  result.ignoreCase = (in.word() & 1) != 0;
  return result;
}

}  // namespace appointments
