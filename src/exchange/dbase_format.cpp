/*
 * Builds and reads dBase III files wholly in memory. The writer starts with a zeroed header,
 * appends one fixed-length record per add() and enters the record count only in finish(), so the
 * bytes are complete only after that call. The reader checks the version, the header and then the
 * fields before it touches a record, so later slices rely on the earlier checks. Each appointment
 * goes to the sink as soon as it is decoded; a fault in a later record therefore does not take
 * back those already delivered.
 */
#include "exchange/dbase_format.h"

#include <array>
#include <cstring>
#include <optional>

#include "exchange/exchange_dates.h"
#include "exchange/readable_text.h"
#include "platform/cp437.h"

namespace exchange {

namespace {

void put16(std::string& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
// The low half goes first, so the four bytes are little-endian: 0x00010203 is stored as 03 02 01
// 00.
void put32(std::string& b, std::size_t at, std::uint32_t v) {
  put16(b, at, v & 0xFFFF);
  put16(b, at + 2, v >> 16);
}
std::uint32_t get16(std::string_view b, std::size_t at) {
  // The casts through unsigned char matter where char is signed: the header length 129 is stored
  // as the byte 0x81, which would otherwise be widened to a negative number.
  return static_cast<unsigned char>(b[at]) | static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}
std::uint32_t get32(std::string_view b, std::size_t at) { return get16(b, at) | get16(b, at + 2) << 16; }

// Relies on b being zeroed at this place: the name's padding and the decimals byte (17) are not
// written, and the reader accepts a field only with 0 decimals. A name may have at most 11
// characters, or it would run into the type byte.
void descriptor(std::string& b, std::size_t at, std::string_view name, char type, int length, bool mark) {
  std::memcpy(b.data() + at, name.data(), name.size());
  b[at + 11] = type;
  b[at + 16] = static_cast<char>(length);
  if (mark) b[at + 31] = 13;
}

struct Field {
  std::size_t offset = 0;  // in the record, the deletion flag being byte 0
  std::size_t length = 0;
};

// The literal is split after \x03 because a hex escape takes every hex digit that follows; the F
// of "Feld" would become part of it.
std::string fieldMissing(std::string_view name) {
  return std::string("\x03" "Feld \"") + std::string(name) + "\" nicht gefunden!";
}

// Records are numbered from 1 in messages, so callers pass their index plus 1.
std::string recordFault(std::uint32_t record) {
  return std::string("\x03" "Fehler in dBase-Datei, Satz "_cp) + std::to_string(record) + "!";
}

// A field's part of ZEIT ("hh" or "mm") without one leading and one trailing blank.
std::optional<int> timePart(std::string_view s) {
  // " 9" and "9 " both give 9, while two blanks leave nothing and give no value.
  if (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  if (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (s.empty()) return std::nullopt;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

// Windows programs mark the files they write in code page 1252 (dBase's language
// driver byte); every other mark, or none, is a DOS code page read as 437.
bool markedWindows(unsigned char mark) { return mark == 0x03 || (mark >= 0x57 && mark <= 0x59); }

// A text of code page 1252, brought to code page 437 with readable replacements.
std::string fromWindows(std::string_view text) {
  // Indexed by the byte minus 0x80. Bytes outside 0x80 to 0x9F need no table, since code page 1252
  // gives them the same numbers as Unicode.
  static constexpr char32_t upper[32] = {
      0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
  std::string utf8;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    platform::appendUtf8(utf8, c >= 0x80 && c < 0xA0 ? upper[c - 0x80] : static_cast<char32_t>(c));
  }
  return readableLine(utf8);
}

// An empty text passes as 0, and v may hold a partial number after a failure, so callers hand in
// slices of fixed length and use v only on success.
bool digits(std::string_view s, int& v) {
  v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  return true;
}

}  // namespace

DbaseWriter::DbaseWriter(calendar::DayNumber today) : bytes_(dbaseHeaderLength, '\0') {
  CivilDate d;
  // dateOfDay leaves d untouched when the calendar does not cover today; the header then gets a
  // fixed valid date instead of zeros.
  if (!dateOfDay(today, d)) d = {1, 1, 1992};
  bytes_[0] = 3;
  bytes_[1] = static_cast<char>(d.year - 1900);
  bytes_[2] = static_cast<char>(d.month);
  bytes_[3] = static_cast<char>(d.day);
  put16(bytes_, 8, dbaseHeaderLength);
  put16(bytes_, 10, dbaseRecordLength);
  bytes_[29] = 1;  // code page 437, so that other programs read the umlauts
  descriptor(bytes_, 32, "DATUM", 'D', 8, false);
  descriptor(bytes_, 64, "ZEIT", 'C', 5, true);
  descriptor(bytes_, 96, "TERMIN", 'C', static_cast<int>(dbaseTextLength), true);
  bytes_[128] = 13;
}

// The day must be one that dateOfDay covers, because its result is not checked here: otherwise the
// date would be written as 00000000. exportFile filters with covered() before it calls this.
void DbaseWriter::add(const storage::AppointmentKey& key, std::string_view text) {
  CivilDate d;
  dateOfDay(key.day, d);
  char date[16];
  // The remainder holds the year to four digits, so the date is exactly the 8 characters taken
  // below.
  std::snprintf(date, sizeof date, "%04d%02d%02d", d.year % 10000, d.month, d.day);
  std::string record = " ";
  record += std::string_view(date, 8);
  if (key.hasTime()) {
    char time[8];
    std::snprintf(time, sizeof time, "%02d:%02d", key.hour % 100, key.minute % 100);
    record += std::string_view(time, 5);
  } else {
    record += "     ";
  }
  // Longer texts are cut and shorter ones padded, so that every record has 1 + 8 + 5 + 254 = 268
  // bytes, the length the header states. Readers find a record by multiplying with it.
  std::string t(text.substr(0, dbaseTextLength));
  t.resize(dbaseTextLength, ' ');
  record += t;
  bytes_ += record;
  ++count_;
}

// The end mark goes onto a copy, so bytes_ still ends with the last record and further add() calls
// followed by another finish() give a well-formed file.
std::string DbaseWriter::finish() {
  put32(bytes_, 4, count_);
  std::string out = bytes_;
  if (count_ > 0) out += '\x1A';
  return out;
}

ReadOutcome readDbase(std::string_view bytes, const ImportSink& sink) {
  ReadOutcome outcome;
  const unsigned char version = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]);
  // The 32-byte minimum makes the fixed header places read below, up to the code page mark at byte
  // 29, valid.
  if (bytes.size() < 32 || (version != 3 && version != 131 && version != 139)) {
    outcome.faults.push_back(std::string("\x03" "Keine dBase III+ - Datei!"));
    return outcome;
  }
  const std::size_t headerLength = get16(bytes, 8);
  const std::size_t recordLength = get16(bytes, 10);
  const std::uint32_t records = get32(bytes, 4);
  const std::string structureFault("\x03" "Fehler in dBase-Dateistruktur!");
  // The order of the tests keeps the index valid: the end byte is looked at only once headerLength
  // is known to be at least 33 and within the file.
  if (headerLength < 33 || headerLength > bytes.size() || bytes[headerLength - 1] != 13) {
    outcome.faults.push_back(structureFault);
    return outcome;
  }
  // For a header of 129 bytes this is 128 / 32 - 1 = 3; the first 32 bytes are no descriptor. The
  // shortest accepted header, 33, gives 0 fields, and all three wanted ones are then reported
  // missing.
  const std::size_t fieldCount = (headerLength - 1) / 32 - 1;
  struct Wanted {
    std::string_view name;
    char type;
    std::size_t length;  // 0: any
    std::optional<Field> found;
  };
  std::array<Wanted, 3> wanted{Wanted{"DATUM", 'D', 8, {}}, Wanted{"TERMIN", 'C', 0, {}}, Wanted{"ZEIT", 'C', 5, {}}};
  // Starts behind the deletion flag. Every field advances it, wanted or not, as offsets follow
  // only from the lengths before them.
  std::size_t position = 1;
  for (std::size_t f = 0; f < fieldCount; ++f) {
    std::string_view d = bytes.substr(32 + 32 * f, 32);
    std::string_view name = d.substr(0, 11);
    if (std::size_t end = name.find('\0'); end != std::string_view::npos) name = name.substr(0, end);
    const std::size_t length = static_cast<unsigned char>(d[16]);
    const int decimals = static_cast<unsigned char>(d[17]);
    // The first matching descriptor wins; a later field of the same name is passed over but still
    // counts for the offsets.
    for (Wanted& w : wanted)
      if (!w.found && name == w.name && d[11] == w.type && decimals == 0 && (w.length == 0 || length == w.length))
        w.found = Field{position, length};
    position += length;
  }
  // All missing fields are reported together before reading is given up.
  for (const Wanted& w : wanted)
    if (!w.found) outcome.faults.push_back(fieldMissing(w.name));
  if (outcome.failed()) return outcome;
  // position is now 1 plus all field lengths. This check keeps every field slice below inside its
  // record.
  if (position > recordLength) {  // the fields do not fit into a record
    outcome.faults.push_back(structureFault);
    return outcome;
  }
  const Field date = *wanted[0].found, text = *wanted[1].found, time = *wanted[2].found;
  const bool windows = markedWindows(static_cast<unsigned char>(bytes[29]));

  for (std::uint32_t r = 0; r < records; ++r) {
    const std::size_t at = headerLength + static_cast<std::size_t>(r) * recordLength;
    // A header that promises more records than the file holds ends here with a fault naming the
    // first incomplete one.
    if (at + recordLength > bytes.size()) {
      outcome.faults.push_back(recordFault(r + 1));
      return outcome;
    }
    std::string_view record = bytes.substr(at, recordLength);
    if (record[0] != ' ') continue;  // deleted
    ImportedAppointment a;
    std::string_view ds = record.substr(date.offset, 8);
    int y = 0, m = 0, d = 0;
    // dayOfDate is reached only when all three parts are digits, and it also refuses dates such as
    // 20230230.
    if (!digits(ds.substr(0, 4), y) || !digits(ds.substr(4, 2), m) || !digits(ds.substr(6, 2), d) ||
        (a.record.key.day = dayOfDate(d, m, y)) == calendar::noDate) {
      outcome.faults.push_back(recordFault(r + 1));
      return outcome;
    }
    std::string_view ts = record.substr(time.offset, 5);
    // Any character but a blank counts as the separator. An unusable time such as "25:10" is no
    // fault: hour and minute are set together or not at all, and the appointment is still
    // imported.
    if (ts[2] != ' ') {
      std::optional<int> h = timePart(ts.substr(0, 2)), mi = timePart(ts.substr(3, 2));
      if (h && mi && *h <= 23 && *mi <= 59) {
        a.record.key.hour = static_cast<std::uint8_t>(*h);
        a.record.key.minute = static_cast<std::uint8_t>(*mi);
      }
    }
    // The blanks that pad the field are not part of the text.
    std::string_view t = record.substr(text.offset, text.length);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    // Padding is removed before the conversion and the length limit applied after it, so the limit
    // holds for the text as it will be stored.
    a.record.text = windows ? fromWindows(t) : std::string(t);
    if (cutText(a.record.text, storage::maxTextLength)) ++outcome.cutTexts;
    // A refusal by the sink ends the reading without a fault; the outcome tells the two apart.
    if (!sink(a)) {
      outcome.stoppedBySink = true;
      return outcome;
    }
  }
  return outcome;
}

}  // namespace exchange
