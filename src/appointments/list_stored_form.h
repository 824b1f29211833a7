// The stored form of an appointment list, as the desktop file keeps a list window's
// list (type number 10027). The appointments themselves are not stored: restoring
// finds or opens the file by name and loads the period again.
//
//   offset size field
//        0    2 capacity        16-bit little-endian
//        2    2 growth          16-bit
//        4    1 equal elements  1: equal entries allowed
//        5  256 textPattern     length byte and 255 characters (compiled pattern)
//      261    4 fromDay         signed 32-bit
//      265    4 toDay           signed 32-bit
//      269    1 ignoreCase
//      270    1 withPreview
//      271    2 previewDays     signed 16-bit
//      273    1 withPast
//      274   80 data file name  length byte and 79 characters
//   total 354 bytes
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "appointments/appointment_list.h"

namespace appointments {

inline constexpr std::uint16_t listStreamType = 10027;
inline constexpr std::size_t listStoredSize = 354;

struct ListStoredForm {
  std::uint16_t capacity = 1000;
  std::uint16_t growth = 20;
  bool equalElements = true;
  std::string textPattern;
  std::int32_t fromDay = 0;
  std::int32_t toDay = openEndDay;
  bool ignoreCase = true;
  bool withPreview = false;
  std::int16_t previewDays = 0;
  bool withPast = false;
  std::string dataName;

  static ListStoredForm of(const AppointmentList& list);
  friend bool operator==(const ListStoredForm&, const ListStoredForm&) = default;
};

// Appends the 354 bytes of the list's fields.
void writeListFields(const ListStoredForm& form, std::vector<std::uint8_t>& out);
// Reads them from the start of `in`; nothing when fewer than 354 bytes are there.
// Over-long length bytes are cut to the field's capacity.
std::optional<ListStoredForm> readListFields(std::span<const std::uint8_t> in);

// Gives the list its fields and loads it again from its file (found or opened by
// name). False when the file cannot be had or the period cannot be read. Preview and
// past appointments of a today list are added by the caller.
bool restoreList(const ListStoredForm& form, AppointmentList& list);

}  // namespace appointments
