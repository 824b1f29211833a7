// Opening an appointment file for reading only: no copies, the data file never
// written, its time never set; a cheap check of the index at opening and a check of
// whatever is walked afterwards; an index of the reader's own, from the records, when
// the file's index fails either; and an answer while a writer holds the file, from a
// copy of the records in memory.
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/file_services.h"
#include "common/prompter.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "storage/appointment_file.h"
#include "storage/appointment_support.h"
#include "storage/btree_search.h"
#include "storage/byte_codec.h"
#include "storage/page_cache.h"
#include "storage/record_cipher.h"
#include "storage/record_scan.h"
#include "storage/storage_status.h"

namespace storage {

namespace {

using platform::DosFile;

constexpr std::size_t recordsPerCopy = 256;

// The directory and the index can be written, so that a new index can replace it.
bool replacePossible(const AppointmentFile& file) {
  std::string directory = file.dataName.substr(0, file.dataName.rfind('\\') + 1);
  if (platform::isExistingFile(file.indexName) && !platform::isWritable(file.indexName)) return false;
  return directory.empty() || platform::isWritable(directory);
}

bool sameSignature(std::span<const std::uint8_t> header, const Signature& s) {
  for (std::size_t i = 0; i < s.size(); ++i)
    if (header[headerSignatureOffset + i] != s[i]) return false;
  return true;
}

enum class Format { current, older, foreign };

// What the first bytes of a data file say it is.
Format formatOf(std::span<const std::uint8_t> header, std::size_t got) {
  if (got >= appointmentRecordSize && sameSignature(header, currentFormatSignature())) return Format::current;
  if (got >= olderRecordSize && sameSignature(header, olderFormatSignature())) return Format::older;
  return Format::foreign;
}

FileSettings settingsOf(std::span<const std::uint8_t> header) {
  std::array<std::uint8_t, settingsBlockSize> block{};
  std::copy_n(header.begin() + headerSettingsOffset, block.size(), block.begin());
  return decodeSettings(block);
}

// The number of records in use the data file's header tells (right after a proper
// close): its length in records less the header and the deleted ones.
std::int64_t usedByHeader(std::int64_t records, std::span<const std::uint8_t> header) {
  return records - 1 - getI32(header, 4);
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

// With the index open: its header agrees with the number of keys it must hold, and
// its root page is sound. Every page but the root holds 46 ... 92 keys, which bounds
// the number of pages a tree of that many keys can have.
bool indexAgrees(IndexFile& index, std::int64_t keys) {
  RecordFile& f = index.file;
  if (f.inUseMark == RecordFile::markInUse) return false;
  std::uint64_t bytes = 0;
  if (f.file.size(bytes) != platform::dosOk || bytes % f.recordSize != 0) return false;
  if (f.freeCount < 0 || f.freeCount > f.recordCount - 1) return false;
  if ((f.firstFree == -1) != (f.freeCount == 0)) return false;
  const std::int32_t treePages = f.recordCount - 1 - f.freeCount;
  if (keys == 0) return index.root == 0 && treePages == 0;
  if (keys < 0 || index.root == 0) return false;
  if (treePages < (keys + pageCapacity - 1) / pageCapacity || treePages > (keys - 1) / order + 1) return false;
  return rootLooksSound(index, keys, treePages);
}

// The index of a data file of the current format whose header is `header`, opened and
// left open for reading when it passes the cheap check; the number of its items.
std::optional<std::int64_t> trustIndex(AppointmentFile& file, std::span<const std::uint8_t> header,
                                       std::int64_t records, const platform::FileTime& dataTime) {
  const std::int32_t firstFree = getI32(header, 0), freeCount = getI32(header, 4);
  if (freeCount < 0 || freeCount > records - 1 || (firstFree == -1) != (freeCount == 0) ||
      (firstFree != -1 && (firstFree < 1 || firstFree >= records)))
    return std::nullopt;
  openIndex(file.index, file.indexName, maxKeyLength, true, DosFile::Access::readOnly);  // fails when missing
  platform::FileTime indexTime;
  if (ioOk && file.index.file.file.getTime(indexTime) == platform::dosOk && indexTime == dataTime) {
    // An index a reader made over a header that counted wrongly carries its own count;
    // any other index that knows its count must hold as many items as the header says
    // are in use (0: an index of another program, which does not keep it).
    const RecordFile& f = file.index.file;
    const std::int64_t byHeader = usedByHeader(records, header);
    const std::int64_t keys = f.inUseMark == RecordFile::markBuiltByReader ? f.itemCount : byHeader;
    const bool countAgrees = f.inUseMark == RecordFile::markBuiltByReader || f.itemCount == 0 || f.itemCount == byHeader;
    if (countAgrees && indexAgrees(file.index, keys)) return keys;
  }
  dropIndexPages(file.index);
  if (file.index.isOpen()) file.index.file.file.close();
  setIoStatus(0);
  return std::nullopt;
}

bool openDataForReading(AppointmentFile& file) {
  return retryStorage(file.dataName,
                      [&] { openRecordFile(file.data, file.dataName, appointmentRecordSize, DosFile::Access::readOnly); });
}

void recordFilesOpen(AppointmentFile& file) {
  checkWalks(file.index, fileLength(file.data), file.indexItems);
  file.filesOpen = true;
  fileWithOpenRecords() = &file;
}

void closeIndexHandle(AppointmentFile& file) {
  dropIndexPages(file.index);
  if (file.index.isOpen()) file.index.file.file.close();
  file.indexInMemory = false;
}

// Reads the first record (the header) of the data file.
bool readHeader(DosFile& source, const AppointmentFile& file, RecordBytes& header, std::size_t& got) {
  got = 0;
  header.fill(0);
  return common::withRetry(file.dataName, [&] { return source.readGuardedAt(0, header.data(), header.size(), &got); }) ==
         platform::dosOk;
}

// A record as a writer leaves it whole: deleted (a link inside the file or the end of
// the chain) or in use with a key that can be stored.
bool recordLooksWhole(std::span<const std::uint8_t, appointmentRecordSize> rec, const std::string& password,
                      std::int64_t records) {
  const std::int32_t status = getI32(rec, 0);
  if (status != 0) return status == -1 || (status >= 1 && status < records);
  RecordBytes plain;
  std::copy(rec.begin(), rec.end(), plain.begin());
  cipherRecord(plain, password);
  const std::uint8_t length = plain[4], hour = plain[9], minute = plain[10];
  if (length == 4) return true;  // a date only (the older format): the time bytes mean nothing
  return length == 6 && (hour <= 23 || hour == noTime) && (minute <= 59 || minute == noTime);
}

// Copies the records of `source` (`recordSize` 312, or 296 for the older format) into
// a data file in memory, record by record under a lock of the byte range, so that
// none is taken while a writer is half way through it; a record that does not look
// whole is read again a few times and then taken as the file holds it. The copy has
// the current format; `header` is the source's first record.
bool copyIntoMemory(AppointmentFile& file, DosFile& source, std::size_t recordSize, const RecordBytes& header) {
  std::uint64_t bytes = 0;
  if (common::withRetry(file.dataName, [&] { return source.size(bytes); }) != platform::dosOk) return false;
  const std::int64_t records = static_cast<std::int64_t>(bytes / recordSize);
  RecordFile& copy = file.data;
  if (!retryStorage(file.dataName, [&] { createRecordFileUnchecked(copy, file.dataName, appointmentRecordSize, true); }))
    return false;
  RecordBytes first = header;
  if (recordSize != appointmentRecordSize) {  // the older format: a header of the current one
    RecordFile shape;
    shape.recordSize = appointmentRecordSize;
    const FileSettings saved = currentSettings();
    setCurrentSettings(file.settings);
    encodeHeader(shape, first);
    setCurrentSettings(saved);
  }
  if (!retryStorage(file.dataName, [&] { setIoStatus(copy.file.writeAt(0, first.data(), first.size())); })) return false;
  std::vector<std::uint8_t> in(recordsPerCopy * recordSize), out(recordsPerCopy * appointmentRecordSize);
  auto readGuarded = [&](std::uint64_t pos, std::uint8_t* into, std::size_t length) {
    platform::DosError e =
        common::withRetry(file.dataName, [&] { return source.readGuardedAt(pos, into, length, nullptr); });
    if (e == platform::dosSharingViolation) reportFileInUse(file);
    return e == platform::dosOk;
  };
  for (std::int64_t at = 1; at < records; at += static_cast<std::int64_t>(recordsPerCopy)) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(recordsPerCopy), records - at));
    const std::uint64_t from = static_cast<std::uint64_t>(at) * recordSize;
    if (!readGuarded(from, in.data(), n * recordSize)) return false;
    for (std::size_t i = 0; i < n; ++i) {
      std::uint8_t* rec = in.data() + i * recordSize;
      std::uint8_t* o = out.data() + i * appointmentRecordSize;
      for (int attempt = 0;; ++attempt) {
        std::fill_n(o, appointmentRecordSize, std::uint8_t{0});
        std::copy_n(rec, recordSize, o);
        if (attempt == 3 || recordLooksWhole(std::span<const std::uint8_t, appointmentRecordSize>(o, appointmentRecordSize),
                                             file.settings.password, records))
          break;
        ::usleep(1000);
        if (!readGuarded(from + i * recordSize, rec, recordSize)) return false;
      }
    }
    const std::uint64_t to = static_cast<std::uint64_t>(at) * appointmentRecordSize;
    if (!retryStorage(file.dataName, [&] { setIoStatus(copy.file.writeAt(to, out.data(), n * appointmentRecordSize)); }))
      return false;
  }
  copy.recordCount = static_cast<std::int32_t>(std::max<std::int64_t>(records, 1));
  copy.firstFree = -1;
  copy.freeCount = 0;
  file.dataInMemory = true;
  return true;
}

