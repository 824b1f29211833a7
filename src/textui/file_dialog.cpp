/*
 * Lists a directory and turns what the user picks or types into a full DOS name. The name line is
 * where everything meets: focusing a list entry broadcasts cmFileFocused, on which the dialog
 * updates the info pane and, while the list is current, copies the entry into the name line. OK
 * and a selected list item both lead to cmFileOpen, and acceptInput then judges the text of the
 * name line alone. It either changes directory or wildcard and keeps the dialog open, or stores
 * the file name and lets it end. The directory is kept with a backslash at its end, so names can
 * simply be appended.
 */
#include "textui/file_dialog.h"

#include <algorithm>
#include <ctime>

#include "platform/cp437.h"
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
constexpr char kInfoPanePalette[] = "\x1E";  // the dialog's info pane colour
constexpr std::size_t kNameLength = 79;

bool hasWildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

// "C:\TEXT" becomes "C:\TEXT\", while a root such as "C:\" is left alone.
std::string withBackslash(std::string s) {
  if (s.empty() || s.back() != '\\') s += '\\';
  return s;
}

std::string dateText(const platform::FileTime& t) {
  std::time_t secs = static_cast<std::time_t>(t.seconds);
  std::tm tm{};
  localtime_r(&secs, &tm);
  char buf[64];
  // The time is shown in the local zone. tm counts months from 0 and years from 1900, so a tm_mon
  // of 2 and a tm_year of 96 print as 03 and 1996.
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %02d:%02d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900,
                tm.tm_hour, tm.tm_min);
  return buf;
}

// The extension a name without one gets: the wildcard's, when it is a plain one
// ("*.CX3" gives ".CX3"; "*.*" or "*.T?7" give none).
std::string defaultExtension(std::string_view wildCard) {
  std::size_t dot = wildCard.rfind('.');
  // A wildcard that ends with its dot, such as "*.", has no extension to give.
  if (dot == std::string_view::npos || dot + 1 == wildCard.size()) return {};
  std::string_view ext = wildCard.substr(dot);
  return hasWildcard(ext) ? std::string() : std::string(ext);
}

// A drive entry has only the attribute and a name "D:".
bool isDrive(const platform::FoundFile& f) { return f.name.size() == 2 && f.name[1] == ':'; }
}  // namespace

FileList::FileList(const Rect& bounds, ScrollBar* hScrollBar) : ListViewer(bounds, 2, hScrollBar, nullptr) {}

// Drives carry the directory attribute too, so "D:" is listed as "D:\".
std::string FileList::displayName(const platform::FoundFile& f) {
  if ((f.attributes & platform::attrDirectory) != 0) return f.name + "\\";
  return f.name;
}

std::string FileList::getText(int item, int maxLen) const {
  if (item < 0 || item >= static_cast<int>(entries_.size())) return {};
  // A negative maxLen would turn into a huge length as size_t, hence the lower bound of 0.
  return displayName(entries_[static_cast<std::size_t>(item)]).substr(0, static_cast<std::size_t>(std::max(0, maxLen)));
}

// The pointer leads into entries_ and is good until the next readDirectory. An empty list gives
// null.
const platform::FoundFile* FileList::focusedEntry() const {
  if (focused_ < 0 || focused_ >= static_cast<int>(entries_.size())) return nullptr;
  return &entries_[static_cast<std::size_t>(focused_)];
}

void FileList::focusItem(int item) {
  // The base class goes first, so that the owner already finds the new entry through
  // focusedEntry() when the broadcast reaches it.
  ListViewer::focusItem(item);
  if (owner_ != nullptr) message(owner_, evBroadcast, cmFileFocused, this);
}

// Fills the list in a fixed order: matching files, subdirectories, "..", drives. Files and
// directories are searched separately because the wildcard is meant for files: with "*.TXT" the
// subdirectories still appear, whatever their names.
void FileList::readDirectory(const std::string& directory, const std::string& wildCard) {
  entries_.clear();
  platform::DirectorySearch files;
  platform::FoundFile f;
  for (platform::DosError e = files.first(directory + wildCard, platform::attrNormalFiles, f); e == platform::dosOk;
       e = files.next(f))
    if ((f.attributes & platform::attrDirectory) == 0) entries_.push_back(f);
  std::vector<platform::FoundFile> dirs;
  platform::DirectorySearch subdirs;
  for (platform::DosError e = subdirs.first(directory + "*.*", platform::attrDirectory, f); e == platform::dosOk;
       e = subdirs.next(f))
    if ((f.attributes & platform::attrDirectory) != 0 && f.name != ".") dirs.push_back(f);
  // ".." goes after the other directories.
  std::stable_partition(dirs.begin(), dirs.end(), [](const platform::FoundFile& d) { return d.name != ".."; });
  entries_.insert(entries_.end(), dirs.begin(), dirs.end());
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    if (platform::driveRoot(letter)) {
      platform::FoundFile drive;
      drive.name = std::string(1, letter) + ":";
      // With this attribute a drive is shown and opened like a directory.
      drive.attributes = platform::attrDirectory;
      entries_.push_back(drive);
    }
  // The old position may lie beyond the end of the new, shorter list, so it is reset before the
  // range is set.
  focused_ = 0;
  topItem_ = 0;
  setRange(static_cast<int>(entries_.size()));
  // This sends cmFileFocused while readDirectory is still running. An empty list sends nothing.
  if (range_ > 0) focusItem(0);
  drawView();
}

