// The stored print settings, 250 bytes, little-endian:
//
// | Offset | Size | Field                 | Offset | Size | Field                 |
// |--------|------|-----------------------|--------|------|-----------------------|
// |      0 |   80 | portName              |    197 |    1 | headAtPageStart       |
// |     80 |   80 | driverFileName        |    198 |    1 | headItems             |
// |    160 |    1 | yearLinesPerPage      |    199 |    6 | headItemAttr          |
// |    161 |    1 | yearHolidayColumns    |    205 |    1 | headMonthAsNumber     |
// |    162 |    1 | yearFrame             |    206 |    1 | headLeapYearAlways    |
// |    163 |    1 | yearPica              |    207 |    1 | headLineKind          |
// |    164 |    1 | yearNlq               |    208 |    1 | headLineAttr          |
// |    165 |    1 | yearLeftMargin        |    209 |    1 | headBlankLines        |
// |    166 |    1 | yearTopMargin         |    210 |    1 | dayBlankLines         |
// |    167 |    1 | yearBottomMargin      |    211 |    1 | separatorKind         |
// |    168 |    1 | yearWeekNumbers       |    212 |    1 | separatorAttr         |
// |    169 |    1 | yearHolidays          |    213 |    1 | separatorDistance     |
// |    170 |    1 | yearHolidayAttr       |    214 |    1 | bottomLineKind        |
// |    171 |    1 | yearHolidayListAttr   |    215 |    1 | bottomLineAttr        |
// |    172 |    1 | yearSaturdayAttr      |    216 |    1 | insertAppointments    |
// |    173 |    1 | yearSundayAttr        |    217 |    1 | appointmentAttr       |
// |    174 |    1 | yearWeekNumberAttr    |    218 |    1 | justify               |
// |    175 |    1 | yearWeekdayAttr       |    219 |    1 | hyphenation           |
// |    176 |    1 | yearMonthAttr         |    220 |    1 | leftIndent            |
// |    177 |    1 | yearHolidayBlankLines |    221 |    1 | mainItems             |
// |    178 |    1 | yearFourMonths        |    222 |    7 | mainItemAttr          |
// |    179 |    4 | overviewFrom (int32)  |    229 |    1 | mainDateAttr          |
// |    183 |    4 | overviewTo (int32)    |    230 |    1 | mainMonthAsNumber     |
// |    187 |    1 | overviewLinesPerPage  |    231 |    1 | mainHolidays          |
// |    188 |    1 | overviewPica          |    232 |    1 | mainHolidayAttr       |
// |    189 |    1 | overviewNlq           |    233 |    1 | mainWeekNumbers       |
// |    190 |    1 | overviewLeftMargin    |    234 |    1 | mainWeekNumberAttr    |
// |    191 |    1 | overviewTopMargin     |    235 |    1 | otherItems            |
// |    192 |    1 | overviewBottomMargin  |    236 |    7 | otherItemAttr         |
// |    193 |    1 | overviewCharsPerLine  |    243 |    1 | otherDateAttr         |
// |    194 |    1 | overviewPageFeed      |    244 |    1 | otherMonthAsNumber    |
// |    195 |    1 | overviewCalendars     |    245 |    1 | otherHolidays         |
// |    196 |    1 | headWhen              |    246 |    1 | otherHolidayAttr      |
// |        |      |                       |    247 |    1 | otherWeekNumbers      |
// |        |      |                       |    248 |    1 | otherWeekNumberAttr   |
// |        |      |                       |    249 |    1 | insertNotes           |
//
// A name is a length byte and 79 character bytes (CP437); the bytes after the name
// are written as 0 and not read.
#include "printing/print_settings.h"

#include <algorithm>