// Builds an index of the records of the (open) data file: in place of the file's index
// when `replace` (under a temporary name, closed, given the data file's time, renamed),
// else in memory. On the way to disk a failure falls back to memory.
bool buildIndex(AppointmentFile& file, bool replace, std::span<const std::uint8_t> dataHeader) {
  std::vector<std::pair<std::string, std::int32_t>> keys;
  keys.reserve(static_cast<std::size_t>(std::max(fileLength(file.data) - 1, 0)));
  if (!scanRecords(file, file.settings.password, [&](std::int32_t number, std::int32_t, const AppointmentRecord* r) {
        if (r != nullptr) keys.push_back({r->key.indexKey(), number});
      }))
    return false;
  std::sort(keys.begin(), keys.end());  // in key order every insertion stays in the cached pages
  const std::string work = workFileName(file, WorkFile::newIndex);
  const std::string& name = replace ? work : file.indexName;
  makeIndex(file.index, name, maxKeyLength, true, !replace);
  bool ok = ioOk;
  for (std::size_t i = 0; ok && i < keys.size(); ++i) {
    addKey(file.index, keys[i].second, keys[i].first);
    ok = ioOk;
  }
  const std::int64_t used = static_cast<std::int64_t>(keys.size());
  if (replace) {
    if (ok) {
      // A header that counts the records in use wrongly (a run that never closed the
      // file) cannot be mended here: the index tells its own count.
      const bool headerCounts = usedByHeader(fileLength(file.data), dataHeader) == used;
      file.index.file.inUseMark = headerCounts ? 0 : RecordFile::markBuiltByReader;
      closeIndex(file.index);
      ok = ioOk;
    }
    // The data file's time makes the next reader trust it.
    platform::FileTime t;
    if (ok)
      ok = platform::getFileTime(file.dataName, t) == platform::dosOk && platform::setFileTime(work, t) == platform::dosOk;
    if (ok) ok = replaceFile(work, file.indexName);
    if (ok) {
      openIndex(file.index, file.indexName, maxKeyLength, true, DosFile::Access::readOnly);
      ok = ioOk;
    }
    if (!ok) {  // no room, or no way, to put it in place: in memory then
      closeIndexHandle(file);
      common::deleteQuietly(work);
      setIoStatus(0);
      return buildIndex(file, false, dataHeader);
    }
  } else if (ok) {
    flushIndexPages(file.index);
    ok = ioOk;
    file.indexInMemory = ok;
  }
  if (!ok) {
    const std::uint16_t status = ioStatus;
    closeIndexHandle(file);
    common::prompter().reportFileError(file.indexName, status);
    return false;
  }
  file.indexItems = used;
  return true;
}

