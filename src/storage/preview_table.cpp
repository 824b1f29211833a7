#include "storage/preview_table.h"

#include <algorithm>
#include <span>
#include <tuple>

#include "platform/fact_cache.h"
#include "storage/appointment_support.h"
#include "storage/byte_codec.h"
#include "storage/record_scan.h"

namespace storage {

namespace {

constexpr const char* cacheKind = "preview";

// One entry, 16 bytes: day (4), hour, minute, preview days (2), in working days (1),
// 3 zero, record number (4).
constexpr std::size_t entrySize = 16;

std::vector<std::uint8_t> encode(const std::vector<PreviewEntry>& table) {
  std::vector<std::uint8_t> bytes(table.size() * entrySize, 0);
  std::span<std::uint8_t> b(bytes);
  for (std::size_t i = 0; i < table.size(); ++i) {
    const PreviewEntry& e = table[i];
    const std::size_t at = i * entrySize;
    putI32(b, at, e.key.day);
    b[at + 4] = e.key.hour;
    b[at + 5] = e.key.minute;
    putU16(b, at + 6, static_cast<std::uint16_t>(e.previewDays));
    b[at + 8] = e.inWorkingDays ? 1 : 0;
    putI32(b, at + 12, e.record);
  }
  return bytes;
}

// The index's order: the key bytes (day big-endian, so as an unsigned number; hour;
// minute), then the record number.
bool inIndexOrder(const PreviewEntry& a, const PreviewEntry& b) {
  auto order = [](const PreviewEntry& e) {
    return std::tuple(static_cast<std::uint32_t>(e.key.day), e.key.hour, e.key.minute, e.record);
  };
  return order(a) < order(b);
}

std::int32_t dayAt(std::span<const std::uint8_t> b, std::size_t entry) { return getI32(b, entry * entrySize); }

// The entries of the days firstDay ... lastDay; nothing when they are out of order or
// name records outside the file (the checksum has already vouched for the bytes).
std::optional<std::vector<PreviewEntry>> decode(std::span<const std::uint8_t> b, std::int32_t recordCount,
                                                std::int32_t firstDay, std::int32_t lastDay) {
  if (b.size() % entrySize != 0) return std::nullopt;
  const std::size_t count = b.size() / entrySize;
  std::size_t low = 0, high = count;
  while (low < high) {  // the first entry on or after firstDay
    const std::size_t mid = low + (high - low) / 2;
    if (static_cast<std::uint32_t>(dayAt(b, mid)) < static_cast<std::uint32_t>(firstDay))
      low = mid + 1;
    else
      high = mid;
  }
  std::vector<PreviewEntry> table;
  for (std::size_t i = low; i < count && static_cast<std::uint32_t>(dayAt(b, i)) <= static_cast<std::uint32_t>(lastDay);
       ++i) {
    PreviewEntry e;
    const std::size_t at = i * entrySize;
    e.key.day = getI32(b, at);
    e.key.hour = b[at + 4];
    e.key.minute = b[at + 5];
    e.previewDays = static_cast<std::int16_t>(getU16(b, at + 6));
    e.inWorkingDays = b[at + 8] != 0;
    e.record = getI32(b, at + 12);
    if (e.record < 1 || e.record >= recordCount) return std::nullopt;
    if (!table.empty() && !inIndexOrder(table.back(), e)) return std::nullopt;
    table.push_back(e);
  }
  return table;
}

bool announcesItself(const AppointmentRecord& r) {
  return r.previewDays > 0 || (r.previewDays == 0 && r.previewInWorkingDays != 0);
}

}  // namespace

std::optional<std::vector<PreviewEntry>> previewTable(AppointmentFile& file, std::int32_t firstDay,
                                                      std::int32_t lastDay) {
  // A copy of the records in memory (a writer has the file) is no file to cache for.
  if (!file.readOnly || file.dataInMemory || !file.settings.password.empty()) return std::nullopt;
  if (!ensureFilesOpen(file)) return std::nullopt;
  platform::FileIdentity identity;
  if (file.data.file.identity(identity) != platform::dosOk) return std::nullopt;
  if (auto bytes = platform::readCachedFacts(cacheKind, identity))
    if (auto table = decode(*bytes, fileLength(file.data), firstDay, lastDay)) return table;
  if (!platform::mayCacheFacts(identity)) return std::nullopt;

  std::vector<PreviewEntry> table;
  const bool read = scanRecords(file, file.settings.password,
                                [&](std::int32_t number, std::int32_t, const AppointmentRecord* r) {
                                  if (r == nullptr || !announcesItself(*r)) return;
                                  table.push_back({r->key, number, r->previewDays, r->previewInWorkingDays != 0});
                                });
  if (!read) return std::nullopt;
  std::sort(table.begin(), table.end(), inIndexOrder);
  const std::vector<std::uint8_t> bytes = encode(table);
  platform::storeCachedFacts(cacheKind, identity, bytes);
  return decode(bytes, fileLength(file.data), firstDay, lastDay);
}

}  // namespace storage
