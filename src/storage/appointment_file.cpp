#include "storage/appointment_file.h"

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/file_services.h"
#include "common/out_of_memory.h"
#include "common/prompter.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "storage/appointment_support.h"
#include "storage/byte_codec.h"
#include "storage/index_check.h"
#include "storage/page_cache.h"
#include "storage/record_cipher.h"
#include "storage/storage_status.h"

namespace storage {

bool upgradeOlderFormat(AppointmentFile& file);  // appointment_upgrade.cpp

namespace {

using common::prompter;

// A damaged index, or one that went missing since the opening, is rebuilt without a
// question.
bool statusCallsForRebuild(std::uint16_t s) {
  return (s >= statusRecordTooSmall && s <= statusPageSizeMismatch) || s == statusIndexDamaged ||
         s == platform::dosFileNotFound;
}

// The first 312 bytes of the data file; false when they cannot be had.
bool readHeaderBytes(const AppointmentFile& file, RecordBytes& header, std::size_t& got) {
  platform::DosFile f;
  platform::DosError e = common::withRetry(file.dataName, [&] { return f.open(file.dataName, platform::DosFile::Access::readOnly); });
  if (e != platform::dosOk) return false;
  e = common::withRetry(file.dataName, [&] { return f.readAt(0, header.data(), header.size(), &got); });
  return e == platform::dosOk;
}

bool sameSignature(const RecordBytes& header, const Signature& s) {
  for (std::size_t i = 0; i < s.size(); ++i)
    if (header[headerSignatureOffset + i] != s[i]) return false;
  return true;
}

// The index's time, or nothing when it cannot be had (a missing index is not worth a
// question: it is simply rebuilt).
bool indexTime(const AppointmentFile& file, platform::FileTime& t) {
  if (!platform::isExistingFile(file.indexName)) return false;
  return common::withRetry(file.indexName, [&] { return platform::getFileTime(file.indexName, t); }) ==
         platform::dosOk;
}

// An index whose times match may still be damaged: it is opened and checked, and it
// must hold every record in use of the data file exactly once. (After a proper close
// the data file's header counts the deleted records.)
bool indexIsSound(AppointmentFile& file, const RecordBytes& dataHeader) {
  std::uint64_t bytes = 0;
  if (platform::getFileSize(file.dataName, bytes) != platform::dosOk) return false;
  const std::int64_t records = static_cast<std::int64_t>(bytes / appointmentRecordSize);
  const std::int64_t used = records - 1 - getI32(dataHeader, 4);
  setCurrentSettings(file.settings);
  openIndex(file.index, file.indexName, maxKeyLength, true);
  if (!ioOk) {
    if (file.index.isOpen()) file.index.file.file.close();
    return false;
  }
  // A reader's index over a header that counted wrongly is rebuilt, which mends the
  // header; an index that knows its count must hold that many items.
  const std::int32_t count = file.index.file.itemCount;
  bool sound = file.index.file.inUseMark == 0;
  std::vector<std::pair<std::string, std::int32_t>> items;
  if (sound) sound = checkIndex(file.index, &items).sound;
  dropIndexPages(file.index);
  file.index.file.file.close();  // nothing was changed: no header to write
  if (!sound || static_cast<std::int64_t>(items.size()) != used || (count != 0 && count != used)) return false;
  std::vector<bool> seen(static_cast<std::size_t>(records), false);
  for (const auto& item : items) {
    if (item.second < 1 || item.second >= records || seen[static_cast<std::size_t>(item.second)]) return false;
    seen[static_cast<std::size_t>(item.second)] = true;
  }
  file.indexItems = used;
  return true;
}

// The copies beside the file, named after it (workFileName), so that a run killed
// before its end leaves nothing that the next opening cannot tell for its own.
bool makeBackups(AppointmentFile& file) {
  file.dataBackupName = workFileName(file, WorkFile::dataCopy);
  if (!common::copyFile(file.dataName, file.dataBackupName)) {
    file.dataBackupName.clear();
    return false;
  }
  file.indexBackupName = workFileName(file, WorkFile::indexCopy);
  if (!common::copyFile(file.indexName, file.indexBackupName)) file.indexBackupName.clear();
  return true;
}

bool openExisting(AppointmentFile& file, bool askForPassword) {
  if (!lockDataFile(file)) return false;
  clearLeftovers(file);
  platform::FileTime dataTime;
  if (common::withRetry(file.dataName, [&] { return platform::getFileTime(file.dataName, dataTime); }) !=
      platform::dosOk)
    return false;
  RecordBytes header{};
  std::size_t got = 0;
  bool converted = false;
  if (!readHeaderBytes(file, header, got)) return false;
  if (got < appointmentRecordSize && !(got >= olderRecordSize && sameSignature(header, olderFormatSignature()))) {
    notAnAppointmentFile(file);
    return false;
  }
  if (!sameSignature(header, currentFormatSignature())) {
    if (!sameSignature(header, olderFormatSignature())) {
      notAnAppointmentFile(file);
      return false;
    }
    if (!upgradeOlderFormat(file)) return false;
    converted = true;
    if (!lockDataFile(file)) return false;  // the data file is a new one now
    platform::getFileTime(file.dataName, dataTime);
  }
  if (!readFileSettings(file)) return false;
  platform::FileTime idxTime;
  bool trusted = !converted && indexTime(file, idxTime) && idxTime == dataTime && indexIsSound(file, header);
  if (!trusted) {
    common::deleteQuietly(file.indexName);
    if (!rebuildIndex(file)) return false;
    matchIndexTime(file);
  }
  if (!makeBackups(file)) return false;
  if (askForPassword && !askPassword(file.settings.password)) {
    dropBackups(file);
    return false;
  }
  return true;
}

bool createNew(AppointmentFile& file, bool askCreate) {
  if (askCreate) {
    std::string text = std::string("\x03") + programText("Neue Datei anlegen?"_cp);
    if (prompter().showMessage(common::MessageKind::confirmation, text, common::buttonsYesNoCancel) != common::cmYes)
      return false;
  }
  // A new file starts with the current settings, but never with another file's password.
  FileSettings s = currentSettings();
  s.password.clear();
  file.settings = s;
  setCurrentSettings(s);
  if (!retryStorage(file.dataName, [&] { makeRecordFile(file.data, file.dataName, appointmentRecordSize); }))
    return false;
  if (!retryStorage(file.indexName, [&] { makeIndex(file.index, file.indexName, maxKeyLength, true); })) {
    eraseRecordFile(file.data);
    return false;
  }
  retryStorage(file.dataName, [&] { closeRecordFile(file.data); });
  retryStorage(file.indexName, [&] { closeIndex(file.index); });
  matchIndexTime(file);
  if (!lockDataFile(file)) return false;
  file.isNew = true;
  return true;
}

}  // namespace

void completeAppointmentNames(AppointmentFile& file, std::string_view name) {
  std::string n = common::absolutePath(name);
  if (!common::hasExtension(n)) n += ".TQ7";
  file.dataName = n;
  file.indexName = common::withExtension(n, ".TDX");
}

AppointmentFile::~AppointmentFile() {
  if (filesOpen) closeFiles(*this);
  if (fileWithOpenRecords() == this) fileWithOpenRecords() = nullptr;
}

bool openAppointmentFile(AppointmentFile& file, std::string_view name, bool askCreate, bool askForPassword) {
  if (!storageInitialized()) initStorage();
  if (file.filesOpen) closeFiles(file);
  completeAppointmentNames(file, name);
  file.readOnly = false;
  file.dataBackupName.clear();
  file.indexBackupName.clear();
  file.isNew = false;
  file.changed = false;
  file.indexItems = -1;
  bool ok = platform::isExistingFile(file.dataName) ? openExisting(file, askForPassword) : createNew(file, askCreate);
  if (!ok) file.lock.release();
  file.committed = false;
  return ok;
}

bool readFileSettings(AppointmentFile& file) {
  platform::DosFile f;
  std::array<std::uint8_t, settingsBlockSize> block{};
  platform::DosError e = common::withRetry(file.dataName, [&] {
    platform::DosError r = f.open(file.dataName, platform::DosFile::Access::readOnly);
    if (r == platform::dosOk) r = f.readExactAt(headerSettingsOffset, block.data(), block.size());
    return r;
  });
  if (e != platform::dosOk) return false;
  file.settings = decodeSettings(block);
  return true;
}

void applyFileSettings(AppointmentFile& file, const FileSettings& settings) {
  file.settings = settings;
  if (file.filesOpen) setCurrentSettings(settings);
}

bool ensureFilesOpen(AppointmentFile& file) {
  if (file.filesOpen) return true;
  // Only one appointment file has its record files open at a time.
  if (AppointmentFile* other = fileWithOpenRecords(); other != nullptr && other != &file) closeFiles(*other);
  setCurrentSettings(file.settings);
  if (file.readOnly) return openRecordFilesForReading(file);
  bool rebuilt = false;
  for (;;) {
    openIndex(file.index, file.indexName, maxKeyLength, true);
    if (ioOk) break;
    std::uint16_t s = ioStatus;
    if (statusCallsForRebuild(s) && !rebuilt) {  // once: a fresh index that fails is a file error
      rebuilt = true;
      if (file.index.isOpen()) file.index.file.file.close();
      if (!rebuildIndex(file)) return false;
      matchIndexTime(file);
      setCurrentSettings(file.settings);
      continue;
    }
    if (s == statusOutOfMemory) {
      common::reportOutOfMemory();
      return false;
    }
    if (prompter().reportFileError(file.indexName, s) != common::retryAnswer) {
      // Given up: the handle goes without a header write, so that nothing is written
      // into an index that could not be opened properly.
      if (file.index.isOpen()) file.index.file.file.close();
      return false;
    }
  }
  if (!openDataForWriting(file)) {
    dropIndexPages(file.index);
    file.index.file.file.close();
    return false;
  }
  // The count of an index made elsewhere, known from the check at opening.
  if (file.indexItems >= 0) file.index.file.itemCount = static_cast<std::int32_t>(file.indexItems);
  // Marked in use until closeIndex writes the header again. A mark that could not be
  // written is reported; the index then counts as one whose write failed, so that it
  // is written with the mark at the close and rebuilt at the next opening.
  file.index.file.inUseMark = RecordFile::markInUse;
  if (!retryStorage(file.indexName, [&] { writeHeader(file.index.file); })) file.index.writeFailed = true;
  file.index.file.inUseMark = 0;
  file.filesOpen = true;
  fileWithOpenRecords() = &file;
  return true;
}

void closeFiles(AppointmentFile& file) {
  if (!file.filesOpen) return;
  if (file.readOnly) {  // nothing was written: no header, no time stamp
    dropIndexPages(file.index);
    // What lives in memory only is kept: it could not be opened again.
    if (file.index.isOpen() && !file.indexInMemory) file.index.file.file.close();
    if (file.data.isOpen() && !file.dataInMemory) file.data.file.close();
    file.filesOpen = false;
    if (fileWithOpenRecords() == &file) fileWithOpenRecords() = nullptr;
    return;
  }
  // The headers get this file's own settings, whatever another file made current since.
  FileSettings previous = currentSettings();
  setCurrentSettings(file.settings);
  // An index a write of which failed (a full disk) keeps its in-use mark: rebuilt at
  // the next opening, whatever the file times say.
  if (file.index.writeFailed) file.index.file.inUseMark = RecordFile::markInUse;
  const bool dataClosed = retryStorage(file.dataName, [&] { closeRecordFile(file.data); });
  const bool indexClosed = retryStorage(file.indexName, [&] { closeIndex(file.index); });
  file.indexItems = file.index.file.itemCount;
  dropIndexPages(file.index);
  if (file.index.isOpen()) file.index.file.file.close();
  if (file.data.isOpen()) file.data.file.close();
  file.filesOpen = false;
  if (fileWithOpenRecords() == &file) fileWithOpenRecords() = nullptr;
  setCurrentSettings(previous);
  // Only files closed properly are trusted at the next opening; the rest is rebuilt.
  if (dataClosed && indexClosed) matchIndexTime(file);
}

bool readAppointment(AppointmentFile& file, std::int32_t n, AppointmentRecord& record) {
  if (!ensureFilesOpen(file)) return false;
  RecordBytes bytes{};
  if (!retryStorage(file.dataName, [&] { getRecord(file.data, n, bytes); })) return false;
  cipherRecord(bytes, file.settings.password);
  record = decodeAppointment(bytes);
  if (!file.rawReads) repairAppointment(record);
  // A reader checks the record the index just handed out: in use, under that key.
  IndexFile::WalkCheck& check = file.index.check;
  if (check.on && check.havePrevious && check.previous.dataReference == n &&
      (record.status != 0 || record.key.indexKey() != check.previous.key.text())) {
    setIoStatus(statusIndexInconsistent);
    check.failed = true;
    return false;
  }
  return true;
}

namespace {

RecordBytes storedForm(const AppointmentFile& file, const AppointmentRecord& record) {
  AppointmentRecord r = record;
  r.status = 0;  // a record in use keeps its status field at 0
  RecordBytes bytes = encodeAppointment(r);
  cipherRecord(bytes, file.settings.password);
  return bytes;
}

}  // namespace

bool writeAppointment(AppointmentFile& file, std::int32_t n, const AppointmentRecord& record) {
  if (file.readOnly) return false;
  if (!ensureFilesOpen(file)) return false;
  if (n < 1 || n >= fileLength(file.data)) return false;
  RecordBytes bytes = storedForm(file, record);
  if (!retryStorage(file.dataName, [&] { putRecord(file.data, n, bytes); })) return false;
  file.changed = true;
  return true;
}

bool addAppointmentRecord(AppointmentFile& file, std::int32_t& n, const AppointmentRecord& record) {
  if (file.readOnly) return false;
  if (!ensureFilesOpen(file)) return false;
  RecordBytes bytes = storedForm(file, record);
  if (!retryStorage(file.dataName, [&] { addRecord(file.data, n, bytes); })) return false;
  file.changed = true;
  return true;
}

bool deleteAppointmentRecord(AppointmentFile& file, std::int32_t n) {
  if (file.readOnly) return false;
  if (!ensureFilesOpen(file)) return false;
  if (!retryStorage(file.dataName, [&] { deleteRecord(file.data, n); })) return false;
  file.changed = true;
  return true;
}

bool addAppointmentKey(AppointmentFile& file, std::int32_t n, const AppointmentKey& key) {
  if (file.readOnly) return false;
  if (!ensureFilesOpen(file)) return false;
  if (!retryStorage(file.indexName, [&] { addKey(file.index, n, key.indexKey()); })) return false;
  if (resultOk) file.changed = true;
  return resultOk;
}

bool deleteAppointmentKey(AppointmentFile& file, std::int32_t n, const AppointmentKey& key) {
  if (file.readOnly) return false;
  if (!ensureFilesOpen(file)) return false;
  std::int32_t ref = n;
  if (!retryStorage(file.indexName, [&] { deleteKey(file.index, ref, key.indexKey()); })) return false;
  if (resultOk) file.changed = true;
  return resultOk;
}

}  // namespace storage
