// Calendar definition files (.CX3): encoding and decoding (layout in calendar_file.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calendar/calendar_definition.h"

namespace calendar {

struct CalendarContents {
  CalendarHeader header;
  std::vector<std::string> weekdayNames;
  std::vector<std::string> monthNames;
  std::vector<HolidayRule> rules;
};

enum class DecodeStatus {
  ok,
  badIdentification,  // the identification differs in any byte
  truncated,          // the file ends inside a field
  badCounts,          // the name counts are not 7 and 12, or the rule count is negative
};

void encodeCalendarHeader(const CalendarHeader& header, std::uint8_t* out);  // 75 bytes
CalendarHeader decodeCalendarHeader(const std::uint8_t* in);                // 75 bytes

std::vector<std::uint8_t> encodeCalendar(const CalendarDefinition& calendar);
DecodeStatus decodeCalendar(const std::vector<std::uint8_t>& bytes, CalendarContents& contents);

}  // namespace calendar
