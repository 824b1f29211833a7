// The file dialog for opening and saving: an input line for the name (with the
// caller's label and history list), the files of the current directory that match
// the wildcard in two columns followed by the subdirectories ("NAME\", "..\") and
// the drives ("D:\"), and an info pane with the directory and the focused entry's
// size and date. Enter or a double click on a directory (or a typed name that is a
// directory, "..\" or a drive) changes the directory; a typed name with a wildcard
// changes the wildcard; any other name ends the dialog with its full DOS name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/directory.h"
#include "textui/dialog.h"
#include "textui/input_line.h"
#include "textui/list_viewer.h"

namespace textui {

class FileList : public ListViewer {
 public:
  FileList(const Rect& bounds, ScrollBar* hScrollBar);

  // Reads the directory (a DOS name ending with "\") with the wildcard.
  void readDirectory(const std::string& directory, const std::string& wildCard);
  const std::vector<platform::FoundFile>& entries() const { return entries_; }
  const platform::FoundFile* focusedEntry() const;
  // The entry as listed: a directory or drive with "\" at the end.
  static std::string displayName(const platform::FoundFile& f);

  std::string getText(int item, int maxLen) const override;
  void focusItem(int item) override;

 private:
  std::vector<platform::FoundFile> entries_;
};

class FileInfoPane : public View {
 public:
  explicit FileInfoPane(const Rect& bounds);
  void show(const std::string& directory, const std::string& wildCard, const platform::FoundFile* entry);
  void draw() override;
  Palette getPalette() const override;
  const std::string& lineText(int i) const { return lines_[static_cast<std::size_t>(i)]; }

 private:
  std::string lines_[2];
};

class FileDialog : public Dialog {
 public:
  FileDialog(std::string wildCard, std::string title, std::string inputLabel, std::uint8_t historyId);

  // The directory shown (DOS name ending with "\") and the wildcard.
  const std::string& directory() const { return directory_; }
  const std::string& wildCard() const { return wildCard_; }
  // The chosen file's full DOS name, after the dialog ended with cmFileOpen.
  const std::string& fileName() const { return fileName_; }
  FileList* fileList() const { return list_; }
  InputLine* nameLine() const { return name_; }
  FileInfoPane* infoPane() const { return info_; }

  void changeDirectory(const std::string& dosDirectory);
  void handleEvent(Event& event) override;

 private:
  // Works out what the typed name means; true when it names a file to end with.
  bool acceptInput();
  std::string directory_, wildCard_, fileName_;
  InputLine* name_;
  FileList* list_;
  FileInfoPane* info_;
};

// Runs the dialog; the full DOS name, or nothing when cancelled.
std::optional<std::string> fileDialog(std::string wildCard, std::string title, std::string inputLabel,
                                      std::uint8_t historyId);

}  // namespace textui
