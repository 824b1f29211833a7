// Taking over the appointments of another file: the kind is told from the file's first
// bytes; every appointment read goes through the time-grid insertion as a batch
// caller's (a collision answered "Übergehen" skips it, a cancellation stops the
// import, the appointments taken over so far stay).
#pragma once

#include <string>
#include <string_view>

#include "appointments/appointment_list.h"
#include "exchange/icalendar_format.h"
#include "exchange/import_kind.h"
#include "exchange/imported_appointment.h"
#include "storage/appointment_file.h"

namespace exchange {

inline constexpr int hcImport = 1031;  // the menu entry's hint, shown while the import runs

struct ImportResult {
  ImportKind kind = ImportKind::unknown;
  bool notRead = false;          // the file could not be read (the user gave up)
  bool passwordRefused = false;  // a protected source whose password was not given
  bool cancelled = false;        // the insertion was cancelled or failed
  int taken = 0;                 // appointments inserted
  int skipped = 0;               // appointments skipped ("Übergehen")
  ReadOutcome read;
};

struct ImportOptions {
  // The period over which series without a rule of ours are expanded (iCalendar).
  std::function<std::optional<Period>()> expansionPeriod;
};

// Imports the file `sourceName` (an absolute DOS name) into the target file. Shows
// nothing but the questions of the insertion, the password prompt of a protected
// source and the file-error dialog; the caller reports the result.
ImportResult importFile(storage::AppointmentFile& target, std::string_view sourceName, const ImportOptions& options);

// The message that ends an import: the number of appointments taken over, as the
// kind says it, with a line for each kind of thing left out or changed.
std::string importCountMessage(const ImportResult& result);

// The list window's "~I~mport" (cmImport): asks for the file ("Termine laden"),
// refuses the target's own file and a missing one, imports, and reports.
void importAppointments(appointments::AppointmentList& target);

}  // namespace exchange
