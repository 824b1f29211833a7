#include "storage/preview_table.h"

#include <algorithm>
#include <span>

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

bool inIndexOrder(const PreviewEntry& a, const PreviewEntry& b) {
  const std::string ka = a.key.indexKey(), kb = b.key.indexKey();
  return ka != kb ? ka < kb : a.record < b.record;
}

std::optional<std::vector<PreviewEntry>> decode(std::span<const std::uint8_t> b, std::int32_t recordCount) {
  if (b.size() % entrySize != 0) return std::nullopt;
  std::vector<PreviewEntry> table(b.size() / entrySize);
  for (std::size_t i = 0; i < table.size(); ++i) {
    PreviewEntry& e = table[i];
    const std::size_t at = i * entrySize;
    e.key.day = getI32(b, at);
    e.key.hour = b[at + 4];
    e.key.minute = b[at + 5];
    e.previewDays = static_cast<std::int16_t>(getU16(b, at + 6));
    e.inWorkingDays = b[at + 8] != 0;
    e.record = getI32(b, at + 12);
    if (e.record < 1 || e.record >= recordCount) return std::nullopt;
    if (i > 0 && !inIndexOrder(table[i - 1], e)) return std::nullopt;
  }
  return table;
}

bool announcesItself(const AppointmentRecord& r) {
  return r.previewDays > 0 || (r.previewDays == 0 && r.previewInWorkingDays != 0);
}

}  // namespace

std::optional<std::vector<PreviewEntry>> previewTable(AppointmentFile& file) {
  if (!file.readOnly || !file.settings.password.empty()) return std::nullopt;
  if (!ensureFilesOpen(file)) return std::nullopt;
  platform::FileIdentity identity;
  if (file.data.file.identity(identity) != platform::dosOk) return std::nullopt;
  if (auto bytes = platform::readCachedFacts(cacheKind, identity))
    if (auto table = decode(*bytes, fileLength(file.data))) return table;
  if (!platform::mayCacheFacts(identity)) return std::nullopt;

  std::vector<PreviewEntry> table;
  const bool read = scanRecords(file, file.settings.password,
                                [&](std::int32_t number, std::int32_t, const AppointmentRecord* r) {
                                  if (r == nullptr || !announcesItself(*r)) return;
                                  table.push_back({r->key, number, r->previewDays, r->previewInWorkingDays != 0});
                                });
  if (!read) return std::nullopt;
  std::sort(table.begin(), table.end(), inIndexOrder);
  platform::storeCachedFacts(cacheKind, identity, encode(table));
  return table;
}

}  // namespace storage