bool openCopy(AppointmentFile& file);

// The index built (with the wait notice of a rebuild) and the record files ready.
bool buildAndOpen(AppointmentFile& file, bool replace, std::span<const std::uint8_t> dataHeader) {
  showWait(helpContextRebuild);
  const bool built = buildIndex(file, replace, dataHeader);
  hideWait();
  if (!built) return false;
  recordFilesOpen(file);
  return true;
}

// The file held by no writer (the shared lock, or a system without locks). The data
// file of the current format is read in place; an index that fails the cheap check is
// built anew.
bool openHeldFile(AppointmentFile& file) {
  RecordBytes header{};
  std::size_t got = 0;
  DosFile source;
  if (common::withRetry(file.dataName, [&] { return source.open(file.dataName, DosFile::Access::readOnly); }) !=
          platform::dosOk ||
      common::withRetry(file.dataName, [&] { return source.readAt(0, header.data(), header.size(), &got); }) !=
          platform::dosOk)
    return false;
  switch (formatOf(header, got)) {
    case Format::foreign:
      notAnAppointmentFile(file);
      return false;
    case Format::older:
      source.close();
      return openCopy(file);
    case Format::current:
      break;
  }
  file.settings = settingsOf(header);
  setCurrentSettings(file.settings);
  platform::FileIdentity data;
  if (common::withRetry(file.dataName, [&] { return source.identity(data); }) != platform::dosOk) return false;
  const std::int64_t records = static_cast<std::int64_t>(data.size / appointmentRecordSize);
  const std::optional<std::int64_t> keys = trustIndex(file, header, records, data.modified);
  // The data file stays open for the reading to come.
  adoptRecordFile(file.data, std::move(source), file.dataName, appointmentRecordSize);
  if (!ioOk) {
    const std::uint16_t status = ioStatus;
    closeIndexHandle(file);
    common::prompter().reportFileError(file.dataName, status);
    return false;
  }
  if (keys) {
    file.indexItems = *keys;
    recordFilesOpen(file);
    return true;
  }
  file.filesOpen = true;
  fileWithOpenRecords() = &file;
  return rebuildIndexForReading(file);
}

