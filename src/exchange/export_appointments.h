// Handing the appointments of a file to another file: a copy of the appointment file
// with its index and notes, or a dBase, comma-separated or iCalendar file of the
// appointments in key order (dates the Gregorian system does not cover are left out).
// A file written anew replaces its target only when it is whole.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "appointments/appointment_list.h"
#include "calendar/day_number.h"
#include "storage/appointment_file.h"

namespace exchange {

inline constexpr int hcExport = 1032;  // the menu entry's hint, shown while the export runs

enum class ExportKind { appointmentFile, dbase, commaSeparated, icalendar };

// The kind of a target by its extension (".TQ7", ".DBF", ".TXT", ".ICS", any case);
// nothing for another extension or none.
std::optional<ExportKind> exportKindOfName(std::string_view name);

struct ExportResult {
  bool failed = false;  // a file operation was given up: the target is as it was
  bool empty = false;   // comma-separated text of a file without appointments
  int written = 0;      // appointments exported
};

// Exports the appointments of `source` from `from` to `to` (whole days; an
// appointment file is always copied whole) to `target` as `kind`. Shows nothing but
// the file-error dialog.
ExportResult exportFile(storage::AppointmentFile& source, std::string_view target, ExportKind kind,
                        calendar::DayNumber from = 0, calendar::DayNumber to = appointments::openEndDay);

// The list window's "~E~xport" (cmExport): asks for the target ("Datei exportieren"),
// confirms overwriting, tells the kind by the extension or asks, exports, reports.
void exportAppointments(appointments::AppointmentList& source);

}  // namespace exchange
