#include "storage/record_file.h"

#include <algorithm>
#include <array>

#include "storage/byte_codec.h"
#include "storage/storage_status.h"

namespace storage {

namespace {

constexpr std::size_t fullHeaderSize = 94;

void clearFileObject(RecordFile& f) {
  if (f.file.isOpen()) f.file.close();
  f.name.clear();
  f.firstFree = -1;
  f.freeCount = 0;
  f.rootPage = 0;
  f.recordSize = 0;
  f.recordCount = 0;
  f.inUseMark = 0;
  f.itemCount = 0;
}

bool validRecordNumber(const RecordFile& f, std::int32_t n) { return n >= 1 && n < f.recordCount; }

void checkDataRecordSize(std::uint16_t recordSize) {
  if (recordSize > maxRecordSize)
    setIoStatus(statusRecordTooLarge);
  else if (recordSize < minRecordSize)
    setIoStatus(statusRecordTooSmall);
}

std::uint64_t offsetOf(const RecordFile& f, std::int32_t n) {
  return static_cast<std::uint64_t>(n) * f.recordSize;
}

// A header read from disk may come from a file that was never closed or from a
// damaged one: a chain head outside the file is dropped rather than followed.
void sanitizeChain(RecordFile& f) {
  if (f.firstFree != -1 && !validRecordNumber(f, f.firstFree)) f.firstFree = -1;
  if (f.firstFree == -1 || f.freeCount < 0) f.freeCount = f.firstFree == -1 ? 0 : 1;
  if (f.freeCount > f.recordCount - 1) f.freeCount = std::max(0, f.recordCount - 1);
}

// A write at the end of the file that failed half way (the disk full) leaves part of
// a record behind, which the next opening would count as none and the next append
// would leave a hole before: the file is cut back to where the record began. A record
// rewritten in place never changes the file's length, so nothing is cut then.
void cutBackPartialRecord(RecordFile& f, std::int32_t n) {
  std::uint64_t bytes = 0;
  const std::uint64_t start = offsetOf(f, n);
  if (f.file.size(bytes) == platform::dosOk && bytes > start && bytes < start + f.recordSize)
    f.file.truncate(start);
}

}  // namespace

void encodeHeader(const RecordFile& f, std::span<std::uint8_t> out) {
  std::array<std::uint8_t, fullHeaderSize> h{};
  putI32(h, 0, f.firstFree);
  putI32(h, 4, f.freeCount);
  putI32(h, 8, f.rootPage);
  putU16(h, 12, f.recordSize);
  h[14] = f.inUseMark;
  putI32(h, 15, f.itemCount);
  std::copy(currentSignatureArea().begin(), currentSignatureArea().end(),
            h.begin() + headerSignatureOffset);
  std::copy(currentSettingsArea().begin(), currentSettingsArea().end(),
            h.begin() + headerSettingsOffset);
  std::fill(out.begin(), out.end(), std::uint8_t{0});
  std::copy_n(h.begin(), std::min(out.size(), h.size()), out.begin());
}

void writeHeader(RecordFile& f) {
  auto& buffer = workBuffer();
  std::span<std::uint8_t> record(buffer.data(), f.recordSize);
  encodeHeader(f, record);
  setIoStatus(f.file.writeAt(0, record.data(), record.size()));
}

void createRecordFileUnchecked(RecordFile& f, std::string_view name, std::uint16_t recordSize, bool inMemory) {
  setIoStatus(0);
  clearFileObject(f);
  platform::DosError e = inMemory ? f.file.createInMemory(name) : f.file.create(name);
  if (e != platform::dosOk) {
    resultOk = false;
    setIoStatus(e);
    return;
  }
  f.name = std::string(name);
  resultOk = true;
  f.recordSize = recordSize;
}

void makeRecordFile(RecordFile& f, std::string_view name, std::uint16_t recordSize) {
  createRecordFileUnchecked(f, name, recordSize);
  if (!f.isOpen()) return;
  checkDataRecordSize(recordSize);
  if (!ioOk) {
    f.file.close();  // the file stays created and empty
    return;
  }
  workBuffer().fill(0);
  f.firstFree = -1;
  f.freeCount = 0;
  f.rootPage = 0;
  writeHeader(f);
  if (ioOk) {
    f.recordCount = 1;
    resultOk = true;
  }
}

void openRecordFileUnchecked(RecordFile& f, std::string_view name, std::uint16_t recordSize,
                             platform::DosFile::Access access) {
  ioOk = true;
  clearFileObject(f);
  platform::DosError e = f.file.open(name, access);
  setIoStatus(e);
  resultOk = ioOk;
  if (!ioOk) return;
  f.name = std::string(name);
  f.recordSize = recordSize;
}

namespace {

void readHeaderAndCount(RecordFile& f) {
  auto& buffer = workBuffer();
  std::size_t got = 0;
  platform::DosError e = f.file.readAt(0, buffer.data(), f.recordSize, &got);
  if (e == platform::dosOk && got < f.recordSize) e = statusReadNothing;
  setIoStatus(e);
  if (!ioOk) return;
  std::span<const std::uint8_t> h(buffer.data(), headerFieldsSize);
  f.firstFree = getI32(h, 0);
  f.freeCount = getI32(h, 4);
  f.rootPage = getI32(h, 8);
  std::uint16_t stored = getU16(h, 12);
  f.inUseMark = f.recordSize > headerFieldsSize ? buffer[headerFieldsSize] : 0;
  f.itemCount = f.recordSize >= headerFieldsSize + 5 ? getI32(std::span<const std::uint8_t>(buffer.data(), 19), 15) : 0;
  std::uint64_t bytes = 0;
  setIoStatus(f.file.size(bytes));
  if (!ioOk) return;
  std::uint64_t count = bytes / f.recordSize;
  f.recordCount = static_cast<std::int32_t>(std::min<std::uint64_t>(count, 0x7FFFFFFF));
  sanitizeChain(f);
  if (stored != f.recordSize) setIoStatus(statusRecordSizeMismatch);
}

}  // namespace

void openRecordFile(RecordFile& f, std::string_view name, std::uint16_t recordSize, platform::DosFile::Access access) {
  openRecordFileUnchecked(f, name, recordSize, access);
  if (!ioOk) return;
  checkDataRecordSize(recordSize);
  if (!ioOk) return;
  readHeaderAndCount(f);
}

void readIndexHeader(RecordFile& f) { readHeaderAndCount(f); }

void adoptRecordFile(RecordFile& f, platform::DosFile&& opened, std::string_view name, std::uint16_t recordSize) {
  ioOk = true;
  clearFileObject(f);
  if (!opened.isOpen()) {
    setIoStatus(platform::dosInvalidHandle);
    resultOk = false;
    return;
  }
  f.file = std::move(opened);
  f.name = std::string(name);
  f.recordSize = recordSize;
  setIoStatus(0);
  resultOk = true;
  checkDataRecordSize(recordSize);
  if (!ioOk) return;
  readHeaderAndCount(f);
}

void closeRecordFile(RecordFile& f) {
  if (!f.isOpen()) {
    setIoStatus(platform::dosInvalidHandle);
    return;
  }
  writeHeader(f);
  if (!ioOk) return;
  setIoStatus(f.file.close());
}

void eraseRecordFile(RecordFile& f) {
  closeRecordFile(f);
  if (!ioOk) return;
  setIoStatus(platform::deleteFile(f.name));
}

void obtainRecordNumber(RecordFile& f, std::int32_t& n) {
  setIoStatus(0);
  if (f.firstFree == -1) {
    n = f.recordCount++;
    return;
  }
  n = f.firstFree;
  auto& buffer = workBuffer();
  getRecord(f, n, std::span<std::uint8_t>(buffer.data(), f.recordSize));
  if (!ioOk) return;
  std::int32_t link = getI32(buffer, 0);
  if (link == 0) {
    // The chain leads to a record in use (a header left stale by an interrupted run):
    // never hand that record out again; append instead.
    f.firstFree = -1;
    f.freeCount = 0;
    n = f.recordCount++;
    return;
  }
  if (link != -1 && (!validRecordNumber(f, link) || link == n)) link = -1;  // broken chain
  f.firstFree = link;
  f.freeCount = link == -1 ? 0 : std::max(0, f.freeCount - 1);
}

void addRecord(RecordFile& f, std::int32_t& n, std::span<const std::uint8_t> data) {
  // A write that fails (disk full) gives the number back: otherwise the file would count
  // a record it does not hold, and the next append would leave a hole of zero bytes that
  // reads as a record in use.
  const std::int32_t firstFree = f.firstFree;
  const std::int32_t freeCount = f.freeCount;
  const std::int32_t recordCount = f.recordCount;
  obtainRecordNumber(f, n);
  if (!ioOk) return;
  putRecord(f, n, data);
  if (ioOk) return;
  // A deleted record taken again and written in part would read as a record in use
  // (half old, half new) that no index holds: it gets its deleted form back, written
  // over bytes the file has (no room needed).
  if (n < recordCount) {
    const std::uint16_t status = ioStatus;
    auto& buffer = workBuffer();
    std::fill_n(buffer.begin(), f.recordSize, std::uint8_t{0});
    putI32(buffer, 0, f.firstFree);
    f.file.writeAt(offsetOf(f, n), buffer.data(), f.recordSize);
    setIoStatus(status);
  }
  f.firstFree = firstFree;
  f.freeCount = freeCount;
  f.recordCount = recordCount;
}

void deleteRecord(RecordFile& f, std::int32_t n) {
  if (!validRecordNumber(f, n)) {
    setIoStatus(statusBadRecordNumber);
    return;
  }
  auto& buffer = workBuffer();
  std::fill_n(buffer.begin(), f.recordSize, std::uint8_t{0});
  putI32(buffer, 0, f.firstFree);
  setIoStatus(f.file.writeAt(offsetOf(f, n), buffer.data(), f.recordSize));
  if (!ioOk) return;
  f.firstFree = n;
  ++f.freeCount;
}

void getRecord(RecordFile& f, std::int32_t n, std::span<std::uint8_t> data) {
  if (n < 0 || n >= f.recordCount || data.size() < f.recordSize) {
    setIoStatus(statusReadNothing);
    return;
  }
  std::size_t got = 0;
  platform::DosError e = f.file.readAt(offsetOf(f, n), data.data(), f.recordSize, &got);
  if (e == platform::dosOk && got < f.recordSize) e = statusReadNothing;
  setIoStatus(e);
}

void putRecord(RecordFile& f, std::int32_t n, std::span<const std::uint8_t> data) {
  if (n < 0 || n > f.recordCount || data.size() < f.recordSize) {
    setIoStatus(statusBadRecordNumber);
    return;
  }
  setIoStatus(f.file.writeAt(offsetOf(f, n), data.data(), f.recordSize));
  if (!ioOk) {
    cutBackPartialRecord(f, n);
    return;
  }
  if (n == f.recordCount) ++f.recordCount;
}

std::int32_t fileLength(const RecordFile& f) { return f.recordCount; }

std::int32_t usedRecords(const RecordFile& f) { return f.recordCount - f.freeCount - 1; }

}  // namespace storage
