// The recurrence code of an appointment record, by its first character c1:
//   T          kind 1 (kind 2 when c4 is "W"), p1 = c2
//   M          kind 4 when c4 is "E", or c4 is "L" and c5 "3", "5" or "7", else kind 3;
//              p1 = c2; p2 = the day of the date when c4 is a blank or 255, c5 when c4
//              is "E", else -1 for c5 "2"/"3", -2 for "4"/"5", -3 for "6"/"7"
//   N, V, X    kind 3, p1 = c3 c4, p2 = c6 c7; on a free day the working day after
//              (N), before (V), or the day itself (X)
//   A          kind 4, p1 = c2 c3, p2 = c5 c6
//   W, c3 M    kind 6, p1 = c4, p2 = c6 for "1" ... "4", -1 "L", -2 "V", -3 "W";
//              p3 = the weekday of the date
//   W          kind 8, p1 = c2, p2 = the weekday of the date
//   J          kind 7 on the day and month of the date, every year
//   B          kind 9 on the day and weekday of the date
//   other      no recurrence
// The rule is made in the Gregorian calendar ("G") and starts on the date. A rule
// whose numbers the recurrence dialogs would refuse is not taken.
#include "exchange/earlier_text_format.h"

#include <string>

#include "exchange/exchange_dates.h"
#include "exchange/rule_check.h"

