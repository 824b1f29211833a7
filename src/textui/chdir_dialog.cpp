/*
 * Lets the user pick a directory by typing a name or walking a tree, and changes to it only when
 * OK is accepted. The tree is two parallel lists, drawn lines and full paths, so a line number
 * finds its path. Moving in the tree sends a broadcast that copies the path into the name line.
 * Choosing an entry or pressing a button leads to ChDirDialog::showDirectory, which checks the
 * name and then sets directory_, the tree and the name line together.
 */
#include "textui/chdir_dialog.h"

#include "platform/cp437.h"
#include "platform/directory.h"
#include "platform/dos_names.h"
#include "platform/upper_case.h"
#include "textui/button.h"
#include "textui/control_commands.h"
#include "textui/history.h"
#include "textui/label.h"
#include "textui/message_dialog.h"
#include "textui/scroll_bar.h"

namespace textui {

namespace {
// "C:\DOS" becomes "C:\DOS\" and "C:\" stays as it is, so a name can be appended directly.
std::string withBackslash(std::string s) {
  if (s.empty() || s.back() != '\\') s += '\\';
  return s;
}
// CP437 tree lines: └ ─ ├.
const std::string kLast = std::string("\xC0\xC4", 2);
const std::string kMiddle = std::string("\xC3\xC4", 2);
}  // namespace

DirListBox::DirListBox(const Rect& bounds, ScrollBar* vScrollBar) : ListBox(bounds, 1, vScrollBar) {}

// The base class moves the focus first, so whoever receives the broadcast already reads the new
// item from focused().
void DirListBox::focusItem(int item) {
  ListBox::focusItem(item);
  if (owner_ != nullptr) message(owner_, evBroadcast, cmDirSelection, this);
}

// For "D:\A\B\" with the subdirectories X and Y the lines are the root, A, B indented by 2, then X
// and Y indented by 4, and currentEntry_ is 2. The name needs at least the three characters of the
// root, because substr(3) throws on a shorter one.
void DirListBox::showDirectory(const std::string& directory) {
  std::vector<std::string> lines;
  paths_.clear();
  // The root, then one line per component down to the directory.
  std::string path = directory.substr(0, 3);  // "D:\"
  lines.push_back(path);
  paths_.push_back(path);
  std::string rest = directory.substr(3);
  int level = 0;
  for (std::size_t start = 0; start < rest.size();) {
    std::size_t end = rest.find('\\', start);
    if (end == std::string::npos) end = rest.size();
    std::string part = rest.substr(start, end - start);
    // Two backslashes in a row give an empty part, which adds neither a line nor a level.
    if (!part.empty()) {
      ++level;
      path += part + "\\";
      lines.push_back(std::string(static_cast<std::size_t>(2 * (level - 1)), ' ') + kLast + part);
      paths_.push_back(path);
    }
    start = end + 1;
  }
  // Taken before the subdirectories are added, so it is the line of the shown directory itself.
  currentEntry_ = static_cast<int>(lines.size()) - 1;
  // Collected first, because the last subdirectory gets a different corner and is known only when
  // the search has ended.
  std::vector<std::string> subdirs;
  platform::DirectorySearch search;
  platform::FoundFile f;
  // A DOS search with the directory attribute returns plain files too, so each hit is tested
  // again.
  for (platform::DosError e = search.first(directory + "*.*", platform::attrDirectory, f); e == platform::dosOk;
       e = search.next(f))
    if ((f.attributes & platform::attrDirectory) != 0 && f.name != "." && f.name != "..") subdirs.push_back(f.name);
  for (std::size_t i = 0; i < subdirs.size(); ++i) {
    lines.push_back(std::string(static_cast<std::size_t>(2 * level), ' ') +
                    (i + 1 == subdirs.size() ? kLast : kMiddle) + subdirs[i]);
    paths_.push_back(directory + subdirs[i] + "\\");
  }
  newList(std::move(lines));
  focusItemNum(currentEntry_);
}

ChDirDialog::ChDirDialog(std::uint8_t historyId) : Dialog(Rect(0, 0, 48, 18), "Verzeichnis wechseln") {
  options |= ofCentered;
  helpCtx = hcChangeDirDialog;
  name_ = insert(std::make_unique<InputLine>(Rect(3, 3, 42, 4), 68));
  insert(std::make_unique<Label>(Rect(2, 2, 21, 3), std::string("Verzeichnis~n~ame"), name_));
  insert(std::make_unique<History>(Rect(42, 3, 45, 4), name_, historyId));
  ScrollBar* bar = insert(std::make_unique<ScrollBar>(Rect(32, 6, 33, 16)));
  tree_ = insert(std::make_unique<DirListBox>(Rect(3, 6, 32, 16), bar));
  insert(std::make_unique<Label>(Rect(2, 5, 21, 6), std::string("Verzeichnis~b~aum"), tree_));
  insert(std::make_unique<Button>(Rect(35, 6, 45, 8), std::string("O~k~"), cmOK, bfDefault));
  insert(std::make_unique<Button>(Rect(35, 9, 45, 11), std::string("~W~echseln"), cmChangeDir, bfNormal));
  insert(std::make_unique<Button>(Rect(35, 12, 45, 14), std::string("~U~rsprung"), cmRevert, bfNormal));
  platform::currentDirectory(original_);
  original_ = withBackslash(platform::upperCase(original_));
  showDirectory(original_);
  name_->select();
}

// Nothing is changed until the name has passed the check, so a wrong name leaves the shown
// directory as it was.
bool ChDirDialog::showDirectory(const std::string& dosName) {
  std::string abs;
  std::string name = platform::upperCase(dosName);
  bool absolute = (name.size() >= 2 && name[1] == ':') || (!name.empty() && name[0] == '\\');
  // A relative name starts from the shown directory, not the current one: "SRC" under "D:\WORK\"
  // becomes "D:\WORK\SRC".
  if (!absolute && !directory_.empty()) name = directory_ + name;
  if (platform::makeAbsolute(name, abs) != platform::dosOk || !platform::isExistingDirectory(abs)) {
    messageDialog("Achtung", "Ungültiges Verzeichnis!"_cp, mbOK);
    return false;
  }
  directory_ = withBackslash(abs);
  tree_->showDirectory(directory_);
  name_->setText(directory_);
  return true;
}

void ChDirDialog::handleEvent(Event& event) {
  Dialog::handleEvent(event);
  if (event.what == evCommand) {
    if (event.message.command == cmChangeDir) {
      clearEvent(event);
      // The typed name when the line was edited, else the focused tree entry.
      std::string target = name_->text();
      if (target.empty()) target = tree_->pathOf(tree_->focused());
      // Sent before showDirectory replaces the text of the name line, while the line still holds
      // what was typed.
      message(this, evBroadcast, cmRecordHistory, nullptr);
      showDirectory(target);
    } else if (event.message.command == cmRevert) {
      clearEvent(event);
      showDirectory(original_);
    }
  } else if (event.what == evBroadcast) {
    // Only a tree that is the current control may overwrite the name line; the range test keeps
    // pathOf from indexing an empty list.
    if (event.message.command == cmDirSelection && event.message.infoPtr == tree_ && current() == tree_ &&
        tree_->range() > 0) {
      name_->setText(tree_->pathOf(tree_->focused()));
    } else if (event.message.command == cmListItemSelected && event.message.infoPtr == tree_) {
      clearEvent(event);
      // pathOf gives a reference into paths_, which rebuilding the tree clears; showDirectory
      // works on its own copy by then.
      showDirectory(tree_->pathOf(tree_->focused()));
    }
  }
}

bool ChDirDialog::valid(Command command) {
  if (command != cmOK) return Dialog::valid(command);
  // An empty name line means the directory already shown.
  std::string target = name_->text().empty() ? directory_ : name_->text();
  if (!showDirectory(target)) return false;
  if (platform::changeDirectory(directory_) != platform::dosOk) {
    messageDialog("Achtung", "Ungültiges Verzeichnis!"_cp, mbOK);
    return false;
  }
  return Dialog::valid(command);
}

bool changeDirectoryDialog(std::uint8_t historyId) {
  ChDirDialog d(historyId);
  return runDialog(d) == cmOK;
}

}  // namespace textui
