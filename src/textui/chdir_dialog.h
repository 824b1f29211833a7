// The change-directory dialog "Verzeichnis wechseln": the directory name (with
// history), the directory tree from the drive's root down to the shown directory
// and its subdirectories, and the buttons "O~k~" (change there and close),
// "~W~echseln" (show the typed or focused directory) and "~U~rsprung" (back to where
// the dialog started). Esc leaves the current directory as it was.
#pragma once

#include <string>
#include <vector>

#include "textui/dialog.h"
#include "textui/input_line.h"
#include "textui/list_viewer.h"

namespace textui {

class DirListBox : public ListBox {
 public:
  DirListBox(const Rect& bounds, ScrollBar* vScrollBar);
  // Builds the tree for a directory (DOS name ending with "\").
  void showDirectory(const std::string& directory);
  // The full name (ending with "\") of an entry.
  const std::string& pathOf(int item) const { return paths_[static_cast<std::size_t>(item)]; }
  int currentEntry() const { return currentEntry_; }
  void focusItem(int item) override;

 private:
  std::vector<std::string> paths_;
  int currentEntry_ = 0;
};

class ChDirDialog : public Dialog {
 public:
  explicit ChDirDialog(std::uint8_t historyId);

  const std::string& directory() const { return directory_; }
  InputLine* nameLine() const { return name_; }
  DirListBox* tree() const { return tree_; }
  // Shows another directory; false (with the message) when it does not exist.
  bool showDirectory(const std::string& dosName);

  void handleEvent(Event& event) override;
  bool valid(Command command) override;

 private:
  std::string directory_, original_;
  InputLine* name_;
  DirListBox* tree_;
};

// Runs the dialog; true when it changed the current directory.
bool changeDirectoryDialog(std::uint8_t historyId);

}  // namespace textui
