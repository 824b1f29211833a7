/*
 * Walks the data file front to back in blocks, so memory use stays fixed whatever the file's
 * length. Records in use are deciphered inside the block buffer and decoded into a local object,
 * so the pointer the visitor gets is valid only during that call.
 */
#include "storage/record_scan.h"

#include <algorithm>
#include <span>
#include <vector>

#include "storage/appointment_support.h"
#include "storage/byte_codec.h"
#include "storage/record_cipher.h"
#include "storage/storage_status.h"

namespace storage {

namespace {
constexpr std::size_t recordsPerRead = 256;
}  // namespace

bool scanRecords(AppointmentFile& file, const std::string& password, const RecordVisitor& visit) {
  const std::int32_t count = fileLength(file.data);
  std::vector<std::uint8_t> block(recordsPerRead * appointmentRecordSize);
  for (std::int32_t first = 1; first < count; first += static_cast<std::int32_t>(recordsPerRead)) {
    // The last block may be short: with a count of 600, blocks start at 1, 257 and 513, and the
    // last reads 87 records.
    std::size_t n = std::min<std::size_t>(recordsPerRead, static_cast<std::size_t>(count - first));
    std::uint64_t at = static_cast<std::uint64_t>(first) * appointmentRecordSize;
    if (!retryStorage(file.dataName,
                      [&] { setIoStatus(file.data.file.readExactAt(at, block.data(), n * appointmentRecordSize)); }))
      return false;
    for (std::size_t i = 0; i < n; ++i) {
      std::span<std::uint8_t, appointmentRecordSize> rec(block.data() + i * appointmentRecordSize,
                                                         appointmentRecordSize);
      const std::int32_t number = first + static_cast<std::int32_t>(i);
      // Taken from the bytes as stored, before cipherRecord runs; deleted records skip
      // deciphering.
      const std::int32_t status = getI32(rec, 0);
      if (status != 0) {
        visit(number, status, nullptr);
        continue;
      }
      cipherRecord(rec, password);
      AppointmentRecord r = decodeAppointment(rec);
      repairAppointment(r);
      visit(number, status, &r);
    }
  }
  return true;
}

}  // namespace storage
