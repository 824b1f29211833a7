// Packing: the records in use are copied, still enciphered, into a new data file that
// replaces the old one; the index is rebuilt. The note numbers of the records kept
// go to a list for the notes part.
#include <algorithm>
#include <vector>

#include "common/file_services.h"
#include "common/prompter.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "storage/appointment_file.h"
#include "storage/appointment_support.h"
#include "storage/byte_codec.h"
#include "storage/record_cipher.h"
#include "storage/storage_status.h"

namespace storage {

namespace {

using common::prompter;

constexpr std::size_t recordsPerRead = 256;

// Reads the old data file through its own handle and appends each record in use to `target` as
// stored. Deleted records drop out, so those kept close up and get new numbers, which is why the
// caller must rebuild the index. `notes` gathers the note numbers in record order, repeats
// included.
bool copyUsedRecords(AppointmentFile& file, RecordFile& target, std::vector<std::int32_t>& notes) {
  platform::DosFile old;
  if (common::withRetry(file.dataName, [&] { return old.open(file.dataName, platform::DosFile::Access::readOnly); }) !=
      platform::dosOk)
    return false;
  std::uint64_t size = 0;
  if (common::withRetry(file.dataName, [&] { return old.size(size); }) != platform::dosOk) return false;
  // Slot 0 is the header, so 3120 bytes give a count of 10 and records 1 to 9; the division drops
  // a partial record at the end.
  const std::uint64_t count = size / appointmentRecordSize;
  std::vector<std::uint8_t> block(recordsPerRead * appointmentRecordSize);
  for (std::uint64_t first = 1; first < count; first += recordsPerRead) {
    // The last block may be short: with a count of 300 the reads take 256 records from 1, then 43
    // from 257.
    std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(recordsPerRead, count - first));
    if (common::withRetry(file.dataName, [&] {
          return old.readExactAt(first * appointmentRecordSize, block.data(), n * appointmentRecordSize);
        }) != platform::dosOk)
      return false;
    for (std::size_t i = 0; i < n; ++i) {
      std::span<const std::uint8_t> rec(block.data() + i * appointmentRecordSize, appointmentRecordSize);
      // A status other than 0 marks a deleted record; it is tested on the bytes as stored, before
      // any deciphering.
      if (getI32(rec, 0) != 0) continue;
      std::int32_t number = 0;
      if (!retryStorage(target.name, [&] { addRecord(target, number, rec); })) return false;
      // Deciphered in a copy, because `target` must receive the enciphered bytes unchanged.
      RecordBytes plain{};
      std::copy(rec.begin(), rec.end(), plain.begin());
      cipherRecord(plain, file.settings.password);  // the note number is enciphered too
      if (std::int32_t note = getI32(plain, 296); note != 0) notes.push_back(note);
    }
  }
  return true;
}

bool writeNoteList(const std::string& name, const std::vector<std::int32_t>& notes) {
  std::vector<std::uint8_t> bytes(notes.size() * 4);
  for (std::size_t i = 0; i < notes.size(); ++i) putI32(bytes, i * 4, notes[i]);
  return platform::writeWholeFile(name, bytes) == platform::dosOk;
}

}  // namespace

void packAppointmentFile(AppointmentFile& file) {
  if (file.readOnly) return;
  if (!ensureFilesOpen(file)) return;
  // fileLength counts the header slot as well: a length of 10 with 9 records in use leaves nothing
  // to pack.
  if (usedRecords(file.data) == fileLength(file.data) - 1) {
    std::string text = "\x03" + programText("Keine gelöschten Datensätze!"_cp) + "\r\x03" +
                       programText("Packen nicht erforderlich!"_cp);
    prompter().showMessage(common::MessageKind::information, text, common::buttonOK);
    return;
  }
  // Closing first puts records and header on disk, where copyUsedRecords reads them through a
  // separate handle.
  closeFiles(file);
  const std::string work = workFileName(file, WorkFile::newData);
  if (work.empty()) return;
  RecordFile target;
  if (!retryStorage(work, [&] { makeRecordFile(target, work, appointmentRecordSize); })) return;
  std::vector<std::int32_t> notes;
  bool ok = copyUsedRecords(file, target, notes);
  // Closing writes the current settings into the header, so this file's own are made current for
  // that step and the previous ones put back, whether or not it worked.
  FileSettings previous = currentSettings();
  setCurrentSettings(file.settings);
  if (ok) ok = retryStorage(work, [&] { closeRecordFile(target); });
  setCurrentSettings(previous);
  if (target.isOpen()) target.file.close();
  if (ok) {
    // The lock belongs to the file about to be replaced. It is taken again afterwards on whichever
    // file then bears the name, the old one if the replacement failed.
    file.lock.release();
    ok = replaceFile(work, file.dataName);
    lockDataFile(file);
  }
  if (!ok) {
    common::deleteQuietly(work);
    return;
  }
  file.changed = true;
  // Equal times let the next opening accept the index, so they are set only after a successful
  // rebuild.
  if (rebuildIndex(file)) matchIndexTime(file);
  if (storageHooks().filePacked) storageHooks().filePacked(file);
  // The list of note numbers exists only while the notes part needs it: a program
  // killed while it packs a file without notes leaves no list behind.
  if (notes.empty() || !storageHooks().deleteOrphanNotes) return;
  const std::string listName = common::uniqueTempName();
  if (listName.empty()) return;
  if (writeNoteList(listName, notes) && prompter().confirm("Unbenutzte Notiz-Dateien löschen?"_cp))
    storageHooks().deleteOrphanNotes(listName, file.dataName);
  common::deleteQuietly(listName);
}

}  // namespace storage
