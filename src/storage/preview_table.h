// The appointments that may ask to be announced ahead by their own preview, for a today
// list that need not read every record of the coming weeks to learn which ones do.
//
// The table is derived from the data file alone and kept in the user's fact cache
// (platform/fact_cache.h), valid while the data file is unchanged; it is made when
// missing or stale and then stored. Only for files opened for reading: their shared
// lock keeps the program's writers out while the table is read or made. A
// password-protected file never gets one, since its appointments' dates would lie in
// the cache in clear.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/fact_cache.h"
#include "storage/appointment_file.h"
#include "storage/appointment_record.h"

namespace storage {

struct PreviewEntry {
  AppointmentKey key;
  std::int32_t record = 0;
  std::int16_t previewDays = 0;
  bool inWorkingDays = false;
  std::uint32_t position = 0;  // in the table; not compared
  friend bool operator==(const PreviewEntry& a, const PreviewEntry& b) {
    return a.key == b.key && a.record == b.record && a.previewDays == b.previewDays &&
           a.inWorkingDays == b.inWorkingDays;
  }
};

// The table's entries of some days, and the appointments themselves: the table keeps
// each as the data file's reader hands it out, so that announcing it costs no read of
// the data file (a file left alone since the table was made holds the same).
class PreviewTable {
 public:
  std::vector<PreviewEntry> entries;
  // The appointment of one of the entries; false when it cannot be read whole.
  bool appointment(const PreviewEntry& entry, AppointmentRecord& out);

 private:
  friend std::optional<PreviewTable> previewTable(AppointmentFile& file, std::int32_t firstDay, std::int32_t lastDay);
  std::optional<platform::CachedFacts> cached_;  // the stored table, or
  std::vector<std::uint8_t> made_;               // the one made a moment ago
  std::size_t appointmentsAt_ = 0;
};

// Every record in use on the days firstDay ... lastDay that its own preview can
// announce (preview days above 0, or 0 working days, which announce it across a free
// day before it), in index order (key, then record number). Nothing when the file has
// a password, is not opened for reading, or when there is no table in the cache and
// none could be stored there (the caller then reads the records itself, which costs
// less than making a table for one use).
std::optional<PreviewTable> previewTable(AppointmentFile& file, std::int32_t firstDay, std::int32_t lastDay);

}  // namespace storage
