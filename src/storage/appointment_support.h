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
    if (ioStatus == statusIndexInconsistent) return false;  // the reader mends it itself
    if (common::prompter().reportFileError(fileName, ioStatus) != common::retryAnswer) return false;
  }
}

// The absolute data and index names of an appointment file (".TQ7" added when the
// name has no extension).
void completeAppointmentNames(AppointmentFile& file, std::string_view name);

// The files the program keeps beside an appointment file for a while, named after it
// (its base name with an extension of their own), so that what a run killed half way
// left behind is known for that file's and cleared at its next opening:
//   <base>.$Q7  the copy of the data file made at opening (the state to go back to)
//   <base>.$DX  the copy of the index made at opening
//   <base>.$NX  a new index a reader builds, renamed over the index once whole
//   <base>.$W7  a new data file being written (packing, a new password, a file of
//               the older format converted), renamed over the data file once whole
// Only one program at a time has the lock of a file, so one name of each kind is
// enough; the files are made and removed only by the holder of the exclusive lock.
enum class WorkFile { dataCopy, indexCopy, newIndex, newData };
std::string workFileName(const AppointmentFile& file, WorkFile kind);
// With the exclusive lock held: clears what a killed run left beside the file. The
// work files go; a copy of the data file made at opening becomes the ".BAK" (as if
// that run had kept its changes, which the data file holds), or goes when it does not
// differ from the data file. Nothing happens while the data file is missing.
void clearLeftovers(AppointmentFile& file);

// "<name>: keine MV4-Termindatei!"
void notAnAppointmentFile(const AppointmentFile& file);
// Puts `from` in the place of `to` (replacing it in one step where the system can).
bool replaceFile(std::string_view from, std::string_view to);
// Gives the index the data file's time stamp, so that the next opening trusts it.
// Never for an index whose last write failed (its pages may be torn).
void matchIndexTime(const AppointmentFile& file);
// Deletes the copies made at opening, if any, and forgets their names.
void dropBackups(AppointmentFile& file);
// "Datei <name> wird bereits von einem anderen Programm benutzt!"
void reportFileInUse(const AppointmentFile& file);
// Holds the lock on the data file; shows the message when another program has it.
bool lockDataFile(AppointmentFile& file);
// The reader's lock: refused with the same message only while a writer holds the file.
bool lockDataFileShared(AppointmentFile& file);

void showWait(int helpContext);
void hideWait();

// Opens the data file of a file loaded for changes (retry loop); its writes keep
// readers of other programs from seeing a record half written.
bool openDataForWriting(AppointmentFile& file);

// Opens the record files of a file opened for reading, for reading only; writes nothing.
bool openRecordFilesForReading(AppointmentFile& file);

// The file whose record files are open at the moment, if any.
AppointmentFile*& fileWithOpenRecords();

}  // namespace storage
