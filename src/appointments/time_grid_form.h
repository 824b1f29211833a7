// The values of the dialog "Zeitraster" as typed, their validation on "O~k~", and
// taking the valid settings over into the file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "storage/appointment_file.h"
#include "storage/file_settings.h"

namespace appointments {

struct TimeGridForm {
  bool shiftLater = true;        // "~h~inten" / "~v~orne"
  bool changeDayFirst = false;   // "~T~ag wechseln"
  bool skipHolidays = true;      // "~F~eiertage überspringen"
  std::uint8_t confirmMode = 0;  // "Jede Verlegung", "Nur Tagwechsel", "nein"
  std::string step;              // "~A~bstand:" 3 characters, minutes
  std::string start;             // "~S~tartzeit:" 5 characters, hh:mm
  std::string end;               // "~E~ndzeit:"
  std::string priority;          // "~P~riorität:" 5 characters
  bool defaultMayMove = true;    // "Ve~r~schieben erlaubt"
};

// The form as the dialog opens: start and end empty when there is no grid.
TimeGridForm timeGridFormOf(const storage::FileSettings& s);

// "8:30", "08-30": a time of the day, or nothing.
std::optional<std::uint16_t> parseGridTime(const std::string& text);

// Checks the form in the dialog's order, showing the first error (the dialog then
// stays open with the values as typed, so nothing is returned). Start and end are
// swapped in the form when the user agrees. The valid values come back merged into
// `base` (the password and the reserved byte stay as they are).
std::optional<storage::FileSettings> validateTimeGridForm(TimeGridForm& form, const storage::FileSettings& base);

// Makes the settings the file's (and the current ones while its files are open),
// marks the file changed and tells its windows (1050).
void applyTimeGrid(storage::AppointmentFile& file, const storage::FileSettings& settings);

}  // namespace appointments
