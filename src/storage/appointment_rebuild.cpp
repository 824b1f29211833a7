// Rebuilding the index from the data file. The scan also repairs the deleted-record
// chain, which an interrupted run leaves stale in the header (it may still name
// records that were reused since): a chain that does not hold exactly the deleted
// records is linked anew.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "storage/appointment_file.h"
#include "storage/appointment_support.h"
#include "storage/byte_codec.h"
#include "storage/page_cache.h"
#include "storage/record_scan.h"
#include "storage/storage_status.h"

namespace storage {

namespace {

// True when the header's chain runs through exactly the deleted records.
bool chainIsSound(const RecordFile& data, const std::vector<std::int32_t>& links,
                  const std::vector<std::int32_t>& deleted) {
  std::vector<bool> seen(links.size(), false);
  std::int32_t n = data.firstFree;
  std::size_t steps = 0;
  while (n != -1) {
    if (n < 1 || static_cast<std::size_t>(n) >= links.size() || seen[static_cast<std::size_t>(n)]) return false;
    if (links[static_cast<std::size_t>(n)] == 0) return false;  // a record in use
    seen[static_cast<std::size_t>(n)] = true;
    ++steps;
    n = links[static_cast<std::size_t>(n)];
  }
  return steps == deleted.size();
}

// Links the deleted records in ascending order.
bool relinkChain(AppointmentFile& file, const std::vector<std::int32_t>& deleted) {
  for (std::size_t i = 0; i < deleted.size(); ++i) {
    std::array<std::uint8_t, 4> link{};
    putI32(link, 0, i + 1 < deleted.size() ? deleted[i + 1] : -1);
    std::uint64_t at = static_cast<std::uint64_t>(deleted[i]) * appointmentRecordSize;
    if (!retryStorage(file.dataName, [&] { setIoStatus(file.data.file.writeAt(at, link.data(), link.size())); }))
      return false;
  }
  file.data.firstFree = deleted.empty() ? -1 : deleted.front();
  file.data.freeCount = static_cast<std::int32_t>(deleted.size());
  return true;
}

bool scanIntoIndex(AppointmentFile& file, const std::string& password) {
  const std::int32_t count = fileLength(file.data);
  std::vector<std::int32_t> links(static_cast<std::size_t>(std::max(count, 1)), 0);
  std::vector<std::int32_t> deleted;
  std::vector<std::pair<std::string, std::int32_t>> keys;
  keys.reserve(static_cast<std::size_t>(std::max(count - 1, 0)));
  const bool read = scanRecords(file, password, [&](std::int32_t number, std::int32_t status,
                                                    const AppointmentRecord* record) {
    links[static_cast<std::size_t>(number)] = status;
    if (record == nullptr) {
      deleted.push_back(number);
      return;
    }
    // The key as readAppointment hands it out, so that deleting it later finds it.
    keys.push_back({record->key.indexKey(), number});
  });
  if (!read) return false;
  // Added in key order, every insertion runs down the pages just used, which stay in
  // the cache: the rebuild costs no page traffic beyond writing the tree once.
  std::sort(keys.begin(), keys.end());
  for (const auto& item : keys)
    if (!retryStorage(file.indexName, [&] { addKey(file.index, item.second, item.first); })) return false;
  file.indexItems = static_cast<std::int64_t>(keys.size());
  if (chainIsSound(file.data, links, deleted)) {
    file.data.freeCount = static_cast<std::int32_t>(deleted.size());
    return true;
  }
  return relinkChain(file, deleted);
}

}  // namespace

bool rebuildIndex(AppointmentFile& file) {
  if (file.readOnly) return false;
  if (!readFileSettings(file)) return false;
  if (file.filesOpen) closeFiles(file);
  if (AppointmentFile* other = fileWithOpenRecords(); other != nullptr && other != &file) closeFiles(*other);
  setCurrentSettings(file.settings);
  const std::string password = file.settings.password;
  if (!openDataForWriting(file)) return false;
  if (!retryStorage(file.indexName, [&] { makeIndex(file.index, file.indexName, maxKeyLength, true); })) {
    file.data.file.close();
    return false;
  }
  showWait(helpContextRebuild);
  bool ok = scanIntoIndex(file, password);
  hideWait();
  if (!ok) {
    dropIndexPages(file.index);
    eraseIndex(file.index);
    file.data.file.close();
    return false;
  }
  retryStorage(file.dataName, [&] { closeRecordFile(file.data); });
  bool closed = retryStorage(file.indexName, [&] { closeIndex(file.index); });
  if (!closed) {
    dropIndexPages(file.index);
    file.index.file.file.close();
    if (file.data.isOpen()) file.data.file.close();
    return false;
  }
  return true;
}

}  // namespace storage
