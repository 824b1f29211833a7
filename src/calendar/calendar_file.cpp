// Calendar definition file (.CX3), little-endian, no padding, text in code page 437:
//
//   offset  size    field
//   0       66      identification: length byte 65, a 64-character line, byte 1Ah
//   66      1       type letter 'G' (Gregorian) or 'E' (English)
//   67      1       W, number of weekday names (7)
//   68      1       M, number of month names (12)
//   69      2       H, number of holiday rules (signed)
//   71      1       weekend slot 1: weekday (0 = Monday ... 6 = Sunday)
//   72      1       weekend slot 1: enabled (0/1)
//   73      1       weekend slot 2: weekday
//   74      1       weekend slot 2: enabled (0/1)
//   75      ...     W weekday names, Monday first: length byte, then the characters
//   ...     ...     M month names, January first, same form
//   ...     ...     H holiday names in rule-list order, same form
//   ...     11 * H  H rule records (holiday_rule.h), in the order of the names
//
// The first 75 bytes are the header every calendar object holds; a writer writes it
// as held (the identification as read).
#include "calendar/calendar_file.h"

#include <algorithm>
#include <cstring>

namespace calendar {

namespace {
constexpr std::string_view identificationLine =
    "Molvenda Kalenderdefinition (Kalendarium) - Version 5.01        ";
static_assert(identificationLine.size() == 64);
constexpr std::size_t headerSize = CalendarHeader::size;
}  // namespace

std::array<std::uint8_t, identificationSize> calendarIdentification() {
  std::array<std::uint8_t, identificationSize> id{};
  id[0] = 65;
  for (std::size_t i = 0; i < identificationLine.size(); ++i)
    id[i + 1] = static_cast<std::uint8_t>(identificationLine[i]);
  id[65] = 0x1A;
  return id;
}

void encodeCalendarHeader(const CalendarHeader& h, std::uint8_t* out) {
  std::copy(h.identification.begin(), h.identification.end(), out);
  out[66] = static_cast<std::uint8_t>(h.typeLetter);
  out[67] = h.weekdayCount;
  out[68] = h.monthCount;
  auto count = static_cast<std::uint16_t>(h.holidayCount);
  out[69] = static_cast<std::uint8_t>(count & 0xFF);
  out[70] = static_cast<std::uint8_t>(count >> 8);
  out[71] = h.weekend[0].weekday;
  out[72] = h.weekend[0].enabled;
  out[73] = h.weekend[1].weekday;
  out[74] = h.weekend[1].enabled;
}

CalendarHeader decodeCalendarHeader(const std::uint8_t* in) {
  CalendarHeader h;
  std::copy(in, in + identificationSize, h.identification.begin());
  h.typeLetter = static_cast<char>(in[66]);
  h.weekdayCount = in[67];
  h.monthCount = in[68];
  h.holidayCount = static_cast<std::int16_t>(static_cast<std::uint16_t>(in[69] | (in[70] << 8)));
  h.weekend[0] = WeekendSlot{in[71], in[72]};
  h.weekend[1] = WeekendSlot{in[73], in[74]};
  return h;
}

std::vector<std::uint8_t> encodeCalendar(const CalendarDefinition& cal) {
  std::vector<std::uint8_t> out(headerSize);
  encodeCalendarHeader(cal.header(), out.data());
  auto putString = [&out](const std::string& s) {
    std::size_t n = std::min<std::size_t>(s.size(), 255);
    out.push_back(static_cast<std::uint8_t>(n));
    out.insert(out.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
  };
  for (const auto& s : cal.weekdayNames()) putString(s);
  for (const auto& s : cal.monthNames()) putString(s);
  for (const auto& r : cal.holidayRules()) putString(r.name);
  for (const auto& r : cal.holidayRules()) {
    auto b = r.rule.bytes();
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

DecodeStatus decodeCalendar(const std::vector<std::uint8_t>& bytes, CalendarContents& c) {
  if (bytes.size() < identificationSize ||
      !std::equal(bytes.begin(), bytes.begin() + identificationSize, calendarIdentification().begin()))
    return DecodeStatus::badIdentification;
  if (bytes.size() < headerSize) return DecodeStatus::truncated;
  c = CalendarContents{};
  c.header = decodeCalendarHeader(bytes.data());
  if (c.header.weekdayCount != 7 || c.header.monthCount != 12 || c.header.holidayCount < 0)
    return DecodeStatus::badCounts;
  std::size_t pos = headerSize;
  auto getString = [&](std::string& s) {
    if (pos >= bytes.size()) return false;
    std::size_t n = bytes[pos++];
    if (bytes.size() - pos < n) return false;
    s.assign(reinterpret_cast<const char*>(bytes.data() + pos), n);
    pos += n;
    return true;
  };
  c.weekdayNames.resize(c.header.weekdayCount);
  for (auto& s : c.weekdayNames)
    if (!getString(s)) return DecodeStatus::truncated;
  c.monthNames.resize(c.header.monthCount);
  for (auto& s : c.monthNames)
    if (!getString(s)) return DecodeStatus::truncated;
  c.rules.resize(static_cast<std::size_t>(c.header.holidayCount));
  for (auto& r : c.rules)
    if (!getString(r.name)) return DecodeStatus::truncated;
  for (auto& r : c.rules) {
    if (bytes.size() - pos < HolidayRuleRecord::size) return DecodeStatus::truncated;
    r.rule = HolidayRuleRecord::decode(bytes.data() + pos);
    pos += HolidayRuleRecord::size;
  }
  return DecodeStatus::ok;
}

}  // namespace calendar