FileInfoPane::FileInfoPane(const Rect& bounds) : View(bounds) {}

Palette FileInfoPane::getPalette() const { return Palette(kInfoPanePalette, 1); }

void FileInfoPane::show(const std::string& directory, const std::string& wildCard, const platform::FoundFile* entry) {
  lines_[0] = directory + wildCard;
  lines_[1].clear();
  if (entry != nullptr) {
    std::string name = FileList::displayName(*entry);
    // Pads the name to 14 columns, and a longer one is not cut. The size is then set flush right
    // in 10 columns: 1234 gets six blanks in front.
    name.resize(std::max<std::size_t>(name.size(), 14), ' ');
    if ((entry->attributes & platform::attrDirectory) != 0) {
      lines_[1] = name + (isDrive(*entry) ? "Laufwerk" : "Verzeichnis");
    } else {
      std::string size = std::to_string(entry->size);
      // The subtraction is unsigned and would wrap for a size of more than 10 digits, so that case
      // adds no blanks.
      size.insert(0, size.size() < 10 ? 10 - size.size() : 0, ' ');
      lines_[1] = name + size + "  " + dateText(entry->time);
    }
  }
  drawView();
}

void FileInfoPane::draw() {
  std::uint8_t color = mapColor(1);
  for (int y = 0; y < size_.y; ++y) {
    DrawBuffer b(size_.x);
    b.moveChar(0, ' ', color, size_.x);
    // lines_ has two entries; further rows of a taller pane stay blank.
    if (y < 2) b.moveStr(1, lines_[y], color);
    writeLine(0, y, size_.x, 1, b);
  }
}

FileDialog::FileDialog(std::string wildCard, std::string dialogTitle, std::string inputLabel, std::uint8_t historyId)
    : Dialog(Rect(0, 0, 49, 20), std::move(dialogTitle)) {
  options |= ofCentered;
  helpCtx = hcFileDialog;
  // A wildcard with a directory in front starts in that directory.
  std::string dir;
  // "C:\TEXT\*.TXT" is split into "C:\TEXT\" and "*.TXT", and "D:*.TXT" into "D:" and "*.TXT".
  std::size_t cut = wildCard.find_last_of("\\:/");
  if (cut != std::string::npos) {
    dir = wildCard.substr(0, cut + 1);
    wildCard_ = wildCard.substr(cut + 1);
  } else {
    wildCard_ = wildCard;
  }
  // A bare directory such as "C:\TEXT\" leaves no wildcard behind, so every file is listed.
  if (wildCard_.empty()) wildCard_ = "*.*";
  name_ = insert(std::make_unique<InputLine>(Rect(3, 3, 31, 4), kNameLength));
  insert(std::make_unique<Label>(Rect(2, 2, 3 + cstrLen(inputLabel), 3), inputLabel, name_));
  insert(std::make_unique<History>(Rect(31, 3, 34, 4), name_, historyId));
  // The bar has to exist before the list, whose constructor takes it.
  ScrollBar* bar = insert(std::make_unique<ScrollBar>(Rect(3, 15, 34, 16)));
  list_ = insert(std::make_unique<FileList>(Rect(3, 6, 34, 15), bar));
  insert(std::make_unique<Label>(Rect(2, 5, 12, 6), std::string("~D~ateien"), list_));
  // OK sends cmFileOpen, so that handleEvent can check the name before the dialog ends.
  insert(std::make_unique<Button>(Rect(36, 3, 47, 5), std::string("O~K~"), cmFileOpen, bfDefault));
  insert(std::make_unique<Button>(Rect(36, 6, 47, 8), std::string("Abbruch"), cmCancel, bfNormal));
  info_ = insert(std::make_unique<FileInfoPane>(Rect(1, 17, 48, 19)));
  name_->select();
  std::string start;
  // Without a directory, or with one that can't be made absolute, the dialog starts in the current
  // directory. This comes last because changeDirectory uses name_, list_ and info_.
  if (dir.empty() || platform::makeAbsolute(dir, start) != platform::dosOk) platform::currentDirectory(start);
  changeDirectory(start);
}

void FileDialog::changeDirectory(const std::string& dosDirectory) {
  std::string abs;
  // A directory that can't be made absolute changes nothing.
  if (platform::makeAbsolute(dosDirectory, abs) != platform::dosOk) return;
  // directory_ is set before the list is read, because the broadcast sent during reading makes
  // handleEvent show it in the info pane.
  directory_ = withBackslash(platform::upperCase(abs));
  list_->readDirectory(directory_, wildCard_);
  // This follows the reading on purpose: while the list is current, the broadcast has just put the
  // first entry's name here, and the wildcard replaces it.
  name_->setText(wildCard_);
  // Needed for an empty list, which sent no broadcast and would leave the old directory in the
  // pane.
  info_->show(directory_, wildCard_, list_->focusedEntry());
}

