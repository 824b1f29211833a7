// Comma-separated text: one appointment per line, lines ended by CR LF.
//
//   field   form
//   date    YYYYMMDD (the year with as many digits as it has, month and day two)
//   ,"      a comma and a double quote
//   time    hh:mm, or nothing for an appointment without a time
//   ","     a double quote, a comma and a double quote
//   text    the text (exported with its placeholders filled); a double quote in it
//           is written twice
//   "       a double quote
//
// Reading takes the first four characters as the year, two as the month, two as the
// day, then ',"', then either a double quote (no time) or two digits, one character
// skipped, two digits and a double quote, then '","' and the text up to its closing
// quote; the rest of the line is skipped. A doubled quote in the text is one quote;
// files of earlier exports, where a quote in a text was written once, are read too: a
// quote ends the text only where the line ends or a comma follows it. Any other
// deviation is a fault of the line. A file that is valid UTF-8 with characters beyond
// ASCII is read as UTF-8 (a byte-order mark before its first line is skipped); any
// other as code page 437. Written files are code page 437.
#pragma once

#include <string>
#include <string_view>

#include "exchange/imported_appointment.h"
#include "storage/appointment_record.h"

namespace exchange {

// The line of an appointment with its CR LF; the text as it is to be written (CP437).
std::string csvLine(const storage::AppointmentKey& key, std::string_view text);

ReadOutcome readCsv(std::string_view bytes, const ImportSink& sink);

}  // namespace exchange
