// Conversion of a data file of the older format (296-byte records ending with the
// text) to the current one. The new file is built beside the old one and replaces it
// only when it is complete, so a failure leaves the old file as it was.
#include <algorithm>
#include <vector>

#include "common/file_services.h"
#include "common/prompter.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "storage/appointment_file.h"
#include "storage/appointment_support.h"
#include "storage/byte_codec.h"
#include "storage/storage_status.h"

namespace storage {

namespace {

using common::prompter;

constexpr std::size_t recordsPerRead = 256;

bool copyRecords(platform::DosFile& old, RecordFile& target, const std::string& oldName) {
  std::uint64_t size = 0;
  if (common::withRetry(oldName, [&] { return old.size(size); }) != platform::dosOk) return false;
  // The division drops an incomplete record at the end: 3000 bytes of 296-byte records count as
  // 10, the header included.
  const std::uint64_t count = size / olderRecordSize;
  std::vector<std::uint8_t> block(recordsPerRead * olderRecordSize);
  // Starts at 1 because record 0 is the header. With a count of 600 the blocks begin at 1, 257 and
  // 513 and hold 256, 256 and 87 records; a count of 0 or 1 copies nothing and still succeeds.
  for (std::uint64_t first = 1; first < count; first += recordsPerRead) {
    std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(recordsPerRead, count - first));
    if (common::withRetry(oldName, [&] {
          return old.readExactAt(first * olderRecordSize, block.data(), n * olderRecordSize);
        }) != platform::dosOk)
      return false;
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint8_t* rec = block.data() + i * olderRecordSize;
      if (getI32(std::span<const std::uint8_t>(rec, 4), 0) != 0) continue;  // deleted records are dropped
      // Zeroed first, so bytes that the older record does not supply are 0 in the new one.
      RecordBytes bytes{};
      std::copy_n(rec, olderRecordSize, bytes.begin());
      std::int32_t number = 0;
      // The number comes from addRecord and is not the old position, since dropped records leave
      // no gaps to keep.
      if (!retryStorage(target.name, [&] { addRecord(target, number, bytes); })) return false;
    }
  }
  return true;
}

}  // namespace

// Returns true only once the new file has taken the old one's place. The returns before the work
// file is made leave the lock as it was; from the copying on, success and failure share the
// cleanup at the end.
bool upgradeOlderFormat(AppointmentFile& file) {
  std::string warning = file.dataName + programText(": Dateiformat wird angepaßt!\r"_cp) +
                        programText("Frühere Programmversionen können die Datei dann nicht mehr lesen!"_cp);
  if (prompter().showMessage(common::MessageKind::warning, warning, common::buttonOK | common::buttonCancel) !=
      common::cmOK)
    return false;
  if (!readFileSettings(file)) return false;
  // copyRecords carries the record bytes over as they stand and decodes nothing, so a file with a
  // password is refused before any work file is made.
  if (!file.settings.password.empty()) {
    prompter().showMessage(common::MessageKind::warning,
                           "Sie müssen zuvor mit der alten Programmversion das Passwort löschen!"_cp,
                           common::buttonOK);
    return false;
  }
  setCurrentSettings(file.settings);
  const std::string work = workFileName(file, WorkFile::newData);
  if (work.empty()) return false;
  RecordFile target;
  if (!retryStorage(work, [&] { makeRecordFile(target, work, appointmentRecordSize); })) return false;
  platform::DosFile old;
  bool ok = common::withRetry(file.dataName, [&] {
              return old.open(file.dataName, platform::DosFile::Access::readOnly);
            }) == platform::dosOk;
  if (ok) ok = copyRecords(old, target, file.dataName);
  old.close();
  if (ok) ok = retryStorage(work, [&] { closeRecordFile(target); });
  // Still open when copying or closing failed; the plain close lets go of the file before it is
  // deleted below.
  if (target.isOpen()) target.file.close();
  file.lock.release();  // the old data file is replaced
  if (ok) ok = replaceFile(work, file.dataName);
  if (!ok) common::deleteQuietly(work);
  return ok;
}

}  // namespace storage
