/*
 * Fetches a help context's status-line text straight from the open file, one record per call, with
 * nothing cached between calls.
 */
#include "app/hint_file.h"

namespace app {

void HintFile::openShipped(std::string_view programDirectory) {
  if (open("MV4.HLQ")) return;
  open(std::string(programDirectory) + "MV4.HLQ");
}

bool HintFile::open(std::string_view dosName) {
  if (!platform::isExistingFile(dosName)) return false;
  return file_.open(dosName, platform::DosFile::Access::readOnly) == platform::dosOk;
}

std::string HintFile::hint(std::uint16_t context) {
  if (!file_.isOpen() || context <= 1000) return {};
  unsigned char record[recordSize];
  // The thousands only pick the help group: context 2005 gives record 5, at byte 405.
  std::uint64_t pos = static_cast<std::uint64_t>(context % 1000) * recordSize;
  // A context past the last record has no hint; that is no read error.
  std::uint64_t size = 0;
  if (file_.size(size) == platform::dosOk && pos + recordSize > size) return {};
  if (file_.readExactAt(pos, record, recordSize) != platform::dosOk) {
    file_.close();
    return {};
  }
  // A larger length byte is cut to 80, so the copy ends within the 81-byte record.
  std::size_t length = record[0] <= 80 ? record[0] : 80;
  return std::string(reinterpret_cast<const char*>(record + 1), length);
}

}  // namespace app
