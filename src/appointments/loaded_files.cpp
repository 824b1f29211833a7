/*
 * Owns the open appointment files and decides what happens to their changes. Windows and lists
 * hold plain pointers into the collection, so a file is freed through dispose(), which tells the
 * windows first. Names are the key: they are completed before the search, and a rename is
 * announced before the new name is set. Closing a window goes through askSaveOnClose(), which may
 * lead on to saveFileAs().
 */
#include "appointments/loaded_files.h"

#include <algorithm>
#include <cstdio>

#include "appointments/appointment_notices.h"
#include "appointments/load_file_dialog.h"
#include "common/file_services.h"
#include "common/prompter.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"

namespace appointments {

using common::prompter;
using storage::AppointmentFile;

namespace {

std::string completedName(std::string_view name) {
  std::string n = common::absolutePath(name);
  if (!common::hasExtension(n)) n += ".TQ7";
  return n;
}

// The colon counts as a separator too: "C:\\X\\NEU0001.TQ7" and "C:NEU0001.TQ7" both give
// "NEU0001.TQ7".
std::string baseNameWithExtension(std::string_view dataName) {
  std::size_t slash = dataName.find_last_of("\\:");
  return std::string(slash == std::string_view::npos ? dataName : dataName.substr(slash + 1));
}

}  // namespace

LoadedFiles::~LoadedFiles() { disposeAll(); }

// Compares the names exactly, letter case included, so the caller passes a completed name.
AppointmentFile* LoadedFiles::find(std::string_view dataName) const {
  for (const auto& f : files_)
    if (f->dataName == dataName) return f.get();
  return nullptr;
}

bool LoadedFiles::contains(const AppointmentFile* file) const {
  return std::any_of(files_.begin(), files_.end(), [&](const auto& f) { return f.get() == file; });
}

AppointmentFile* LoadedFiles::findOrOpenFile(std::string_view name) {
  std::string full = completedName(name);
  if (AppointmentFile* f = find(full)) return f;
  auto file = std::make_unique<AppointmentFile>();
  if (!storage::openAppointmentFile(*file, full, true, true)) return nullptr;
  // Added only after a successful open. The pointer handed out stays valid when the vector grows,
  // since the vector holds unique_ptrs and the files themselves do not move.
  files_.push_back(std::move(file));
  return files_.back().get();
}

void LoadedFiles::releaseFile(AppointmentFile* file) {
  // contains() compares addresses without following the pointer, so a file that is already gone is
  // ignored.
  if (file == nullptr || !contains(file)) return;
  if (notices().fileStillShown(*file)) return;
  dispose(file);
}

void LoadedFiles::dispose(AppointmentFile* file) {
  auto it = std::find_if(files_.begin(), files_.end(), [&](const auto& f) { return f.get() == file; });
  if (it == files_.end()) return;
  // The notice comes first, while the file and its name still exist; the commit needs the file as
  // well, and erase() then frees it.
  notices().fileDisposed(file->dataName);
  if (!file->committed) storage::commitWithoutQuestion(*file);
  files_.erase(it);
}

void LoadedFiles::disposeAll() {
  while (!files_.empty()) dispose(files_.back().get());
}

// Nothing is reserved: the number counts as taken once the file is loaded or exists on disk.
std::string LoadedFiles::newFileName() const {
  for (int n = 0; n < 10000; ++n) {
    char base[16];
    std::snprintf(base, sizeof base, "NEU%04d.TQ7", n);
    std::string full = common::absolutePath(base);
    if (find(full) == nullptr && !platform::isExistingFile(full)) return full;
  }
  prompter().showMessage(common::MessageKind::error, "Zu viele geöffnete Dateien!"_cp, common::buttonOK);
  return {};
}

LoadedFiles& loadedFiles() {
  // Never destroyed: the storage layer it needs may be gone when statics are torn
  // down. The application disposes every file when it quits (disposeAll).
  static LoadedFiles* files = new LoadedFiles;
  return *files;
}

// The length 11 is 3 for "NEU", 4 for the digits and 4 for ".TQ7", so the fixed positions below
// are in range. "NEU0012.TQ7" passes, "NEU12.TQ7" and "neu0012.TQ7" do not.
bool isUnnamedFile(std::string_view dataName) {
  std::string base = baseNameWithExtension(dataName);
  if (base.size() != 11 || base.compare(0, 3, "NEU") != 0 || base.compare(7, 4, ".TQ7") != 0) return false;
  for (std::size_t i = 3; i < 7; ++i)
    if (!((base[i] >= '0' && base[i] <= '9') || base[i] == '-')) return false;
  return true;
}

bool askSaveOnClose(AppointmentList& list) {
  if (list.file == nullptr) return true;
  // Another window keeps the file loaded, so the decision is left to the last one that closes.
  if (notices().otherWindowShowsFile(list)) return true;
  AppointmentFile& file = *list.file;
  storage::closeFiles(file);
  if (file.committed) return true;
  // Without changes there is nothing to ask, and the file is committed as after a "yes".
  if (!file.changed) {
    storage::commitAppointmentFile(file, true);
    return true;
  }
  std::string text = "\x03" + std::string("Änderungen in "_cp) + file.dataName + std::string(" speichern?"_cp);
  int answer = prompter().showMessage(common::MessageKind::confirmation, text, common::buttonsYesNoCancel);
  if (answer == common::cmYes) {
    // A file that still has its automatic name must get a real one first. Cancelling that dialog
    // returns false, and the window stays open with the save decision not taken.
    if (isUnnamedFile(file.dataName) && !saveFileAs(file)) return false;
    storage::commitAppointmentFile(file, true);
    return true;
  }
  if (answer == common::cmNo) {
    storage::commitAppointmentFile(file, false);
    return true;
  }
  // Cancel, or an answer that is neither yes nor no, keeps the window open.
  return false;
}

void saveFile(AppointmentFile& file) {
  storage::commitWithoutQuestion(file);
  // A copy, so that the name passed on is not a member of the file being opened again.
  std::string name = file.dataName;
  storage::openAppointmentFile(file, name, false, false);
  file.changed = false;
  prompter().showMessage(common::MessageKind::information,
                         std::string("Datei "_cp) + file.dataName + std::string(" wurde gespeichert!"_cp),
                         common::buttonOK);
}

namespace {

// The new name, asked with the file dialog until it may be used; nothing when cancelled.
std::optional<std::string> chooseNewName() {
  for (;;) {
    std::optional<std::string> typed = askAppointmentFileName("Speichern unter...", "~N~ame");
    if (!typed) return std::nullopt;
    std::string name = completedName(*typed);
    if (!platform::isExistingFile(name)) return name;
    // Overwriting a loaded file would take the data away from under its windows, so another name
    // is asked for.
    if (loadedFiles().find(name) != nullptr) {
      prompter().showMessage(common::MessageKind::error,
                             "Datei ist bereits geladen und kann jetzt nicht überschrieben werden!"_cp,
                             common::buttonOK);
      continue;
    }
    std::string question = std::string("Datei "_cp) + name + std::string(" überschreiben?"_cp);
    // The old file is deleted only after a "yes". A "no" or a failed deletion goes round the loop
    // and asks for a name again.
    if (prompter().showMessage(common::MessageKind::confirmation, question, common::buttonYes | common::buttonNo) ==
            common::cmYes &&
        common::withRetry(name, [&] { return platform::deleteFile(name); }) == platform::dosOk)
      return name;
  }
}

}  // namespace

bool saveFileAs(AppointmentFile& file) {
  // The record files are closed before the dialog, since the files are moved by name afterwards.
  if (file.filesOpen) storage::closeFiles(file);
  std::optional<std::string> chosen = chooseNewName();
  if (!chosen) return false;
  const std::string newData = *chosen;
  const std::string newIndex = common::withExtension(newData, ".TDX");
  // An index left over under the new name belongs to other data and would be in the way of the
  // move.
  if (platform::isExistingFile(newIndex)) common::deleteQuietly(newIndex);
  if (!common::renameOrCopy(file.dataName, newData)) return false;
  if (!common::renameOrCopy(file.indexName, newIndex)) {
    // Data and index stay together: the data file goes back to its name.
    common::renameOrCopy(newData, file.dataName);
    return false;
  }
  // Sent while file.dataName still holds the old name, so windows can match it and take over the
  // new one.
  FileRenamedNotice names{file.dataName, newData};
  notices().fileRenamed(names);
  file.dataName = newData;
  file.indexName = newIndex;
  prompter().showMessage(common::MessageKind::information,
                         std::string("Datei "_cp) + newData + std::string(" wurde gespeichert!"_cp),
                         common::buttonOK);
  return true;
}

}  // namespace appointments
