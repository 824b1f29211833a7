// The loaded appointment files: each is loaded once and shared by every window that
// shows it; files are found by their data file name. Also the save decision when the
// last window of a file closes, saving, and saving under a new name.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "appointments/appointment_list.h"
#include "storage/appointment_file.h"

namespace appointments {

class LoadedFiles {
 public:
  LoadedFiles() = default;
  LoadedFiles(const LoadedFiles&) = delete;
  LoadedFiles& operator=(const LoadedFiles&) = delete;
  // Files still loaded are disposed (program end).
  ~LoadedFiles();

  // The loaded file of that name (made absolute, ".TQ7" added when it has no
  // extension); otherwise opened (asking to create it and for its password) and
  // added. nullptr when the open failed; nothing is added then.
  storage::AppointmentFile* findOrOpenFile(std::string_view name);
  storage::AppointmentFile* find(std::string_view dataName) const;
  bool contains(const storage::AppointmentFile* file) const;

  // Asks the windows whether one still shows the file (1080); when none does, the
  // file is disposed.
  void releaseFile(storage::AppointmentFile* file);
  // Tells the windows (1052), takes the save decision without a question when it was
  // not taken yet, and frees the file.
  void dispose(storage::AppointmentFile* file);
  void disposeAll();

  // "NEU0000.TQ7" ... in the current directory: the first number that neither a
  // loaded file nor an existing file has. Empty (after "Zu viele geöffnete Dateien!")
  // when all 10,000 are taken.
  std::string newFileName() const;

  std::size_t size() const { return files_.size(); }
  const std::vector<std::unique_ptr<storage::AppointmentFile>>& files() const { return files_; }

 private:
  std::vector<std::unique_ptr<storage::AppointmentFile>> files_;
};

// The collection the application keeps for the whole run; the application calls
// disposeAll() when it quits.
LoadedFiles& loadedFiles();

// True for a base name "NEU" + four digits or "-" with the extension ".TQ7".
bool isUnnamedFile(std::string_view dataName);

// A list window is closing: may it close? Asks whether the changes are to be saved
// when no other window shows the file.
bool askSaveOnClose(AppointmentList& list);
// "~S~peichern": the changes stay, the file is opened again with fresh copies.
void saveFile(storage::AppointmentFile& file);
// "Speichern ~u~nter...": moves the data and index files to a new name. False when
// cancelled or the move failed.
bool saveFileAs(storage::AppointmentFile& file);

}  // namespace appointments
