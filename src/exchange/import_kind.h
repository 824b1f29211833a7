// The kind of a file to be imported, from its first 100 bytes (a shorter file counts
// as filled with zero bytes), tested in this order:
//
//   kind                 condition
//   appointment file     bytes 19 ... 51 are the current format signature
//   older appointments   bytes 19 ... 51 are the older format signature (296-byte records)
//   earlier version      a length byte, "MOLVENDA V " and a version of at least "3.4"
//   dBase                byte 0 is 3, 131 or 139 and bytes 3, 2, 1 (day, month,
//                        year - 1900) form a valid Gregorian date
//   comma-separated      bytes 0 ... 7 digits, byte 8 ",", byte 9 a double quote
//   iCalendar            the text begins with "BEGIN:VCALENDAR" (any case, after an
//                        optional UTF-8 byte order mark and blank lines)
//   unknown              none of these
#pragma once

#include <string_view>

namespace exchange {

enum class ImportKind { appointmentFile, olderAppointmentFile, earlierVersion, dbase, commaSeparated, icalendar, unknown };

ImportKind detectImportKind(std::string_view firstBytes);

}  // namespace exchange
