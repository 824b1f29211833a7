// Files of the earlier program version: fixed records of 81 bytes, each a length byte
// and up to 80 characters. Record 0 is the header (a length byte, "MOLVENDA V " and the
// version). Every later record is a date record or an appointment record; character
// positions count from 1 after the length byte.
//
// Date record: character 1 is the byte 0, characters 2 ... 9 the date as YYYYMMDD; it
// sets the date of the appointment records after it.
//
// Appointment record:
//   characters  meaning
//      1 ... 60 the text; when 1 ... 5 read hh:mm they are the time and the text is 6 ... 60
//            61 preview: "0" ... "9" calendar days, "A" on (code - 64) working days,
//               a blank or the byte 255 none
//     62 ... 68 recurrence code c1 ... c7 (see earlier_text_format.cpp)
//            70 number of recurrences: a blank, 255 or "U" unlimited, else its byte value
// Characters 69 and 71 ... 80 are not used. Trailing blanks of a text are dropped.
#pragma once

#include <string_view>

#include "exchange/imported_appointment.h"
#include "recurrence/recurrence_rule.h"

namespace exchange {

inline constexpr std::size_t earlierRecordSize = 81;

// The recurrence of a code c1 ... c7 for an appointment on `day`.
recurrence::RecurrenceRule earlierRecurrence(std::string_view code, calendar::DayNumber day, char countCharacter);

ReadOutcome readEarlierText(std::string_view bytes, const ImportSink& sink);

}  // namespace exchange
