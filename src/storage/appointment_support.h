// Helpers shared by the appointment-file operations: the retry loop around storage
// calls, work files beside the data file, replacing a file in one step, wait notices.
#pragma once

#include <string>
#include <string_view>

#include "common/prompter.h"
#include "storage/appointment_file.h"
#include "storage/storage_status.h"

namespace storage {

// A program text as a string to build messages with. (Going through a function keeps
// clang 14 from crashing on a string built straight from a _cp literal.)
inline std::string programText(std::string_view cp437) { return std::string(cp437); }

// Runs a storage call until it leaves ioOk set or the user gives up in the file-error
// dialog; returns ioOk.
template <class Op>
bool retryStorage(std::string_view fileName, Op op) {
  for (;;) {
    op();
    if (ioOk) return true;
    if (common::prompter().reportFileError(fileName, ioStatus) != common::retryAnswer) return false;
  }
}

// The absolute data and index names of an appointment file (".TQ7" added when the
// name has no extension).
void completeAppointmentNames(AppointmentFile& file, std::string_view name);

// A name that did not exist a moment ago in the directory of `beside`.
std::string workFileBeside(std::string_view beside);
// Puts `from` in the place of `to` (replacing it in one step where the system can).
bool replaceFile(std::string_view from, std::string_view to);
// Gives the index the data file's time stamp, so that the next opening trusts it.
void matchIndexTime(const AppointmentFile& file);
// Deletes the copies made at opening, if any, and forgets their names.
void dropBackups(AppointmentFile& file);
// Holds the lock on the data file; shows the message when another program has it.
bool lockDataFile(AppointmentFile& file);
// The reader's lock: refused with the same message only while a writer holds the file.
bool lockDataFileShared(AppointmentFile& file);

void showWait(int helpContext);
void hideWait();

// Opens the record files of a file opened for reading, for reading only; writes nothing.
bool openRecordFilesForReading(AppointmentFile& file);

// The file whose record files are open at the moment, if any.
AppointmentFile*& fileWithOpenRecords();

}  // namespace storage
