// Opening an appointment file for reading only: no backup copies, no header writes,
// a shared lock, and a check of the index that reads its header and root page
// instead of walking every page (the full walk is the normal opening's).
#include <unistd.h>

#include <algorithm>
#include <string>

#include "common/prompter.h"
#include "platform/dos_file.h"
#include "platform/dos_names.h"
#include "storage/appointment_file.h"
#include "storage/appointment_support.h"
#include "storage/btree_search.h"
#include "storage/byte_codec.h"
#include "storage/page_cache.h"
#include "storage/storage_status.h"

namespace storage {

namespace {

using platform::DosFile;

enum class Trust { trusted, untrusted };

bool writableOnDisk(std::string_view dosName) {
  std::string host;
  if (platform::hostPathOf(dosName, host) != platform::dosOk) return false;
  return ::access(host.c_str(), W_OK) == 0;
}

// The directory and both files can be written, so that the index can be rebuilt.
bool rebuildPossible(const AppointmentFile& file) {
  std::string directory = file.dataName.substr(0, file.dataName.rfind('\\') + 1);
  if (!writableOnDisk(file.dataName)) return false;
  if (platform::isExistingFile(file.indexName) && !writableOnDisk(file.indexName)) return false;
  return directory.empty() || writableOnDisk(directory);
}

bool currentSignature(const RecordBytes& header) {
  const Signature& s = currentFormatSignature();
  for (std::size_t i = 0; i < s.size(); ++i)
    if (header[headerSignatureOffset + i] != s[i]) return false;
  return true;
}

// The root page of a tree of `treePages` pages holding `keys` keys: a count in range,
// its items in order, and children that are all absent (a leaf, then the only page
// holding every key) or all inside the file and distinct.
bool rootLooksSound(IndexFile& index, std::int64_t keys, std::int32_t treePages) {
  PageBuffer* b = getPage(index, index.root);
  if (b == nullptr) return false;
  const IndexPage& p = b->page;
  if (p.count < 1 || p.count > pageCapacity) return false;
  for (int i = 2; i <= p.count; ++i)
    if (compareItem(p.item(i - 1).key, p.item(i - 1).dataReference, p.item(i), index.allowDuplicates) >= 0)
      return false;
  if (p.p0 == 0) {
    for (int i = 1; i <= p.count; ++i)
      if (p.item(i).child != 0) return false;
    return treePages == 1 && keys == p.count;
  }
  if (treePages < p.count + 2) return false;
  for (int i = 0; i <= p.count; ++i) {
    std::int32_t c = p.childAt(i);
    if (c <= 0 || c >= index.file.recordCount || c == index.root) return false;
    for (int j = 0; j < i; ++j)
      if (p.childAt(j) == c) return false;
  }
  return true;
}

// With the index open: its header agrees with the data file's header, and its root
// page is sound. Every page but the root holds 46 ... 92 keys, which bounds the
// number of pages a tree of that many keys can have.
bool indexAgrees(IndexFile& index, std::int64_t dataRecords, std::int64_t dataFree) {
  RecordFile& f = index.file;
  if (f.inUseMark != 0) return false;
  std::uint64_t bytes = 0;
  if (f.file.size(bytes) != platform::dosOk || bytes % f.recordSize != 0) return false;
  if (f.freeCount < 0 || f.freeCount > f.recordCount - 1) return false;
  if ((f.firstFree == -1) != (f.freeCount == 0)) return false;
  const std::int64_t keys = dataRecords - 1 - dataFree;
  const std::int32_t treePages = f.recordCount - 1 - f.freeCount;
  if (keys == 0) return index.root == 0 && treePages == 0;
  if (index.root == 0) return false;
  if (treePages < (keys + pageCapacity - 1) / pageCapacity || treePages > (keys - 1) / order + 1) return false;
  return rootLooksSound(index, keys, treePages);
}

// Reads what the opening needs and checks it; leaves the index open for reading when
// trusted. An index rebuilt a moment ago needs no equal times (a clock that is not
// the system's, as under faketime, can keep them from ever comparing equal).
Trust checkForReading(AppointmentFile& file, bool justRebuilt) {
  platform::FileTime dataTime, idxTime;
  if (!platform::isExistingFile(file.indexName)) return Trust::untrusted;
  if (!justRebuilt && (platform::getFileTime(file.dataName, dataTime) != platform::dosOk ||
                       platform::getFileTime(file.indexName, idxTime) != platform::dosOk || !(idxTime == dataTime)))
    return Trust::untrusted;
  RecordBytes header{};
  std::uint64_t dataBytes = 0;
  {
    DosFile f;
    std::size_t got = 0;
    if (f.open(file.dataName, DosFile::Access::readOnly) != platform::dosOk ||
        f.readAt(0, header.data(), header.size(), &got) != platform::dosOk || f.size(dataBytes) != platform::dosOk)
      return Trust::untrusted;
    if (got < header.size()) return Trust::untrusted;  // older or no appointment file: the normal opening says which
  }
  if (!currentSignature(header)) return Trust::untrusted;
  const std::int64_t records = static_cast<std::int64_t>(dataBytes / appointmentRecordSize);
  const std::int32_t firstFree = getI32(header, 0), freeCount = getI32(header, 4);
  if (freeCount < 0 || freeCount > records - 1 || (firstFree == -1) != (freeCount == 0) ||
      (firstFree != -1 && (firstFree < 1 || firstFree >= records)))
    return Trust::untrusted;
  std::array<std::uint8_t, settingsBlockSize> block{};
  std::copy_n(header.begin() + headerSettingsOffset, block.size(), block.begin());
  file.settings = decodeSettings(block);
  setCurrentSettings(file.settings);
  openIndex(file.index, file.indexName, maxKeyLength, true, DosFile::Access::readOnly);
  if (ioOk && indexAgrees(file.index, records, freeCount)) return Trust::trusted;
  dropIndexPages(file.index);
  if (file.index.isOpen()) file.index.file.file.close();
  setIoStatus(0);
  return Trust::untrusted;
}

// The normal opening rebuilds the index; the unchanged file is saved at once, so that
// no copies stay behind and the rebuilt index carries the data file's time.
bool rebuildThroughNormalOpening(AppointmentFile& file) {
  const std::string name = file.dataName;
  file.lock.release();
  if (!rebuildPossible(file)) {
    common::prompter().reportFileError(file.indexName, platform::dosAccessDenied);
    return false;
  }
  if (!openAppointmentFile(file, name, false, false)) return false;
  commitWithoutQuestion(file);
  return !file.changed;
}

}  // namespace

bool openRecordFilesForReading(AppointmentFile& file) {
  if (!file.index.isOpen()) {
    openIndex(file.index, file.indexName, maxKeyLength, true, DosFile::Access::readOnly);
    if (!ioOk) {
      std::uint16_t status = ioStatus;
      if (file.index.isOpen()) file.index.file.file.close();
      common::prompter().reportFileError(file.indexName, status);
      return false;
    }
  }
  if (!retryStorage(file.dataName,
                    [&] { openRecordFile(file.data, file.dataName, appointmentRecordSize, DosFile::Access::readOnly); })) {
    dropIndexPages(file.index);
    file.index.file.file.close();
    return false;
  }
  file.filesOpen = true;
  fileWithOpenRecords() = &file;
  return true;
}

bool openAppointmentFileForReading(AppointmentFile& file, std::string_view name, bool askForPassword) {
  if (!storageInitialized()) initStorage();
  if (file.filesOpen) closeFiles(file);
  completeAppointmentNames(file, name);
  file.dataBackupName.clear();
  file.indexBackupName.clear();
  file.isNew = false;
  file.changed = false;
  file.committed = false;
  file.readOnly = false;
  if (!platform::isExistingFile(file.dataName)) {
    common::prompter().reportFileError(file.dataName, platform::dosFileNotFound);
    return false;
  }
  // Only one appointment file has its record files open at a time.
  if (AppointmentFile* other = fileWithOpenRecords(); other != nullptr && other != &file) closeFiles(*other);
  for (int attempt = 0;; ++attempt) {
    if (!lockDataFileShared(file)) return false;
    Trust trust = checkForReading(file, attempt > 0);
    if (trust == Trust::trusted) break;
    // A fresh index that still fails the check is damaged beyond what a rebuild mends.
    if (attempt > 0) {
      file.lock.release();
      common::prompter().reportFileError(file.indexName, statusIndexDamaged);
      return false;
    }
    if (!rebuildThroughNormalOpening(file)) {
      file.lock.release();
      file.committed = false;
      return false;
    }
    file.committed = false;
    file.readOnly = false;
  }
  file.readOnly = true;
  if (!openRecordFilesForReading(file) || (askForPassword && !askPassword(file.settings.password))) {
    closeFiles(file);
    file.readOnly = false;
    file.lock.release();
    return false;
  }
  return true;
}

}  // namespace storage
