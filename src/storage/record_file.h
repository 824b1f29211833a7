// A file of fixed-size records: record 0 is the header, deleted records form a chain
// that is reused before the file grows. Every operation reports through ioStatus,
// ioOk and resultOk (storage_status.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/dos_file.h"

namespace storage {

class RecordFile {
 public:
  RecordFile() = default;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  bool isOpen() const { return file.isOpen(); }

  platform::DosFile file;
  std::string name;
  std::int32_t firstFree = -1;   // first deleted record, -1 = none
  std::int32_t freeCount = 0;    // deleted records in the chain
  std::int32_t rootPage = 0;     // kept for the index layer; 0 in data files
  std::uint16_t recordSize = 0;
  std::int32_t recordCount = 0;  // records in the file including the header
  std::uint8_t inUseMark = 0;    // header byte 14, see below
  std::int32_t itemCount = 0;    // header bytes 15-18, see below

  static constexpr std::uint8_t markInUse = 1;
  static constexpr std::uint8_t markBuiltByReader = 2;
};

// Header record (record 0), as written; cut short when the record is smaller:
//   offset size field
//        0    4 firstFree, signed, -1 when no record is deleted
//        4    4 freeCount, signed
//        8    4 rootPage, signed (index root page; 0 in data files)
//       12    2 recordSize, unsigned
//       14    1 index mark: 1 while an index is open for changes, so that a run that
//               never closed it is recognised even when the file times came out equal
//               (time stamps are coarser than a run of writes); 2 in an index a reader
//               built from the records while the data file's header counted them
//               wrongly (a run that never closed it; a reader may not mend it), which
//               readers trust and a writer rebuilds; 0 otherwise
//       15    4 the number of items of an index, signed, as this program last wrote
//               it; 0 also in indexes of other programs, which do not keep it
//       19   33 format signature, length byte and 32 characters
//       52    8 zero
//       60   34 file-settings block
//       94 rest zero
inline constexpr std::size_t headerFieldsSize = 14;
inline constexpr std::size_t headerSignatureOffset = 19;
inline constexpr std::size_t headerSettingsOffset = 60;

// Fills `out` (one record) with the header of `file`, using the process-wide
// signature and settings areas.
void encodeHeader(const RecordFile& file, std::span<std::uint8_t> out);

void makeRecordFile(RecordFile& file, std::string_view name, std::uint16_t recordSize);
// readOnly opens the file for reading only: nothing can be written through it.
void openRecordFile(RecordFile& file, std::string_view name, std::uint16_t recordSize,
                    platform::DosFile::Access access = platform::DosFile::Access::readWrite);
// Takes a file opened a moment ago (for reading) as the record file of that name, as
// openRecordFile would have opened it; the handle is left empty.
void adoptRecordFile(RecordFile& file, platform::DosFile&& opened, std::string_view name, std::uint16_t recordSize);
void closeRecordFile(RecordFile& file);
void eraseRecordFile(RecordFile& file);
// `data` holds at least recordSize bytes.
void addRecord(RecordFile& file, std::int32_t& recordNumber, std::span<const std::uint8_t> data);
void deleteRecord(RecordFile& file, std::int32_t recordNumber);
void getRecord(RecordFile& file, std::int32_t recordNumber, std::span<std::uint8_t> data);
void putRecord(RecordFile& file, std::int32_t recordNumber, std::span<const std::uint8_t> data);
std::int32_t fileLength(const RecordFile& file);
std::int32_t usedRecords(const RecordFile& file);

// Parts shared with the index layer, whose records are larger than a data record.
// Creates or opens without checking the record size against the data-record limits.
// inMemory: a file without a name on disk (platform::DosFile::createInMemory).
void createRecordFileUnchecked(RecordFile& file, std::string_view name, std::uint16_t recordSize,
                               bool inMemory = false);
void openRecordFileUnchecked(RecordFile& file, std::string_view name, std::uint16_t recordSize,
                             platform::DosFile::Access access = platform::DosFile::Access::readWrite);
// Takes the number for a new record: the head of the deleted-record chain, else the end
// of the file (which grows by one). Writes nothing.
void obtainRecordNumber(RecordFile& file, std::int32_t& recordNumber);
// Writes the header from the file object.
void writeHeader(RecordFile& file);
// Reads record 0 of a file opened unchecked: chain, root and record count; 1003 when
// the stored record size differs.
void readIndexHeader(RecordFile& file);

}  // namespace storage