bool FileDialog::acceptInput() {
  // DOS names are upper case.
  std::string typed = platform::upperCase(name_->text());
  while (!typed.empty() && typed.back() == ' ') typed.pop_back();
  while (!typed.empty() && typed.front() == ' ') typed.erase(0, 1);
  if (typed.empty()) return false;
  std::replace(typed.begin(), typed.end(), '/', '\\');
  std::string dirPart, namePart = typed;
  std::size_t cut = typed.find_last_of("\\:");
  if (cut != std::string::npos) {
    dirPart = typed.substr(0, cut + 1);
    namePart = typed.substr(cut + 1);
  }
  // A name relative to the shown directory, unless it names a drive or the root.
  auto resolve = [&](const std::string& part) {
    // With "C:\TEXT\" shown, "A.TXT" becomes "C:\TEXT\A.TXT" and "\A.TXT" becomes "C:\A.TXT",
    // while "D:A.TXT" is passed on as it is. This relies on directory_ starting with its drive. An
    // empty result means the name is not valid.
    bool absolute = part.size() >= 2 && part[1] == ':';
    std::string name = absolute ? part : (!part.empty() && part[0] == '\\' ? directory_.substr(0, 2) + part : directory_ + part);
    std::string abs;
    if (platform::makeAbsolute(name, abs) != platform::dosOk) return std::string();
    return abs;
  };
  // A final ".." without a backslash was split off as a name, but means a directory.
  if (namePart == "." || namePart == "..") {
    dirPart += namePart;
    namePart.clear();
  }
  if (hasWildcard(namePart)) {
    std::string dir = dirPart.empty() ? directory_ : resolve(dirPart);
    if (dir.empty() || !platform::isExistingDirectory(dir)) {
      messageDialog("Achtung", "Ungültiges Verzeichnis!"_cp, mbOK);
      return false;
    }
    // The wildcard is stored after the directory has passed its test, so a mistake leaves the old
    // one in place, and before changeDirectory, which reads the list with it.
    wildCard_ = namePart;
    changeDirectory(dir);
    return false;
  }
  std::string full = resolve(dirPart + namePart);
  if (full.empty()) {
    messageDialog("Achtung", "Ungültiger Dateiname!"_cp, mbOK);
    return false;
  }
  // An empty name means the input ended with a backslash or colon. The length test catches a bare
  // root such as "D:\": if that can't be read, it gets the directory message instead of being
  // returned as a file.
  if (namePart.empty() || platform::isExistingDirectory(full) || (full.size() == 3 && full[1] == ':')) {
    if (!platform::isExistingDirectory(full)) {
      messageDialog("Achtung", "Ungültiges Verzeichnis!"_cp, mbOK);
      return false;
    }
    changeDirectory(full);
    return false;
  }
  // A name typed without an extension gets the one of the list's wildcard, so
  // "PRIVAT" in a "*.TQ7" dialog is PRIVAT.TQ7.
  if (namePart.find('.') == std::string::npos) full += defaultExtension(wildCard_);
  // The file need not exist, since the dialog also serves for saving.
  fileName_ = full;
  return true;
}

void FileDialog::handleEvent(Event& event) {
  Dialog::handleEvent(event);
  if (event.what == evCommand && event.message.command == cmFileOpen) {
    clearEvent(event);
    // The history is recorded before acceptInput, which may put a wildcard in place of what was
    // typed.
    message(this, evBroadcast, cmRecordHistory, nullptr);
    if (acceptInput()) endModal(cmFileOpen);
  } else if (event.what == evBroadcast) {
    if (event.message.command == cmFileFocused && event.message.infoPtr == list_) {
      const platform::FoundFile* f = list_->focusedEntry();
      info_->show(directory_, wildCard_, f);
      // While the user is in the name line, a change of focus in the list must not overwrite the
      // typed text.
      if (f != nullptr && current() == list_) {
        bool dir = (f->attributes & platform::attrDirectory) != 0;
        // For a directory the text becomes, say, "TEXT\*.TXT", so opening it takes the wildcard
        // branch of acceptInput and keeps the wildcard.
        name_->setText(dir ? f->name + "\\" + wildCard_ : f->name);
      }
    } else if (event.message.command == cmListItemSelected && event.message.infoPtr == list_) {
      clearEvent(event);
      Event e;
      e.what = evCommand;
      e.message.command = cmFileOpen;
      // Posting the command sends a selected item down the same path as the OK button. The name
      // line already holds the entry, because focusing it put it there.
      putEvent(e);
    }
  }
}

std::optional<std::string> fileDialog(std::string wildCard, std::string title, std::string inputLabel,
                                      std::uint8_t historyId) {
  FileDialog d(std::move(wildCard), std::move(title), std::move(inputLabel), historyId);
  if (runDialog(d) != cmFileOpen) return std::nullopt;
  return d.fileName();
}

}  // namespace textui
