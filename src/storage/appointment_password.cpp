// The password prompt and re-enciphering. A pass over the records works on a copy of
// the data file beside it, which replaces the data file only when the whole pass
// succeeded: a failure half-way leaves the file as it was.
#include <algorithm>
#include <span>
#include <vector>

#include "common/file_services.h"
#include "common/prompter.h"
#include "platform/cp437.h"
#include "storage/appointment_file.h"
#include "storage/appointment_support.h"
#include "storage/byte_codec.h"
#include "storage/record_cipher.h"
#include "storage/storage_status.h"

namespace storage {

namespace {

using common::prompter;

constexpr std::size_t recordsPerBlock = 256;

// Works in place on the copy, block by block from record 1, leaving the header alone. cipherRecord
// serves both directions, so a change of password is two calls in a row: the old password takes
// the cipher off, the new one puts it on.
bool cipherPass(RecordFile& work, std::string_view decipherWith, std::string_view encipherWith) {
  const std::int32_t count = fileLength(work);
  std::vector<std::uint8_t> block(recordsPerBlock * appointmentRecordSize);
  for (std::int32_t first = 1; first < count; first += static_cast<std::int32_t>(recordsPerBlock)) {
    std::size_t n = std::min<std::size_t>(recordsPerBlock, static_cast<std::size_t>(count - first));
    std::size_t bytes = n * appointmentRecordSize;
    std::uint64_t at = static_cast<std::uint64_t>(first) * appointmentRecordSize;
    // A plain file call returns its error; setIoStatus passes it on to where retryStorage looks
    // for it.
    if (!retryStorage(work.name, [&] { setIoStatus(work.file.readExactAt(at, block.data(), bytes)); })) return false;
    for (std::size_t i = 0; i < n; ++i) {
      std::span<std::uint8_t> rec(block.data() + i * appointmentRecordSize, appointmentRecordSize);
      if (getI32(rec, 0) != 0) continue;  // deleted: its link stays as it is
      cipherRecord(rec, decipherWith);
      cipherRecord(rec, encipherWith);
    }
    // Only the write is retried, never the ciphering: the block is already converted, and a second
    // pass over it would spoil the records. Deleted records go back with their bytes unchanged.
    if (!retryStorage(work.name, [&] { setIoStatus(work.file.writeAt(at, block.data(), bytes)); })) return false;
  }
  return true;
}

// Runs one pass on a copy; the copy's header gets `headerSettings`.
bool recipherOnCopy(AppointmentFile& file, std::string_view decipherWith, std::string_view encipherWith,
                    const FileSettings& headerSettings) {
  // Pending records and the header must be on disk before the file is copied by name.
  closeFiles(file);
  const std::string work = workFileName(file, WorkFile::newData);
  if (work.empty() || !common::copyFile(file.dataName, work)) return false;
  RecordFile copy;
  if (!retryStorage(work, [&] { openRecordFile(copy, work, appointmentRecordSize); })) {
    common::deleteQuietly(work);
    return false;
  }
  showWait(helpContextRecipher);
  bool ok = cipherPass(copy, decipherWith, encipherWith);
  hideWait();
  // closeRecordFile takes the header's settings from the current ones, so `headerSettings` stands
  // in just for the close. That way a new password reaches the header together with the records
  // enciphered under it.
  FileSettings previous = currentSettings();
  setCurrentSettings(headerSettings);
  if (ok) ok = retryStorage(work, [&] { closeRecordFile(copy); });
  setCurrentSettings(previous);
  // Still open when the pass or the close failed; the handle must go before the copy is deleted.
  if (copy.isOpen()) copy.file.close();
  if (ok) ok = replaceFile(work, file.dataName);
  if (!ok) {
    common::deleteQuietly(work);
    return false;
  }
  // The name now stands for a new file, which needs a lock of its own.
  lockDataFile(file);
  matchIndexTime(file);  // the keys are never enciphered: the index still fits
  return true;
}

}  // namespace

// The typed text is scrambled and compared with the stored form, which is never turned back.
// Leaving the prompt ends it at once, whatever attempts remain; the third wrong answer gets a
// different message and then false.
bool askPassword(std::string_view stored) {
  if (stored.empty()) return true;
  constexpr int attempts = 3;
  for (int attempt = 1; attempt <= attempts; ++attempt) {
    auto typed = storageHooks().askPasswordText
                     ? storageHooks().askPasswordText()
                     : prompter().askText("", "Passwort eingeben:"_cp, "", maxPasswordLength, true);
    if (!typed) return false;  // the prompt was left
    if (scramblePassword(*typed) == stored) return true;
    prompter().showMessage(common::MessageKind::error,
                           attempt < attempts ? "Ungültiges Passwort!"_cp : "Pech gehabt!"_cp, common::buttonOK);
  }
  return false;
}

bool recipherAll(AppointmentFile& file) {
  if (file.readOnly) return false;
  // The header keeps the same settings, the password included; only the records change form.
  return recipherOnCopy(file, file.settings.password, "", file.settings);
}

bool changePassword(AppointmentFile& file, std::string_view typed) {
  if (file.readOnly) return false;
  std::string scrambled = scramblePassword(typed);
  if (scrambled == file.settings.password) return true;
  FileSettings next = file.settings;
  next.password = scrambled;
  // `file.settings` must keep the old password until this succeeds: closeFiles writes it into the
  // old file's header, and after a failure that file stays in use with its records under the old
  // password.
  if (!recipherOnCopy(file, file.settings.password, scrambled, next)) return false;
  file.settings = next;
  setCurrentSettings(next);
  file.changed = true;
  return true;
}

}  // namespace storage
