// The dialog "Zeitraster" of a list window: the file's time grid and the defaults of
// new appointments. "O~k~" checks the values (time_grid_form.h) and keeps the dialog
// open on an error; valid values go into the file's settings.
#pragma once

#include "storage/appointment_file.h"

namespace appointments {

// True when new settings were taken over; false when cancelled or without a screen.
bool editTimeGrid(storage::AppointmentFile& file);

}  // namespace appointments
