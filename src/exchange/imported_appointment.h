// What a reader of an outside file hands on, one appointment at a time, and what it
// reports when it is done. Readers work on the file's bytes and know nothing of the
// target; the import (import_appointments.h) inserts what they hand on.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "storage/appointment_record.h"

namespace exchange {

struct ImportedAppointment {
  // Key, text, recurrence, preview, priority, duration as read; status 0. The note
  // number is that of the source file (appointment files) and is renumbered on insertion.
  storage::AppointmentRecord record;
  // A note to be made for the appointment (an iCalendar DESCRIPTION), CP437, CR LF lines.
  std::optional<std::string> noteText;
  // The note is the one made for the appointment handed on before (copies of a series).
  bool shareNote = false;
  // Priority and move permission come from the file; otherwise the target's defaults.
  bool hasPriority = false;
  bool hasMayMove = false;
  // Every field of the record comes from the file (another appointment file).
  bool wholeRecord = false;
};

// Takes one appointment; false stops the reading (the user cancelled, a failure).
using ImportSink = std::function<bool(ImportedAppointment&)>;

struct ReadOutcome {
  // Messages of faults (CP437, as message texts). A fault stops the reading where it
  // is found; what was handed on before it stays handed on.
  std::vector<std::string> faults;
  bool stoppedBySink = false;
  int cutTexts = 0;        // texts longer than 255 characters, cut
  int outsideRange = 0;    // dates the Gregorian system does not cover, left out
  int rulesNotTaken = 0;   // recurrences that could be neither kept nor expanded
  int truncatedSeries = 0; // expanded series that were cut at the copy limit

  bool failed() const { return !faults.empty(); }
};

}  // namespace exchange
