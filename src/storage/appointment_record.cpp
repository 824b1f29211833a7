/*
 * Converts appointments between the in-memory struct and two byte forms: the 312-byte record and
 * the key string the index sorts by. Encoding and decoding share the same fixed offsets, so a
 * change to one must be mirrored in the other. Repair is a separate step after decoding, and where
 * it changes the key, indexKey returns different bytes before and after it.
 */
#include "storage/appointment_record.h"

#include <algorithm>

#include "storage/byte_codec.h"

namespace storage {

std::string AppointmentKey::indexKey() const {
  std::array<std::uint8_t, 6> b{};
  putI32BigEndian(b, 0, day);
  b[4] = hour;
  b[5] = minute;
  // Length 4 drops the time bytes, so day 2460000 gives just 00 25 89 60; a length above 6 is cut
  // to 6.
  std::size_t n = std::min<std::size_t>(length, 6);
  return std::string(reinterpret_cast<const char*>(b.data()), n);
}

AppointmentKey AppointmentKey::fromIndexKey(std::string_view key) {
  std::array<std::uint8_t, 6> b{};
  std::size_t n = std::min<std::size_t>(key.size(), 6);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(key[i]);
  AppointmentKey k;
  k.length = static_cast<std::uint8_t>(n);
  k.day = getI32BigEndian(b, 0);
  // Without this check the zero-filled buffer would turn a date-only key into midnight.
  k.hour = n >= 5 ? b[4] : noTime;
  k.minute = n >= 6 ? b[5] : noTime;
  return k;
}

RecordBytes encodeAppointment(const AppointmentRecord& r) {
  RecordBytes b{};
  putI32(b, 0, r.status);
  b[4] = r.key.length;
  putI32BigEndian(b, 5, r.key.day);
  b[9] = r.key.hour;
  b[10] = r.key.minute;
  putU16(b, 11, r.priority);
  putU16(b, 13, r.reserved1);
  putU16(b, 15, static_cast<std::uint16_t>(r.previewDays));
  b[17] = r.previewInWorkingDays;
  b[18] = r.mayMove;
  std::copy(r.recurrence.begin(), r.recurrence.end(), b.begin() + 19);
  putU16(b, 36, static_cast<std::uint16_t>(r.duration));
  putU16(b, 38, r.reserved2);
  putString(b, 40, r.text, maxTextLength);
  putI32(b, 296, r.noteNumber);
  std::copy(r.reserved3.begin(), r.reserved3.end(), b.begin() + 300);
  return b;
}

AppointmentRecord decodeAppointment(std::span<const std::uint8_t, appointmentRecordSize> b) {
  AppointmentRecord r;
  r.status = getI32(b, 0);
  r.key.length = b[4];
  r.key.day = getI32BigEndian(b, 5);
  r.key.hour = b[9];
  r.key.minute = b[10];
  r.priority = getU16(b, 11);
  r.reserved1 = getU16(b, 13);
  // The cast restores the sign: stored 0xFFFF becomes -1, not 65535.
  r.previewDays = static_cast<std::int16_t>(getU16(b, 15));
  r.previewInWorkingDays = b[17];
  r.mayMove = b[18];
  std::copy_n(b.begin() + 19, recurrenceSize, r.recurrence.begin());
  r.duration = static_cast<std::int16_t>(getU16(b, 36));
  r.reserved2 = getU16(b, 38);
  r.text = getString(b, 40, maxTextLength);
  // An older 296-byte record padded with zeros gets 0 here.
  r.noteNumber = getI32(b, 296);
  std::copy_n(b.begin() + 300, 12, r.reserved3.begin());
  return r;
}

void repairAppointment(AppointmentRecord& r) {
  if (r.key.length != 6) {
    r.key.length = 6;
    r.key.hour = noTime;
    r.key.minute = noTime;
  }
  // A leftover minute would give untimed appointments of one day differing index keys.
  if (r.key.hour == noTime) r.key.minute = noTime;
  if (r.duration == 0) r.duration = 1;
}

}  // namespace storage
