// Helpers of the exchange tests: collecting what a reader hands on, and keys and
// dates written readably.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "calendar/gregorian_calendar.h"
#include "exchange/imported_appointment.h"
#include "storage/appointment_record.h"

namespace exchange::testing {

inline calendar::DayNumber day(int d, int m, int y) {
  static const calendar::GregorianCalendar g;
  return g.dateToDayNumber(d, m, y);
}

// "dd.mm.yyyy hh:mm" or "dd.mm.yyyy --:--".
inline std::string keyText(const storage::AppointmentKey& k) {
  static const calendar::GregorianCalendar g;
  int d = 0, m = 0, y = 0;
  g.dayNumberToDate(k.day, d, m, y);
  char buf[40];
  if (k.hasTime())
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %02d:%02d", d, m, y, k.hour, k.minute);
  else
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d --:--", d, m, y);
  return buf;
}

struct Collected {
  std::vector<ImportedAppointment> appointments;
  ReadOutcome outcome;
  // "key text" per appointment.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const ImportedAppointment& a : appointments) out.push_back(keyText(a.record.key) + " " + a.record.text);
    return out;
  }
};

// Runs a reader with a sink that keeps everything (or stops after `stopAfter`).
template <class Reader>
Collected collect(Reader read, std::size_t stopAfter = static_cast<std::size_t>(-1)) {
  Collected c;
  c.outcome = read([&c, stopAfter](ImportedAppointment& a) {
    c.appointments.push_back(a);
    return c.appointments.size() < stopAfter;
  });
  return c;
}

}  // namespace exchange::testing
