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

// The table, little-endian:
//   0  8 "MVPREV02"
//   8  4 number of entries
//  12  4 entries per group (256)
//  16    for each group of entries, the day of its first entry (4 bytes): a look-up
//        reads these and then only the groups it needs
//        the entries, 16 bytes each: day (4), hour, minute, preview days (2), in
//        working days (1), 3 zero, record number (4)
//        the entries' appointments in the same order, 312 bytes each, as the data
//        file's reader hands them out (deciphered, repaired; appointment_record.h)
constexpr char tableTag[8] = {'M', 'V', 'P', 'R', 'E', 'V', '0', '2'};
constexpr std::size_t headSize = 16;
constexpr std::size_t entrySize = 16;
constexpr std::size_t groupSize = 256;

std::size_t groupsOf(std::size_t entries) { return (entries + groupSize - 1) / groupSize; }
std::size_t entriesAt(std::size_t entries) { return headSize + groupsOf(entries) * 4; }
std::size_t appointmentsAt(std::size_t entries) { return entriesAt(entries) + entries * entrySize; }

std::vector<std::uint8_t> encode(const std::vector<PreviewEntry>& table, const std::vector<RecordBytes>& appointments) {
  const std::size_t groups = groupsOf(table.size());
  const std::size_t first = entriesAt(table.size());
  std::vector<std::uint8_t> bytes(appointmentsAt(table.size()) + table.size() * appointmentRecordSize, 0);
  std::span<std::uint8_t> b(bytes);
  std::copy(std::begin(tableTag), std::end(tableTag), bytes.begin());
  putI32(b, 8, static_cast<std::int32_t>(table.size()));
  putI32(b, 12, static_cast<std::int32_t>(groupSize));
  for (std::size_t g = 0; g < groups; ++g) putI32(b, headSize + g * 4, table[g * groupSize].key.day);
  for (std::size_t i = 0; i < table.size(); ++i) {
    const PreviewEntry& e = table[i];
    const std::size_t at = first + i * entrySize;
    putI32(b, at, e.key.day);
    b[at + 4] = e.key.hour;
    b[at + 5] = e.key.minute;
    putU16(b, at + 6, static_cast<std::uint16_t>(e.previewDays));
    b[at + 8] = e.inWorkingDays ? 1 : 0;
    putI32(b, at + 12, e.record);
    const RecordBytes& r = appointments[e.position];
    std::copy(r.begin(), r.end(),
              bytes.begin() + static_cast<std::ptrdiff_t>(appointmentsAt(table.size()) + i * appointmentRecordSize));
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

// The entries of the days firstDay ... lastDay; nothing when the table is not one,
// its entries are out of order or name records outside the file, or it cannot be
// read whole. `read` reads bytes of the table at an offset.
template <class Read>
std::optional<std::vector<PreviewEntry>> decode(std::size_t size, Read read, std::int32_t recordCount,
                                                std::int32_t firstDay, std::int32_t lastDay) {
  std::array<std::uint8_t, headSize> head{};
  if (size < headSize || !read(0, std::span<std::uint8_t>(head)) ||
      !std::equal(std::begin(tableTag), std::end(tableTag), head.begin()) ||
      static_cast<std::size_t>(getI32(head, 12)) != groupSize)
    return std::nullopt;
  const auto count = static_cast<std::size_t>(static_cast<std::uint32_t>(getI32(head, 8)));
  const std::size_t groups = groupsOf(count);
  const std::size_t first = headSize + groups * 4;
  if (size != first + count * (entrySize + appointmentRecordSize)) return std::nullopt;
  std::vector<std::uint8_t> days(groups * 4);
  if (!read(headSize, std::span<std::uint8_t>(days))) return std::nullopt;
  auto below = [](std::int32_t day, std::int32_t limit) {
    return static_cast<std::uint32_t>(day) < static_cast<std::uint32_t>(limit);
  };
  // The last group that begins before firstDay holds the first entry on or after it,
  // or the next group begins with it.
  std::size_t group = 0;
  while (group + 1 < groups && below(getI32(days, (group + 1) * 4), firstDay)) ++group;
  std::array<std::uint8_t, entrySize> b{};
  std::size_t low = group * groupSize, high = std::min(count, low + 2 * groupSize);
  while (low < high) {  // the first entry on or after firstDay, within these groups
    const std::size_t mid = low + (high - low) / 2;
    if (!read(first + mid * entrySize, std::span<std::uint8_t>(b.data(), 4))) return std::nullopt;
    if (below(getI32(b, 0), firstDay))
      low = mid + 1;
    else
      high = mid;
  }
  std::vector<PreviewEntry> table;
  for (std::size_t i = low; i < count; ++i) {
    if (!read(first + i * entrySize, std::span<std::uint8_t>(b))) return std::nullopt;
    PreviewEntry e = entryOf(b);
    e.position = static_cast<std::uint32_t>(i);
    if (below(e.key.day, firstDay)) continue;
    if (below(lastDay, e.key.day)) break;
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

bool PreviewTable::appointment(const PreviewEntry& entry, AppointmentRecord& out) {
  RecordBytes bytes{};
  const std::size_t at = appointmentsAt_ + std::size_t{entry.position} * appointmentRecordSize;
  if (cached_) {
    if (!cached_->read(at, bytes)) return false;
  } else {
    if (at > made_.size() || made_.size() - at < bytes.size()) return false;
    std::copy_n(made_.begin() + static_cast<std::ptrdiff_t>(at), bytes.size(), bytes.begin());
  }
  out = decodeAppointment(bytes);
  repairAppointment(out);
  return true;
}

std::optional<PreviewTable> previewTable(AppointmentFile& file, std::int32_t firstDay, std::int32_t lastDay) {
  // A copy of the records in memory (a writer has the file) is no file to cache for.
  if (!file.readOnly || file.dataInMemory || !file.settings.password.empty()) return std::nullopt;
  if (!ensureFilesOpen(file)) return std::nullopt;
  platform::FileIdentity identity;
  if (file.data.file.identity(identity) != platform::dosOk) return std::nullopt;
  // Only the part of the days asked for is read (and checked) from the cache.
  PreviewTable table;
  if (auto cached = platform::openCachedFacts(cacheKind, identity)) {
    auto read = [&cached](std::size_t at, std::span<std::uint8_t> b) { return cached->read(at, b); };
    std::array<std::uint8_t, headSize> head{};
    if (auto entries = decode(cached->size(), read, fileLength(file.data), firstDay, lastDay);
        entries && cached->read(0, head)) {
      table.entries = std::move(*entries);
      table.appointmentsAt_ = appointmentsAt(static_cast<std::uint32_t>(getI32(head, 8)));
      table.cached_.emplace(std::move(*cached));
      return table;
    }
  }
  if (!platform::mayCacheFacts(identity)) return std::nullopt;

  std::vector<PreviewEntry> all;
  std::vector<RecordBytes> appointments;
  const bool read = scanRecords(file, file.settings.password,
                                [&](std::int32_t number, std::int32_t, const AppointmentRecord* r) {
                                  if (r == nullptr || !announcesItself(*r)) return;
                                  all.push_back({r->key, number, r->previewDays, r->previewInWorkingDays != 0,
                                                 static_cast<std::uint32_t>(appointments.size())});
                                  appointments.push_back(encodeAppointment(*r));
                                });
  if (!read) return std::nullopt;
  std::sort(all.begin(), all.end(), inIndexOrder);
  table.made_ = encode(all, appointments);
  platform::storeCachedFacts(cacheKind, identity, table.made_);
  auto readMade = [&table](std::size_t at, std::span<std::uint8_t> b) {
    if (at > table.made_.size() || b.size() > table.made_.size() - at) return false;
    std::copy_n(table.made_.begin() + static_cast<std::ptrdiff_t>(at), b.size(), b.begin());
    return true;
  };
  auto entries = decode(table.made_.size(), readMade, fileLength(file.data), firstDay, lastDay);
  if (!entries) return std::nullopt;
  table.entries = std::move(*entries);
  table.appointmentsAt_ = appointmentsAt(all.size());
  return table;
}

}  // namespace storage
