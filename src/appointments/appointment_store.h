// Loading a period of an appointment file into a list, and the one operation through
// which every change of an appointment reaches its file.
#pragma once

#include <string_view>

#include "appointments/appointment.h"
#include "appointments/appointment_list.h"
#include "calendar/day_number.h"

namespace appointments {

inline constexpr int hcWaitLoadAppointments = 1704;

// Fills the list with the appointments from `from` to `to` (swapped when reversed)
// whose text matches the compiled pattern. True when the period was read to its end;
// on a read error given up, the appointments read so far stay in the list.
bool loadPeriod(AppointmentList& list, calendar::DayNumber from, calendar::DayNumber to,
                std::string_view compiledPattern, bool ignoreCase);

// Writes the appointment as its edit state says (new record, moved, changed, deleted)
// and tells the windows. On success the state becomes esUnchanged and the file is
// marked changed; a step given up ends with false, the earlier steps done.
bool storeAppointment(Appointment& a, storage::AppointmentFile& file);

// The appointment stored under the record number, or false when it cannot be read.
bool readStoredAppointment(storage::AppointmentFile& file, std::int32_t recordNumber, Appointment& out);

}  // namespace appointments
