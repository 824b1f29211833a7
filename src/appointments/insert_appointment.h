// Placing an appointment at a date and time through the file's time grid: off-grid
// times are offered the neighbouring grid points, a taken grid point moves the new or
// the old appointment (by move permission and priority) to the nearest free one,
// changing the day when asked, with confirmations as the file's settings say.
// Without a grid only exact collisions and overlapping durations are reported.
#pragma once

#include "appointments/appointment.h"
#include "storage/appointment_file.h"

namespace appointments {

inline constexpr int insertPlaced = 0;
inline constexpr int insertCancelled = 253;
inline constexpr int insertSkipped = 254;
inline constexpr int insertFailed = 255;

// Stores `a` (its file is a.file) at `key` or where the grid puts it. `single`: one
// appointment entered or changed interactively (no "Übergehen" offered); batch
// callers pass false and go on after insertSkipped. On success `a` holds its record
// number and the key it was stored at.
int insertAppointment(Appointment& a, storage::AppointmentKey key, bool single);

// "Zeitraster p~r~üfen": every timed appointment off the grid goes through the
// insertion at its own key (as a batch); cancelling or a failure ends the walk.
void checkTimeGrid(storage::AppointmentFile& file);

}  // namespace appointments
