// An appointment file: the data file (".TQ7", 312-byte records, appointment_record.h)
// and its index (".TDX", B-tree with 6-character keys and duplicates) with the same
// directory and base name. The data file's header carries the format signature at
// offset 19 and the FileSettings block at offset 60 (file_settings.h).
//
// Every storage call runs in the retry loop of the file-error dialog (common::prompter()).
// The index is trusted only when its file time equals the data file's exactly (both
// are set at a proper close) and its structure checks out; otherwise it is rebuilt.
// While the file is loaded, an advisory lock keeps other programs from opening it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/appointment_record.h"
#include "storage/btree_index.h"
#include "storage/file_lock.h"
#include "storage/file_settings.h"
#include "storage/record_file.h"

namespace storage {

// Neither copied nor moved (the page cache knows its index by address): hold it by
// std::unique_ptr where it must travel.
class AppointmentFile {
 public:
  AppointmentFile() = default;
  // Record files still open are closed; the lock is released.
  ~AppointmentFile();
  AppointmentFile(const AppointmentFile&) = delete;
  AppointmentFile& operator=(const AppointmentFile&) = delete;

  std::string dataName;         // absolute DOS names
  std::string indexName;
  std::string dataBackupName;   // copies made at opening; empty when none
  std::string indexBackupName;
  IndexFile index;
  RecordFile data;
  bool filesOpen = false;
  bool changed = false;
  bool committed = false;
  bool isNew = false;
  FileSettings settings;        // written into the headers when the files are closed
  FileLock lock;
  bool rawReads = false;        // readAppointment hands records back unrepaired
  bool readOnly = false;        // opened for reading: nothing is ever written, no copies
  // A reader's own index (or copy of the records) held in memory, kept over closeFiles;
  // the number of items the index holds, -1 unknown.
  bool indexInMemory = false;
  bool dataInMemory = false;
  std::int64_t indexItems = -1;
};

// Hooks into the layers above; empty ones do nothing.
struct StorageHooks {
  // The status-line hint of a help context, shown while a long operation runs
  // (1703 index rebuild, 1705 re-enciphering).
  std::function<std::string(int helpContext)> hintText;
  // After packing: tells the windows that the file was packed.
  std::function<void(AppointmentFile&)> filePacked;
  // After packing: the note files not in the list of used note numbers (a file of
  // 4-byte numbers) may be deleted. Without it packing asks nothing about notes.
  std::function<void(std::string_view noteNumberFile, std::string_view dataName)> deleteOrphanNotes;
  // The password window (password_window.h): the typed text, nothing when it was left.
  // Without it the prompter's hidden text question is asked.
  std::function<std::optional<std::string>()> askPasswordText;
};
StorageHooks& storageHooks();

inline constexpr int helpContextRebuild = 1703;
inline constexpr int helpContextRecipher = 1705;

bool openAppointmentFile(AppointmentFile& file, std::string_view name, bool askCreate, bool askForPassword);
// For callers that will not write (the shell's --today and --list): opens an existing
// file without copies and without ever changing the data file (its bytes or its time).
// With no writer about (a shared lock), the index is trusted after a cheap check (file
// times equal, in-use mark clear, header counts consistent, the root page sound) and
// checked further in what the reader walks (IndexFile::WalkCheck); one that fails is
// built anew from the records (readThroughSoundIndex): in place of the old one when
// this program may (the exclusive lock, the directory and the index writable; built
// under a temporary name and renamed, the data file's time on it), else in memory.
// While a writer holds the file, the records are copied into memory, each under a lock
// of its byte range so that none is seen half written, and an index is built over the
// copy. A file of the older format is converted in memory. The write operations fail
// on a file opened this way.
bool openAppointmentFileForReading(AppointmentFile& file, std::string_view name, bool askForPassword);
// A read of a file opened for reading, `read` telling whether it read everything it
// meant to: when it found the index at odds with itself or the records
// (statusIndexInconsistent), an index is built anew from the records and the read done
// once more. Any other file reads once. The result is the last read's.
bool readThroughSoundIndex(AppointmentFile& file, const std::function<bool()>& read);
// The index of a file opened for reading built anew from its records, as described
// above; false (the reason shown) when it could not be had.
bool rebuildIndexForReading(AppointmentFile& file);
bool ensureFilesOpen(AppointmentFile& file);
void closeFiles(AppointmentFile& file);

bool readAppointment(AppointmentFile& file, std::int32_t recordNumber, AppointmentRecord& record);
bool writeAppointment(AppointmentFile& file, std::int32_t recordNumber, const AppointmentRecord& record);
bool addAppointmentRecord(AppointmentFile& file, std::int32_t& recordNumber, const AppointmentRecord& record);
bool deleteAppointmentRecord(AppointmentFile& file, std::int32_t recordNumber);
bool addAppointmentKey(AppointmentFile& file, std::int32_t recordNumber, const AppointmentKey& key);
bool deleteAppointmentKey(AppointmentFile& file, std::int32_t recordNumber, const AppointmentKey& key);

bool rebuildIndex(AppointmentFile& file);
bool readFileSettings(AppointmentFile& file);
// Changes the file's settings (and the process-wide ones while its files are open).
void applyFileSettings(AppointmentFile& file, const FileSettings& settings);

// The password prompt: true when the user typed the stored (scrambled) password;
// three attempts. True at once when none is stored.
bool askPassword(std::string_view storedPassword);
// One pass over every record in use with the current password: enciphered records
// become plain, plain ones enciphered. Works on a copy that replaces the data file
// only when the whole pass succeeded.
bool recipherAll(AppointmentFile& file);
// Sets a new password (typed form; empty removes it): every record is re-enciphered
// in one pass on a copy; on failure the file and the password stay as they were.
bool changePassword(AppointmentFile& file, std::string_view typed);

void packAppointmentFile(AppointmentFile& file);

// The save decision. keep: the copy made at opening becomes the ".BAK" beside the data
// file; discard: the copies made at opening come back. An unchanged file loses its
// copies, and an unchanged new file is deleted.
void commitAppointmentFile(AppointmentFile& file, bool keep);
// The decision without a question (the program ends, the file is saved and reopened):
// a changed file stays as it is, its copy at opening becoming the ".BAK".
void commitWithoutQuestion(AppointmentFile& file);

}  // namespace storage
