/*
 * Fills new appointments from the current settings and defines their sort order.
 * compareAppointments looks at the key first and goes on to priority, then text, only while the
 * earlier parts are equal.
 */
#include "appointments/appointment.h"

#include <tuple>

#include "storage/file_settings.h"

namespace appointments {

Appointment newAppointment(storage::AppointmentFile* file) {
  Appointment a;
  storage::FileSettings s = storage::currentSettings();
  a.record = storage::AppointmentRecord{};
  a.record.key = storage::AppointmentKey{6, 0, storage::noTime, storage::noTime};
  a.record.priority = s.defaultPriority;
  a.record.mayMove = s.defaultMayMove;
  a.record.duration = 1;
  a.file = file;
  return a;
}

int compareKeys(const storage::AppointmentKey& a, const storage::AppointmentKey& b) {
  // The day is stored big-endian, so as bytes it compares as an unsigned number.
  auto bytesOf = [](const storage::AppointmentKey& k) {
    // The cast puts a negative day last: -1 becomes 4294967295. Length is compared before the day,
    // as the first key byte.
    return std::make_tuple(k.length, static_cast<std::uint32_t>(k.day), k.hour, k.minute);
  };
  auto x = bytesOf(a);
  auto y = bytesOf(b);
  return x < y ? -1 : (y < x ? 1 : 0);
}

int compareAppointments(const Appointment& a, const Appointment& b) {
  if (int c = compareKeys(a.record.key, b.record.key); c != 0) return c;
  // The larger number sorts first, so priority 5 comes before priority 3.
  if (a.record.priority != b.record.priority) return a.record.priority > b.record.priority ? -1 : 1;
  int c = a.record.text.compare(b.record.text);  // std::string compares bytes as unsigned char
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace appointments