namespace exchange {

namespace {

int digit(char c) { return c - '0'; }

// A number of one or two characters, blanks around it allowed; 0 when it is none.
int number(std::string_view s) {
  int v = 0;
  bool any = false;
  for (char c : s) {
    if (c == ' ') continue;
    if (c < '0' || c > '9') return 0;
    v = v * 10 + (c - '0');
    any = true;
  }
  return any ? v : 0;
}

std::string recordFault(std::size_t record) {
  return "\x03" "Fehler in Datei der Vorversion, Satz " + std::to_string(record) + "!";
}

}  // namespace

recurrence::RecurrenceRule earlierRecurrence(std::string_view code, calendar::DayNumber day, char countCharacter) {
  std::string c(code.substr(0, 7));
  c.resize(7, ' ');
  CivilDate date;
  dateOfDay(day, date);
  recurrence::RecurrenceRule r;
  r.calendarLetter = 'G';
  const auto count = static_cast<unsigned char>(countCharacter);
  r.count = (count == ' ' || count == 255 || count == 'U') ? -1 : static_cast<std::int16_t>(count);
  using K = recurrence::RecurrenceKind;
  auto kind = [&r](K k) { r.kind = static_cast<std::uint8_t>(k); };
  switch (c[0]) {
    case 'T':
      kind(c[3] == 'W' ? K::everyNWorkingDays : K::everyNDays);
      r.p1 = static_cast<std::int16_t>(digit(c[1]));
      break;
    case 'M': {
      const bool working = c[3] == 'E' || (c[3] == 'L' && (c[4] == '3' || c[4] == '5' || c[4] == '7'));
      kind(working ? K::monthlyOnWorkingDay : K::monthlyOnDay);
      r.p1 = static_cast<std::int16_t>(digit(c[1]));
      if (c[3] == ' ' || static_cast<unsigned char>(c[3]) == 255)
        r.p2 = static_cast<std::int16_t>(date.day);
      else if (c[3] == 'E')
        r.p2 = static_cast<std::int16_t>(digit(c[4]));
      else
        r.p2 = (c[4] == '4' || c[4] == '5') ? -2 : (c[4] == '6' || c[4] == '7') ? -3 : -1;
      break;
    }
    case 'N':
    case 'V':
    case 'X':
      kind(K::monthlyOnDay);
      r.p1 = static_cast<std::int16_t>(number(c.substr(2, 2)));
      r.p2 = static_cast<std::int16_t>(number(c.substr(5, 2)));
      r.holidayShift = c[0] == 'V' ? -1 : c[0] == 'N' ? 1 : 0;
      break;
    case 'A':
      kind(K::monthlyOnWorkingDay);
      r.p1 = static_cast<std::int16_t>(number(c.substr(1, 2)));
      r.p2 = static_cast<std::int16_t>(number(c.substr(4, 2)));
      break;
    case 'W':
      if (c[2] == 'M') {
        kind(K::monthlyNthWeekday);
        r.p1 = static_cast<std::int16_t>(digit(c[3]));
        r.p2 = (c[5] >= '1' && c[5] <= '4') ? static_cast<std::int16_t>(digit(c[5]))
               : c[5] == 'L'                ? -1
               : c[5] == 'V'                ? -2
               : c[5] == 'W'                ? -3
                                            : 0;
        r.p3 = static_cast<std::int16_t>(weekdayOf(day));
      } else {
        kind(K::weekly);
        r.p1 = static_cast<std::int16_t>(digit(c[1]));
        r.p2 = static_cast<std::int16_t>(weekdayOf(day));
      }
      break;
    case 'J':
      kind(K::yearly);
      r.p1 = static_cast<std::int16_t>(date.day);
      r.p2 = static_cast<std::int16_t>(date.month);
      r.p3 = 1;
      break;
    case 'B':
      kind(K::dateOnWeekday);
      r.p1 = static_cast<std::int16_t>(date.day);
      r.p2 = static_cast<std::int16_t>(weekdayOf(day));
      break;
    default:
      return {};
  }
  r.startDay = day;
  return r;
}

ReadOutcome readEarlierText(std::string_view bytes, const ImportSink& sink) {
  ReadOutcome outcome;
  calendar::DayNumber current = calendar::noDate;
  const std::size_t records = bytes.size() / earlierRecordSize;
  for (std::size_t n = 1; n < records; ++n) {
    std::string record(bytes.substr(n * earlierRecordSize, earlierRecordSize));
    const std::size_t length = static_cast<unsigned char>(record[0]);
    if (record[1] == '\0') {  // a date record
      int y = 0, m = 0, d = 0;
      bool ok = true;
      for (std::size_t k = 2; k <= 9; ++k) ok = ok && record[k] >= '0' && record[k] <= '9';
      if (ok) {
        y = std::stoi(record.substr(2, 4));
        m = std::stoi(record.substr(6, 2));
        d = std::stoi(record.substr(8, 2));
      }
      current = ok ? dayOfDate(d, m, y) : calendar::noDate;
      if (current == calendar::noDate) {
        outcome.faults.push_back(recordFault(n));
        return outcome;
      }
      continue;
    }
    if (current == calendar::noDate) {  // an appointment before any date
      outcome.faults.push_back(recordFault(n));
      return outcome;
    }
    // Characters 1 ... 80; those after the length byte's count are blanks.
    std::string chars = record.substr(1);
    for (std::size_t k = std::min<std::size_t>(length, 80); k < 80; ++k)
      if (k < 60) chars[k] = ' ';
    ImportedAppointment a;
    a.record.key.day = current;
    std::string_view text = std::string_view(chars).substr(0, 60);
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (isDigit(chars[0]) && isDigit(chars[1]) && chars[2] == ':' && isDigit(chars[3]) && isDigit(chars[4])) {
      const int h = digit(chars[0]) * 10 + digit(chars[1]), mi = digit(chars[3]) * 10 + digit(chars[4]);
      if (h <= 23 && mi <= 59) {
        a.record.key.hour = static_cast<std::uint8_t>(h);
        a.record.key.minute = static_cast<std::uint8_t>(mi);
        text = text.substr(5);
      }
    }
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    a.record.text = std::string(text);
    const auto preview = static_cast<unsigned char>(chars[60]);
    if (preview >= '0' && preview <= '9') {
      a.record.previewDays = static_cast<std::int16_t>(preview - '0');
    } else if (preview >= 'A' && preview < 255 && preview - 64 <= 99) {
      a.record.previewDays = static_cast<std::int16_t>(preview - 64);
      a.record.previewInWorkingDays = 1;
    }
    recurrence::RecurrenceRule rule = earlierRecurrence(std::string_view(chars).substr(61, 7), current, chars[69]);
    if (rule.hasRecurrence() && !isSoundRule(rule)) {
      ++outcome.rulesNotTaken;
      rule = {};
    }
    rule.encode(a.record.recurrence);
    if (!sink(a)) {
      outcome.stoppedBySink = true;
      return outcome;
    }
  }
  return outcome;
}

}  // namespace exchange
