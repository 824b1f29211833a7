// What the exchange fuzz targets share: a sink that keeps what a reader hands on and
// checks that every appointment it hands on is one the target can take.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "exchange/exchange_dates.h"
#include "exchange/imported_appointment.h"

namespace exchange_fuzz {

inline exchange::ImportSink keeping(std::vector<exchange::ImportedAppointment>& kept) {
  return [&kept](exchange::ImportedAppointment& a) {
    exchange::CivilDate d;
    const storage::AppointmentKey& k = a.record.key;
    if (!exchange::dateOfDay(k.day, d) || a.record.text.size() > 255 ||
        (k.hasTime() && (k.hour > 23 || k.minute > 59)) || (!k.hasTime() && k.minute != storage::noTime)) {
      std::fprintf(stderr, "handed on: day %d, %d:%d, %zu characters\n", k.day, k.hour, k.minute, a.record.text.size());
      std::abort();
    }
    kept.push_back(a);
    return kept.size() < 100000;
  };
}

}  // namespace exchange_fuzz