namespace printing {
namespace {

// Walks the fields in stored order; the one list both directions use.
template <class Settings, class Visitor>
void visitFields(Settings& s, Visitor&& v) {
  // The order of the calls from here on is the stored format: each one moves the visitor's offset
  // on, so a field moved, dropped or inserted shifts all that follow. Encoding passes const
  // settings and only reads the fields; decoding fills them through the same calls.
  v.name(s.portName);
  v.name(s.driverFileName);
  // Pointers let a reader write through the list. It compiles only while the fields have one type,
  // so PrintAttributes must stay the same type as std::uint8_t. These 19 bytes take offsets 160 to
  // 178.
  for (auto* b : {&s.yearLinesPerPage, &s.yearHolidayColumns, &s.yearFrame, &s.yearPica, &s.yearNlq,
                  &s.yearLeftMargin, &s.yearTopMargin, &s.yearBottomMargin, &s.yearWeekNumbers, &s.yearHolidays,
                  &s.yearHolidayAttr, &s.yearHolidayListAttr, &s.yearSaturdayAttr, &s.yearSundayAttr,
                  &s.yearWeekNumberAttr, &s.yearWeekdayAttr, &s.yearMonthAttr, &s.yearHolidayBlankLines,
                  &s.yearFourMonths})
    v.byte(*b);
  // Offsets 179 and 183 are not multiples of 4; the visitors move these numbers byte by byte, so
  // alignment does not matter.
  v.dayNumber(s.overviewFrom);
  v.dayNumber(s.overviewTo);
  for (auto* b : {&s.overviewLinesPerPage, &s.overviewPica, &s.overviewNlq, &s.overviewLeftMargin,
                  &s.overviewTopMargin, &s.overviewBottomMargin, &s.overviewCharsPerLine, &s.overviewPageFeed,
                  &s.overviewCalendars, &s.headWhen, &s.headAtPageStart, &s.headItems})
    v.byte(*b);
  // The array's length is part of the format: a seventh attribute would push headMonthAsNumber
  // from 205 to 206.
  for (auto& b : s.headItemAttr) v.byte(b);
  for (auto* b : {&s.headMonthAsNumber, &s.headLeapYearAlways, &s.headLineKind, &s.headLineAttr,
                  &s.headBlankLines, &s.dayBlankLines, &s.separatorKind, &s.separatorAttr, &s.separatorDistance,
                  &s.bottomLineKind, &s.bottomLineAttr, &s.insertAppointments, &s.appointmentAttr, &s.justify,
                  &s.hyphenation, &s.leftIndent, &s.mainItems})
    v.byte(*b);
  // mainItems closes the run above at 221, so the attributes of its seven bits follow directly at
  // 222 to 228.
  for (auto& b : s.mainItemAttr) v.byte(b);
  for (auto* b : {&s.mainDateAttr, &s.mainMonthAsNumber, &s.mainHolidays, &s.mainHolidayAttr, &s.mainWeekNumbers,
                  &s.mainWeekNumberAttr, &s.otherItems})
    v.byte(*b);
  for (auto& b : s.otherItemAttr) v.byte(b);
  // insertNotes fills offset 249 and leaves the visitor at 250, which is printSettingsSize; one
  // more field needs a larger size as well.
  for (auto* b : {&s.otherDateAttr, &s.otherMonthAsNumber, &s.otherHolidays, &s.otherHolidayAttr,
                  &s.otherWeekNumbers, &s.otherWeekNumberAttr, &s.insertNotes})
    v.byte(*b);
}

// The length byte and 79 characters: 80 bytes for a name, however short it is.
constexpr std::size_t nameField = maxPrintName + 1;

// The encoding visitor; at is the offset of the next byte to write. The array starts zeroed
// because name() writes only the length and the characters, and the rest of the field has to be 0.
struct Writer {
  std::array<std::uint8_t, printSettingsSize> out{};
  std::size_t at = 0;
  void name(const std::string& text) {
    // The cut keeps a long name out of the field behind it and the length within one byte.
    const std::size_t n = std::min(text.size(), maxPrintName);
    out[at] = static_cast<std::uint8_t>(n);
    std::copy_n(text.begin(), n, out.begin() + static_cast<std::ptrdiff_t>(at + 1));
    // Skips the whole field, not just the part written: "LPT1" puts 4 at offset 0 and its
    // characters at 1 to 4, and driverFileName still starts at 80.
    at += nameField;
  }
  void byte(std::uint8_t b) { out[at++] = b; }
  void dayNumber(calendar::DayNumber d) {
    // Unsigned, so that a negative number gives its two's complement bytes. The lowest byte goes
    // first: 1000, which is 0x3E8, becomes E8 03 00 00.
    const auto u = static_cast<std::uint32_t>(d);
    for (int i = 0; i < 4; ++i) out[at++] = static_cast<std::uint8_t>(u >> (8 * i));
  }
};

// The decoding visitor, with the same three operations as Writer but taking references to fill. It
// only views the caller's bytes, which must outlive it.
struct Reader {
  std::span<const std::uint8_t, printSettingsSize> in;
  std::size_t at = 0;
  void name(std::string& text) {
    // A length byte of 200 counts as 79; taken as it stands, it would pull characters of later
    // fields into the name.
    const std::size_t n = std::min<std::size_t>(in[at], maxPrintName);
    // Replaces the default too: a stored length of 0 gives an empty port name, not "LPT1".
    text.assign(reinterpret_cast<const char*>(in.data() + at + 1), n);
    at += nameField;
  }
  void byte(std::uint8_t& b) { b = in[at++]; }
  void dayNumber(calendar::DayNumber& d) {
    std::uint32_t u = 0;
    // Widened to unsigned before the shift, so the top byte can move up 24 bits without involving
    // a sign.
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(in[at++]) << (8 * i);
    d = static_cast<calendar::DayNumber>(u);
  }
};

}  // namespace

// Decoding the result gives equal settings again, unless a name was longer than its field and lost
// its end.
std::array<std::uint8_t, printSettingsSize> encodePrintSettings(const PrintSettings& settings) {
  Writer w;
  visitFields(settings, w);
  return w.out;
}

PrintSettings decodePrintSettings(std::span<const std::uint8_t, printSettingsSize> bytes) {
  PrintSettings settings;
  Reader r{bytes};
  // Overwrites every field, so none of the defaults set by the constructor survives.
  visitFields(settings, r);
  return settings;
}

}  // namespace printing
