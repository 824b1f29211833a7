// dBase III files (".DBF").
//
// As written:
//   offset size content
//        0    1 3 (dBase III without memo)
//        1    3 date of the last change: year - 1900, month, day
//        4    4 number of records, 32-bit little-endian
//        8    2 header length: 129
//       10    2 record length: 268
//       12   20 0, except byte 29 (the code page mark): 1, code page 437
//       32   32 field DATUM: name zero-padded to 11 bytes, type "D" (byte 11), length 8 (byte 16)
//       64   32 field ZEIT: type "C", length 5, byte 31 of the descriptor 13
//       96   32 field TERMIN: type "C", length 254, byte 31 of the descriptor 13
//      128    1 13 (end of the field descriptors)
//      129 268n records: deletion flag " ", DATUM YYYYMMDD, ZEIT "hh:mm" (blanks
//               without a time), TERMIN the text padded with blanks
//    after    1 26 (end of file), only after at least one record
//
// As read: byte 0 is 3, 131 or 139; (header length - 1) div 32 - 1 field descriptors,
// the byte at header length - 1 is 13; the fields DATUM (type "D", length 8), TERMIN
// (type "C", any length) and ZEIT (type "C", length 5), all without decimals, are
// found by name wherever they stand (a field's place is 1 plus the lengths of the
// fields before it); records start at the header length, as many as the header
// says, and one whose first byte is not a blank is deleted. ZEIT: no time when its
// third character is a blank; otherwise characters 1-2 hour and 4-5 minute, each
// without a leading and a trailing blank. TERMIN is the text without the blanks that
// pad it.
// Texts are code page 437; read, they are code page 1252 where byte 29 (the code page
// mark) says so (3, 0x57, 0x58, 0x59, as Windows programs write it) and are brought to
// code page 437, with readable replacements for characters it lacks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "calendar/day_number.h"
#include "exchange/imported_appointment.h"
#include "storage/appointment_record.h"

namespace exchange {

inline constexpr std::size_t dbaseHeaderLength = 129;
inline constexpr std::size_t dbaseRecordLength = 268;
inline constexpr std::size_t dbaseTextLength = 254;

// Builds a dBase file in memory: the header with today's date, then one record per add().
class DbaseWriter {
 public:
  explicit DbaseWriter(calendar::DayNumber today);
  void add(const storage::AppointmentKey& key, std::string_view text);
  std::uint32_t count() const { return count_; }
  // The whole file.
  std::string finish();

 private:
  std::string bytes_;
  std::uint32_t count_ = 0;
};

ReadOutcome readDbase(std::string_view bytes, const ImportSink& sink);

}  // namespace exchange