// A copy of the records in memory (a writer holds the file, or it has the older
// format) with an index in memory over it.
bool openCopy(AppointmentFile& file) {
  DosFile source;
  RecordBytes header{};
  std::size_t got = 0;
  if (common::withRetry(file.dataName, [&] { return source.open(file.dataName, DosFile::Access::readOnly); }) !=
          platform::dosOk ||
      !readHeader(source, file, header, got))
    return false;
  const Format format = formatOf(header, got);
  if (format == Format::foreign) {
    notAnAppointmentFile(file);
    return false;
  }
  file.settings = settingsOf(header);
  if (format == Format::older && !file.settings.password.empty()) {
    common::prompter().showMessage(common::MessageKind::warning,
                                   "Sie müssen zuvor mit der alten Programmversion das Passwort löschen!"_cp,
                                   common::buttonOK);
    return false;
  }
  setCurrentSettings(file.settings);
  if (!copyIntoMemory(file, source, format == Format::older ? olderRecordSize : appointmentRecordSize, header))
    return false;
  source.close();
  file.filesOpen = true;
  fileWithOpenRecords() = &file;
  return buildAndOpen(file, false, header);
}

void resetForReading(AppointmentFile& file) {
  file.dataBackupName.clear();
  file.indexBackupName.clear();
  file.isNew = false;
  file.changed = false;
  file.committed = false;
  file.indexInMemory = false;
  file.dataInMemory = false;
  file.indexItems = -1;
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
  if (!file.data.isOpen() && !openDataForReading(file)) {
    if (!file.indexInMemory) closeIndexHandle(file);
    return false;
  }
  recordFilesOpen(file);
  return true;
}

bool rebuildIndexForReading(AppointmentFile& file) {
  if (!file.readOnly) return false;
  closeIndexHandle(file);
  bool replace = false;
  if (!file.dataInMemory) {
    // The exclusive lock, to put the new index in place of the old one; a reader that
    // cannot have it keeps its index in memory.
    file.lock.release();
    FileLock::Result r = file.lock.acquire(file.dataName);
    if (r == FileLock::Result::busy && file.lock.acquireShared(file.dataName) == FileLock::Result::busy) {
      reportFileInUse(file);  // a writer came in a moment ago
      return false;
    }
    replace = r == FileLock::Result::locked && replacePossible(file);
    if (r == FileLock::Result::locked) clearLeftovers(file);
    // The file as it is now, under this lock.
    file.data.file.close();
    if (!openDataForReading(file)) return false;
  }
  RecordBytes header{};
  if (!retryStorage(file.dataName, [&] { setIoStatus(file.data.file.readExactAt(0, header.data(), header.size())); }))
    return false;
  return buildAndOpen(file, replace, header);
}

bool readThroughSoundIndex(AppointmentFile& file, const std::function<bool()>& read) {
  const bool whole = read();
  if (whole || !file.readOnly || !file.index.check.failed) return whole;
  if (!rebuildIndexForReading(file)) return false;
  return read();
}

bool openAppointmentFileForReading(AppointmentFile& file, std::string_view name, bool askForPassword) {
  if (!storageInitialized()) initStorage();
  if (file.filesOpen) closeFiles(file);
  completeAppointmentNames(file, name);
  file.readOnly = false;
  resetForReading(file);
  if (!platform::isExistingFile(file.dataName)) {
    common::prompter().reportFileError(file.dataName, platform::dosFileNotFound);
    return false;
  }
  // Only one appointment file has its record files open at a time.
  if (AppointmentFile* other = fileWithOpenRecords(); other != nullptr && other != &file) closeFiles(*other);
  file.readOnly = true;
  bool opened = false;
  if (file.lock.acquireShared(file.dataName) == FileLock::Result::busy)
    opened = openCopy(file);  // a writer has it
  else
    opened = openHeldFile(file);
  if (!opened || (askForPassword && !askPassword(file.settings.password))) {
    if (file.filesOpen) closeFiles(file);
    closeIndexHandle(file);
    if (file.data.isOpen()) file.data.file.close();
    resetForReading(file);
    file.readOnly = false;
    file.lock.release();
    return false;
  }
  return true;
}

}  // namespace storage
