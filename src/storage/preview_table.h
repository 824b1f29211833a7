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

#include "storage/appointment_file.h"
#include "storage/appointment_record.h"

namespace storage {

struct PreviewEntry {
  AppointmentKey key;
  std::int32_t record = 0;
  std::int16_t previewDays = 0;
  bool inWorkingDays = false;
  friend bool operator==(const PreviewEntry&, const PreviewEntry&) = default;
};

// Every record in use on the days firstDay ... lastDay that its own preview can
// announce (preview days above 0, or 0 working days, which announce it across a free
// day before it), in index order (key, then record number). Nothing when the file has
// a password, is not opened for reading, or when there is no table in the cache and
// none could be stored there (the caller then reads the records itself, which costs
// less than making a table for one use).
std::optional<std::vector<PreviewEntry>> previewTable(AppointmentFile& file, std::int32_t firstDay,
                                                      std::int32_t lastDay);

}  // namespace storage
