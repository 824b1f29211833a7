/*
 * Lets the user delete lines from the login start file or insert one that starts the program.
 * editStartupBatch reads the lines and lends them to the dialog, which changes them in place and
 * rebuilds its list after each change. The file itself is written only after cmOK and only if
 * something was changed; otherwise the edited lines are dropped with the function's local vector.
 */
#include "app/startup_entry_dialog.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/main_application.h"
#include "app/startup_entry.h"
#include "common/prompter.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "platform/dos_names.h"
#include "platform/system_info.h"
#include "textui/button.h"
#include "textui/dialog.h"
#include "textui/file_dialog.h"
#include "textui/label.h"
#include "textui/list_viewer.h"
#include "textui/scroll_bar.h"

namespace app {

using namespace textui;

namespace {

// The dialog's own buttons, handled inside it.
constexpr Command cmDeleteLine = 1065, cmInsertEntry = 1066;
constexpr std::uint8_t kConfigHistory = 30;  // shared with the configuration editor

// The list box holds converted copies for display, while lines_ holds the stored text. Both use
// the same indexes, except that the list has one more item, the placeholder at index
// lines_.size().
class StartupBatchDialog : public Dialog {
 public:
  StartupBatchDialog(std::string fileName, std::vector<std::string>& lines)
      : Dialog(Rect(0, 0, 70, 15), std::move(fileName)), lines_(lines) {
    options |= ofCentered;
    helpCtx = hcStartupEntry;
    auto* bar = insert(std::make_unique<ScrollBar>(Rect(55, 2, 56, 13)));
    list_ = insert(std::make_unique<ListBox>(Rect(1, 2, 55, 13), 1, bar));
    insert(std::make_unique<Label>(Rect(1, 1, 13, 2), "~A~utoexec:", list_));
    insert(okButton(Rect(57, 2, 69, 4)));
    insert(backButton(Rect(57, 5, 69, 7)));
    insert(std::make_unique<Button>(Rect(57, 8, 69, 10), std::string("~L~öschen"_cp), cmDeleteLine, bfNormal));
    insert(std::make_unique<Button>(Rect(57, 11, 69, 13), std::string("~E~infügen"_cp), cmInsertEntry, bfNormal));
    refresh(0);
    list_->select();
  }

  bool changed() const { return changed_; }
  ListBox* list() const { return list_; }

  void handleEvent(Event& event) override {
    Dialog::handleEvent(event);
    if (event.what != evCommand) return;
    if (event.message.command == cmDeleteLine) {
      int at = list_->focused();
      if (at >= 0 && at < static_cast<int>(lines_.size())) {  // not the placeholder
        lines_.erase(lines_.begin() + at);
        changed_ = true;
        // The same index now holds the following line. After the last of three lines (index 2) is
        // deleted, two remain and index 2 is the placeholder.
        refresh(at);
      }
      clearEvent(event);
    } else if (event.message.command == cmInsertEntry) {
      insertEntry();
      clearEvent(event);
    }
  }

 private:
  // The lines as shown, with the placeholder (one blank) at the end.
  void refresh(int focus) {
    std::vector<std::string> shown;
    shown.reserve(lines_.size() + 1);
    for (const std::string& line : lines_) shown.push_back(startFileLineText(line));
    // Gives the end of the file a position of its own, so that an entry can be inserted after the
    // last line or into an empty file.
    shown.emplace_back(" ");
    list_->newList(std::move(shown));
    list_->focusItemNum(focus);
  }

  // Puts the new line before the focused one, or at the end when the placeholder has the focus. A
  // cancelled file dialog or a name without a host path leaves the lines and changed_ as they
  // were.
  void insertEntry() {
    std::optional<std::string> chosen = fileDialog("*.CFG", std::string("Konfigurationsdatei wählen"_cp), "~D~ateiname:",
                                                   kConfigHistory);
    if (!chosen) return;
    std::string config;
    if (platform::hostPathOf(*chosen, config) != platform::dosOk) return;
    std::string program = platform::programHostFile();
    // A bare command name is left for the shell to find through its own PATH.
    if (program.empty()) program = "molvenda";
    // With three lines the allowed positions are 0 to 3, where 3 appends.
    int at = std::clamp(list_->focused(), 0, static_cast<int>(lines_.size()));
    lines_.insert(lines_.begin() + at, startupEntryLine(program, config));
    changed_ = true;
    refresh(at);
  }

  // Belongs to the caller and must outlive the dialog.
  std::vector<std::string>& lines_;
  ListBox* list_;
  // Stays true once set: inserting a line and deleting it again still counts as a change.
  bool changed_ = false;
};

}  // namespace

void editStartupBatch(MainApplication& application) {
  std::string host = startFileHostPath();
  std::string dosName = startFileDosName(host);
  // An absent start file is reported and not created. The message shows the host path, because the
  // DOS name may be empty here.
  if (dosName.empty() || !platform::isExistingFile(dosName)) {
    common::prompter().showMessage(common::MessageKind::error,
                                   "\x03" + platform::hostNameToCp437(host) + " nicht gefunden!", common::buttonOK);
    return;
  }
  std::vector<std::string> lines;
  if (!readStartFile(dosName, lines)) return;
  StartupBatchDialog dialog(platform::hostNameToCp437(host), lines);
  // Leaving without a change writes nothing, so no backup copy is made either.
  if (application.executeDialog(dialog) != cmOK || !dialog.changed()) return;
  writeStartFile(dosName, lines);
}

}  // namespace app
