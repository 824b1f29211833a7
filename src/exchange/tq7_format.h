// Appointment files of another name as a source and a target: reading the records of
// a data file of either format version straight from its bytes, and copying a whole
// file with its index and its notes.
//
// Data file (record 0 the header; see storage/record_file.h and storage/file_settings.h):
//   offset size content
//       19   33 format signature: "Q7 Termindatei Format 2.00" (312-byte records) or
//               "... 1.00" (the older format, 296-byte records without note number)
//       60   34 file settings, with the scrambled password at offset 13 of the block
//   records from offset recordSize on: status (0 in use), then the record
//   (storage/appointment_record.h), bytes 4 ... end enciphered with the password.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "exchange/imported_appointment.h"

namespace exchange {

// Asks for the password of a protected source (the scrambled stored form is given);
// true when the user typed it.
using PasswordCheck = std::function<bool(std::string_view storedPassword)>;

// Every record in use, repaired as a read for use repairs it (a date-only key of the
// older format gets no time, no hour forces no minute, a duration of 0 becomes 1);
// records of the older format get note number 0. A record cut off by the end of the
// file is a fault. `passwordRefused` is set when the password prompt failed (nothing
// was handed on then).
ReadOutcome readAppointmentRecords(std::string_view bytes, const PasswordCheck& askPassword, bool& passwordRefused,
                                   const ImportSink& sink);

}  // namespace exchange
