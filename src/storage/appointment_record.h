// The stored appointment (312 bytes) and its index key (7 bytes).
//
// AppointmentRecord, numbers little-endian unless stated:
//   offset size field
//        0    4 status               0 while in use (deleted records hold the chain link)
//        4    7 key                  AppointmentKey
//       11    2 priority             unsigned
//       13    2 reserved             0
//       15    2 previewDays          signed, 0 ... 99
//       17    1 previewInWorkingDays 1 working days, 0 calendar days
//       18    1 mayMove              1 the time grid may shift it
//       19   17 recurrence           recurrence rule bytes; all zero = none
//       36    2 duration             signed minutes; a stored 0 is read as 1
//       38    2 reserved             0
//       40  256 text                 length byte and 255 characters
//      296    4 noteNumber           signed; 0 = no note
//      300   12 reserved             0
// Records of the older format are 296 bytes long and end with the text.
//
// AppointmentKey, also the index key (the index stores the length byte and 6 bytes):
//   offset size
//        0    1 length: 6 (4 in records of the older format, date only)
//        1    4 day number, big-endian, so that keys sort by date as byte strings
//        5    1 hour 0 ... 23, 255 = no time
//        6    1 minute 0 ... 59, 255 = no time
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace storage {

inline constexpr std::size_t appointmentRecordSize = 312;
inline constexpr std::size_t olderRecordSize = 296;
inline constexpr std::size_t recurrenceSize = 17;
inline constexpr std::size_t maxTextLength = 255;
inline constexpr std::uint8_t noTime = 255;

struct AppointmentKey {
  std::uint8_t length = 6;
  std::int32_t day = 0;  // day number (Julian Day Number); 0 = no date
  std::uint8_t hour = noTime;
  std::uint8_t minute = noTime;

  bool hasTime() const { return hour != noTime; }
  // The key as the index holds it: `length` bytes (day big-endian, hour, minute).
  std::string indexKey() const;
  static AppointmentKey fromIndexKey(std::string_view key);
  // Keys for searching a whole day: from its start, past its end.
  static AppointmentKey dayStart(std::int32_t day) { return {6, day, 0, 0}; }
  static AppointmentKey dayEnd(std::int32_t day) { return {6, day, noTime, noTime}; }
  friend bool operator==(const AppointmentKey&, const AppointmentKey&) = default;
};

struct AppointmentRecord {
  std::int32_t status = 0;
  AppointmentKey key;
  std::uint16_t priority = 0;
  std::uint16_t reserved1 = 0;
  std::int16_t previewDays = 0;
  std::uint8_t previewInWorkingDays = 0;
  std::uint8_t mayMove = 0;
  std::array<std::uint8_t, recurrenceSize> recurrence{};
  std::int16_t duration = 1;
  std::uint16_t reserved2 = 0;
  std::string text;  // CP437, at most 255 characters
  std::int32_t noteNumber = 0;
  std::array<std::uint8_t, 12> reserved3{};

  friend bool operator==(const AppointmentRecord&, const AppointmentRecord&) = default;
};

using RecordBytes = std::array<std::uint8_t, appointmentRecordSize>;

RecordBytes encodeAppointment(const AppointmentRecord& record);
// Decodes exactly what is stored (no repair of old keys or durations).
AppointmentRecord decodeAppointment(std::span<const std::uint8_t, appointmentRecordSize> bytes);
// The repairs made when a record is read for use: a key of another length than 6
// (date only) gets length 6 and no time, an hour of 255 forces the minute to 255,
// a duration of 0 becomes 1.
void repairAppointment(AppointmentRecord& record);

}  // namespace storage
