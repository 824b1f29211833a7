/*
 * Shows the registered windows by title and then selects or destroys the chosen one. The registry
 * is first brought in line with the desktop, then copied, and titles and windows keep the same
 * order, so the focused row is the index of the window.
 */
#include "app/window_list_dialog.h"

#include <memory>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/main_application.h"
#include "platform/cp437.h"
#include "textui/button.h"
#include "textui/dialog.h"
#include "textui/list_viewer.h"
#include "textui/scroll_bar.h"

namespace app {

using namespace textui;

namespace {

// Del acts like "~L~öschen", and that button ends the dialog with its command.
class WindowListDialog : public Dialog {
 public:
  WindowListDialog() : Dialog(Rect(0, 0, 61, 10), "Fenster-Liste") { options |= ofCentered; }

  // Del is caught before the base class, so the list does not see it. The button's command is
  // handled afterwards, because Dialog ends itself only for its standard answers.
  void handleEvent(Event& event) override {
    if (event.what == evKeyDown && event.key.keyCode == kbDel) {
      clearEvent(event);
      endModal(cmWindowListDelete);
      return;
    }
    Dialog::handleEvent(event);
    if (event.what == evCommand && event.message.command == cmWindowListDelete) {
      clearEvent(event);
      endModal(cmWindowListDelete);
    }
  }
};

}  // namespace

void runWindowListDialog(MainApplication& application) {
  if (application.desktop() != nullptr) application.windowRegistry().reconcile(*application.desktop());
  std::vector<Window*> windows = application.windowRegistry().windows();
  std::vector<std::string> titles;
  titles.reserve(windows.size());
  for (Window* w : windows) titles.push_back(w->getTitle(44));

  WindowListDialog dialog;
  auto* bar = dialog.insert(std::make_unique<ScrollBar>(Rect(46, 1, 47, 9)));
  auto* list = dialog.insert(std::make_unique<ListBox>(Rect(1, 1, 46, 9), 1, bar));
  list->helpCtx = hcWindowList;
  dialog.insert(okButton(Rect(48, 2, 59, 4)));
  auto* remove = dialog.insert(std::make_unique<Button>(Rect(48, 4, 59, 6), std::string("~L~öschen"_cp),
                                                        cmWindowListDelete, bfNormal));
  remove->helpCtx = hcWindowListDelete;
  dialog.insert(backButton(Rect(48, 6, 59, 8)));
  list->select();

  // The list box reads the titles through this pointer, so they must outlive the dialog.
  ListBox::Data data{&titles, 0};
  Command answer = application.executeDialog(dialog, &data);
  // The list position is the registry position.
  if (data.focused < 0 || static_cast<std::size_t>(data.focused) >= windows.size()) return;
  Window* chosen = windows[static_cast<std::size_t>(data.focused)];
  // The pointer was copied before the dialog ran, so it is checked against the desktop before use.
  if (application.desktop() == nullptr || !application.desktop()->contains(chosen)) return;
  if (answer == cmOK) {
    chosen->select();
    chosen->makeFirst();
  } else if (answer == cmWindowListDelete) {
    application.desktop()->destroy(chosen);  // no close check
    application.windowRegistry().leave(chosen);
  }
}

}  // namespace app
