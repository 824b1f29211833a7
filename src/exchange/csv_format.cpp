/*
 * Writes an appointment as one CSV line and reads such lines back through an index that moves
 * along the bytes. Reading settles the encoding once for the whole input, then passes each parsed
 * line to the sink before it looks at the next. When a faulty line ends the reading, the
 * appointments before it have therefore already been delivered.
 */
#include "exchange/csv_format.h"

#include <cstdio>

#include "exchange/exchange_dates.h"
#include "exchange/readable_text.h"
#include "platform/cp437.h"

namespace exchange {

namespace {

void twoDigits(std::string& out, int n) {
  // Only the last two digits are kept, with a leading zero: 7 gives 07. n must not be negative.
  out += static_cast<char>('0' + n / 10 % 10);
  out += static_cast<char>('0' + n % 10);
}

std::string lineFault(int line) {
  // The literal is split after \x03 because the F and e that follow would be read as further hex
  // digits; the Z later on cannot be.
  return std::string("\x03" "Fehler in ASCII-Datei!\r\x03Zeile "_cp) + std::to_string(line);
}

// The end of the bytes counts as a line end, so a false result also means s[i] may be read.
bool lineEnd(std::string_view s, std::size_t i) { return i >= s.size() || s[i] == '\r' || s[i] == '\n'; }

// Reads `n` digits at `i`; false when one is not a digit.
bool number(std::string_view s, std::size_t& i, int n, int& value) {
  value = 0;
  for (int k = 0; k < n; ++k, ++i) {
    if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
    value = value * 10 + (s[i] - '0');
  }
  return true;
}

bool literal(std::string_view s, std::size_t& i, std::string_view what) {
  // i may equal the size but not exceed it, as substr() throws beyond that.
  if (s.substr(i, what.size()) != what) return false;
  i += what.size();
  return true;
}

// One line from `i` on; false on a fault. Leaves `i` after the line's end.
bool readLine(std::string_view s, std::size_t& i, ImportedAppointment& a, bool utf8, int& cut) {
  int year = 0, month = 0, day = 0;
  if (!number(s, i, 4, year) || !number(s, i, 2, month) || !number(s, i, 2, day)) return false;
  if (!literal(s, i, ",\"")) return false;
  storage::AppointmentKey key;
  key.day = dayOfDate(day, month, year);
  if (key.day == calendar::noDate) return false;
  // A quote right here is the empty time field csvLine() writes for a key without a time; hour and
  // minute keep their defaults.
  if (i < s.size() && s[i] == '"') {
    ++i;
  } else {
    int hour = 0, minute = 0;
    if (!number(s, i, 2, hour)) return false;
    // Without this test the step over the separator could swallow a line break or run past the
    // end.
    if (lineEnd(s, i)) return false;
    ++i;  // the separator, whatever it is
    if (!number(s, i, 2, minute) || !literal(s, i, "\"")) return false;
    if (hour > 23 || minute > 59) return false;
    key.hour = static_cast<std::uint8_t>(hour);
    key.minute = static_cast<std::uint8_t>(minute);
  }
  if (!literal(s, i, ",\"")) return false;
  std::string text;
  for (;;) {
    if (lineEnd(s, i)) return false;  // no closing quote on the line
    char c = s[i];
    if (c != '"') {
      text += c;
      ++i;
      continue;
    }
    // At the end of a line, "a""" gives a" and the third quote closes. The older form "a"" gives
    // a" too: its first quote fails the line-end test here and is kept as text below.
    if (i + 1 < s.size() && s[i + 1] == '"' && !lineEnd(s, i + 2)) {  // written twice
      text += '"';
      i += 2;
      continue;
    }
    if (lineEnd(s, i + 1) || s[i + 1] == ',') break;  // the closing quote
    text += '"';  // a quote of an earlier export, written once
    ++i;
  }
  while (!lineEnd(s, i)) ++i;  // the rest of the line
  // CR LF is one line end, as is either character alone, which keeps the line numbers in fault
  // messages right.
  if (i < s.size() && s[i] == '\r') ++i;
  if (i < s.size() && s[i] == '\n') ++i;
  // Conversion comes before cutting, so the limit applies to the converted text.
  if (utf8) text = readableLine(text);
  if (cutText(text, storage::maxTextLength)) ++cut;
  a.record.key = key;
  a.record.text = std::move(text);
  return true;
}

}  // namespace

std::string csvLine(const storage::AppointmentKey& key, std::string_view text) {
  CivilDate d;
  dateOfDay(key.day, d);
  // The year is not padded, so only four-digit years read back. 5 March 1999, 9:05, with the text
  // a"b gives 19990305,"09:05","a""b".
  std::string out = std::to_string(d.year);
  twoDigits(out, d.month);
  twoDigits(out, d.day);
  out += ",\"";
  if (key.hasTime()) {
    twoDigits(out, key.hour);
    out += ':';
    twoDigits(out, key.minute);
  }
  out += "\",\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += "\"\r\n";
  return out;
}

ReadOutcome readCsv(std::string_view bytes, const ImportSink& sink) {
  ReadOutcome outcome;
  // A DOS end-of-file mark ends the text.
  if (std::size_t eof = bytes.find('\x1A'); eof != std::string_view::npos) bytes = bytes.substr(0, eof);
  // The mark must go before the first line is read, since that has to begin with a digit.
  if (bytes.starts_with(platform::utf8ByteOrderMark)) bytes.remove_prefix(platform::utf8ByteOrderMark.size());
  const bool utf8 = platform::looksLikeUtf8(bytes);
  std::size_t i = 0;
  int line = 0;
  while (i < bytes.size()) {
    // A blank line is counted too, and is a fault because its date is missing.
    ++line;
    ImportedAppointment a;
    if (!readLine(bytes, i, a, utf8, outcome.cutTexts)) {
      outcome.faults.push_back(lineFault(line));
      return outcome;
    }
    // A refusal by the sink ends the reading without a fault; a cut in the refused text is already
    // counted.
    if (!sink(a)) {
      outcome.stoppedBySink = true;
      return outcome;
    }
  }
  return outcome;
}

}  // namespace exchange
