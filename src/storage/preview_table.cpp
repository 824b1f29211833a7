#include "storage/preview_table.h"

#include <algorithm>
#include <array>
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

PreviewEntry entryOf(std::span<const std::uint8_t> b) {
  PreviewEntry e;
  e.key.day = getI32(b, 0);
  e.key.hour = b[4];
  e.key.minute = b[5];
  e.previewDays = static_cast<std::int16_t>(getU16(b, 6));
  e.inWorkingDays = b[8] != 0;
  e.record = getI32(b, 12);
  return e;
}

// The entries of the days firstDay ... lastDay; nothing when they are out of order,
// name records outside the file, or cannot be read whole. `entryAt` reads the i-th
// of `count` entries (16 bytes).
template <class EntryAt>
std::optional<std::vector<PreviewEntry>> decode(std::size_t count, EntryAt entryAt, std::int32_t recordCount,
                                                std::int32_t firstDay, std::int32_t lastDay) {
  std::array<std::uint8_t, entrySize> b{};
  std::size_t low = 0, high = count;
  while (low < high) {  // the first entry on or after firstDay
    const std::size_t mid = low + (high - low) / 2;
    if (!entryAt(mid, b)) return std::nullopt;
    if (static_cast<std::uint32_t>(getI32(b, 0)) < static_cast<std::uint32_t>(firstDay))
      low = mid + 1;
    else
      high = mid;
  }
  std::vector<PreviewEntry> table;
  for (std::size_t i = low; i < count; ++i) {
    if (!entryAt(i, b)) return std::nullopt;
    const PreviewEntry e = entryOf(b);
    if (static_cast<std::uint32_t>(e.key.day) > static_cast<std::uint32_t>(lastDay)) break;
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
  // Only the part of the days asked for is read (and checked) from the cache.
  if (auto cached = platform::openCachedFacts(cacheKind, identity); cached && cached->size() % entrySize == 0) {
    auto entryAt = [&cached](std::size_t i, std::array<std::uint8_t, entrySize>& b) {
      return cached->read(i * entrySize, b);
    };
    if (auto table = decode(cached->size() / entrySize, entryAt, fileLength(file.data), firstDay, lastDay))
      return table;
  }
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
  auto entryAt = [&bytes](std::size_t i, std::array<std::uint8_t, entrySize>& b) {
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(i * entrySize), entrySize, b.begin());
    return true;
  };
  return decode(bytes.size() / entrySize, entryAt, fileLength(file.data), firstDay, lastDay);
}

}  // namespace storage
