/*
 * Turns appointment records into iCalendar text, and recurrence rules into RRULE values or hex
 * strings. The constructor settles how times are written: in UTC, with a TZID, or floating. Each
 * add() appends one VEVENT to body_ and notes in zoneUsed_ whether the zone was named. finish()
 * puts the header and, if noted, the VTIMEZONE in front of that body, so it must follow the last
 * add().
 */
#include <libical/ical.h>

#include <cstdio>

#include "exchange/exchange_dates.h"
#include "exchange/icalendar_format.h"
#include "platform/cp437.h"

namespace exchange {

namespace {

// Indexed by weekday numbers with Monday as 0, both weekdayOf() results and a rule's p2, so the
// order is fixed.
constexpr std::string_view weekdayCodes[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};

// A content line, folded at 75 bytes without splitting a UTF-8 character.
void putLine(std::string& out, std::string_view line) {
  std::size_t width = 75;
  while (line.size() > width) {
    // Steps back while the byte after the cut is a UTF-8 continuation byte (10xxxxxx). The cut
    // stays at 1 or more, so each round removes something and the loop ends. A 100-byte ASCII line
    // becomes 75 bytes, then a blank and 25.
    std::size_t cut = width;
    while (cut > 1 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    out.append(line.substr(0, cut));
    out += "\r\n ";
    line.remove_prefix(cut);
    width = 74;  // the blank that starts the continuation counts
  }
  out.append(line);
  out += "\r\n";
}

// A TEXT value: UTF-8, with "\", ";", "," and line ends escaped.
std::string textValue(std::string_view cp437) {
  std::string utf8 = platform::cp437ToUtf8(cp437);
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    char c = utf8[i];
    switch (c) {
      case '\\': out += "\\\\"; break;
      case ';': out += "\\;"; break;
      case ',': out += "\\,"; break;
      case '\r':
        // A CR LF pair is one line end, so its LF is skipped here and does not give a second "\n".
        if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
        out += "\\n";
        break;
      case '\n': out += "\\n"; break;
      default: out += c;
    }
  }
  return out;
}

std::string dateText(calendar::DayNumber day) {
  CivilDate d;
  dateOfDay(day, d);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.year % 10000, d.month % 100, d.day % 100);
  return buf;
}

std::string utcStamp(std::int64_t seconds) {
  time_t t = static_cast<time_t>(seconds);
  tm parts{};
  gmtime_r(&t, &parts);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d%02dZ", (parts.tm_year + 1900) % 10000, parts.tm_mon + 1,
                parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
  return buf;
}

// The zone's VTIMEZONE from the time zone database, with the zone's own name as TZID.
std::string zoneComponent(const std::string& zone) {
  icaltimezone* z = icaltimezone_get_builtin_timezone(zone.c_str());
  if (z == nullptr) return {};
  // The built-in component belongs to libical, so the TZID is changed on a clone, which is freed
  // below. It must match the name add() writes after "DTSTART;TZID=", or a reader could not link
  // the times to this zone.
  icalcomponent* c = icalcomponent_new_clone(icaltimezone_get_component(z));
  if (c == nullptr) return {};
  if (icalproperty* p = icalcomponent_get_first_property(c, ICAL_TZID_PROPERTY)) icalproperty_set_tzid(p, zone.c_str());
  char* text = icalcomponent_as_ical_string_r(c);
  std::string out = text != nullptr ? text : "";
  icalmemory_free_buffer(text);
  icalcomponent_free(c);
  return out;
}

int clampDay(int wanted, int month, int year) { return std::min(wanted, daysInMonth(month, year)); }

// BYMONTHDAY for "day `p` of the month, its last day when it is shorter".
std::string dayOfMonthRule(int p) {
  if (p <= 28) return "BYMONTHDAY=" + std::to_string(p);
  if (p >= 31) return "BYMONTHDAY=-1";
  // For p = 30 this gives BYMONTHDAY=28,29,30;BYSETPOS=-1, the last of these days that the month
  // has: 30 April, but 28 or 29 February.
  std::string days = "BYMONTHDAY=28";
  for (int d = 29; d <= p; ++d) days += "," + std::to_string(d);
  return days + ";BYSETPOS=-1";
}

}  // namespace

std::string ruleHex(const recurrence::RecurrenceRule& rule) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out;
  for (std::uint8_t b : rule.bytes()) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// Reads back what ruleHex() wrote, in either letter case. A wrong length or a character that is no
// hex digit gives nullopt rather than a partial rule. "A5" becomes 10 << 4 | 5 = 165.
std::optional<recurrence::RecurrenceRule> ruleOfHex(std::string_view hex) {
  if (hex.size() != 2 * recurrence::RecurrenceRule::size) return std::nullopt;
  std::array<std::uint8_t, recurrence::RecurrenceRule::size> bytes{};
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    int hi = nibble(hex[2 * i]), lo = nibble(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[i] = static_cast<std::uint8_t>(hi << 4 | lo);
  }
  return recurrence::RecurrenceRule::decode(bytes);
}

// Gives an RRULE value, or an empty string when the rule cannot be expressed or `day` does not fit
// it. `day` becomes DTSTART, which has to be the first occurrence, so the kinds tied to a weekday
// or date compare it with the rule's parameters before building the text.
std::string rruleOf(const recurrence::RecurrenceRule& r, calendar::DayNumber day) {
  if (!r.hasRecurrence() || r.count == 0 || r.holidayShift != 0) return {};
  if (r.calendarLetter != 'G' && r.calendarLetter != 'E') return {};
  if (r.count < -1 || r.count > 999 || r.p1 < 1) return {};
  CivilDate d;
  if (!dateOfDay(day, d)) return {};
  const int weekday = weekdayOf(day);
  const int dim = daysInMonth(d.month, d.year);
  std::string rule;
  using K = recurrence::RecurrenceKind;
  switch (static_cast<K>(r.kind)) {
    case K::everyNDays:
      rule = "FREQ=DAILY";
      break;
    case K::weekly:
      if (r.p2 != weekday) return {};
      rule = "FREQ=WEEKLY;BYDAY=" + std::string(weekdayCodes[weekday]);
      break;
    case K::monthlyOnDay:
      if (r.p2 > 0) {
        if (r.p2 > 36 || d.day != std::min<int>(r.p2, dim)) return {};
        rule = "FREQ=MONTHLY;" + dayOfMonthRule(r.p2);
      } else {
        // Counts back from the month's end, 0 and -1 both meaning the last day: with 31 days, -3
        // gives 31 + 1 - 3 = 29. Nothing below -28 is taken, as February may have only 28 days.
        if (r.p2 < -28 || d.day != dim + 1 + (r.p2 == 0 ? -1 : r.p2)) return {};
        rule = "FREQ=MONTHLY;BYMONTHDAY=" + std::to_string(r.p2 == 0 ? -1 : r.p2);
      }
      break;
    case K::monthlyNthWeekday: {
      if (r.p3 < 0 || r.p3 > 6 || r.p2 == 0 || r.p2 < -5 || r.p2 > 5 || r.p3 != weekday) return {};
      // The fifth is the last (one step past the month is undone), the fifth from the end the first.
      const int n = r.p2 == 5 ? -1 : r.p2 == -5 ? 1 : r.p2;
      // The position of `day` among its weekday in the month, from the front or the end: the 15th
      // gives 14 / 7 + 1 = 3, the 25th of 31 days gives -(6 / 7 + 1) = -1.
      const int nth = n > 0 ? (d.day - 1) / 7 + 1 : -((dim - d.day) / 7 + 1);
      if (nth != n) return {};
      rule = "FREQ=MONTHLY;BYDAY=" + std::to_string(n) + std::string(weekdayCodes[weekday]);
      break;
    }
    case K::yearly:
      if (r.p3 < 1 || r.p2 < 1 || r.p2 > 12 || r.p1 < 1 || r.p1 > 31) return {};
      if (d.month != r.p2 || d.day != clampDay(r.p1, r.p2, d.year)) return {};
      if (r.p1 > 28 && r.p3 != 1) return {};
      rule = "FREQ=YEARLY;BYMONTH=" + std::to_string(r.p2) + ";" + dayOfMonthRule(r.p1);
      if (r.p1 >= 31) rule = "FREQ=YEARLY;BYMONTH=" + std::to_string(r.p2) + ";BYMONTHDAY=-1";
      break;
    case K::dateOnWeekday:
      if (r.p1 < 1 || r.p1 > 31 || r.p2 < 0 || r.p2 > 6 || d.day != r.p1 || weekday != r.p2) return {};
      rule = "FREQ=MONTHLY;BYMONTHDAY=" + std::to_string(r.p1) + ";BYDAY=" + std::string(weekdayCodes[r.p2]);
      // Returns here because p1 is the day of the month for this kind; the code below would take
      // it for an interval.
      return r.count > 0 ? rule + ";COUNT=" + std::to_string(r.count + 1) : rule;
    default:
      return {};
  }
  const int interval = r.isKind(K::yearly) ? r.p3 : r.p1;
  if (interval > 1) rule += ";INTERVAL=" + std::to_string(interval);
  // COUNT includes the first occurrence, while count holds the repeats after it: 4 gives COUNT=5.
  // An endless rule (-1) gets no COUNT.
  if (r.count > 0) rule += ";COUNT=" + std::to_string(r.count + 1);
  return rule;
}

IcsWriter::IcsWriter(std::string zoneName, std::int64_t now) : zone_(std::move(zoneName)), stamp_(utcStamp(now)) {
  if (zone_ == "UTC" || zone_ == "Etc/UTC" || zone_ == "Etc/UCT" || zone_ == "UCT" || zone_ == "Zulu" ||
      zone_ == "Etc/Zulu" || zone_ == "Universal" || zone_ == "Etc/Universal") {
    utc_ = true;
    zone_.clear();
  } else if (!zone_.empty() && icaltimezone_get_builtin_timezone(zone_.c_str()) == nullptr) {
    zone_.clear();  // a zone libical does not know: floating times
  }
}

void IcsWriter::add(const IcsEvent& e) {
  const storage::AppointmentRecord& r = e.record;
  std::string& o = body_;
  putLine(o, "BEGIN:VEVENT");
  putLine(o, "UID:" + std::to_string(e.recordNumber) + "-" + std::to_string(r.key.day) + "@molvenda");
  putLine(o, "DTSTAMP:" + stamp_);
  if (!r.key.hasTime()) {
    putLine(o, "DTSTART;VALUE=DATE:" + dateText(r.key.day));
    putLine(o, "DURATION:P1D");
  } else {
    char time[16];
    std::snprintf(time, sizeof time, "T%02d%02d00", r.key.hour % 100, r.key.minute % 100);
    std::string start = dateText(r.key.day) + time;
    if (utc_) {
      putLine(o, "DTSTART:" + start + "Z");
    } else if (!zone_.empty()) {
      putLine(o, "DTSTART;TZID=" + zone_ + ":" + start);
      zoneUsed_ = true;
    } else {
      putLine(o, "DTSTART:" + start);
    }
    putLine(o, "DURATION:PT" + std::to_string(std::max<int>(1, r.duration)) + "M");
  }
  putLine(o, "SUMMARY:" + textValue(e.summary));
  if (!e.note.empty()) putLine(o, "DESCRIPTION:" + textValue(e.note));
  // iCalendar ranks 1 highest and 9 lowest, so the number is turned round: 8 gives 2, 1 gives 9,
  // and 9 or more gives 1. The stored number goes unchanged into X-MOLVENDA-PRIORITY.
  if (r.priority > 0) putLine(o, "PRIORITY:" + std::to_string(r.priority >= 9 ? 1 : 10 - r.priority));
  const recurrence::RecurrenceRule rule = recurrence::RecurrenceRule::decode(r.recurrence);
  if (rule.hasRecurrence()) {
    if (std::string rr = rruleOf(rule, r.key.day); !rr.empty()) putLine(o, "RRULE:" + rr);
    // Written even when rruleOf() returned nothing, so the full rule stays in the file for
    // ruleOfHex().
    putLine(o, "X-MOLVENDA-RULE:" + ruleHex(rule));
  }
  putLine(o, "X-MOLVENDA-PRIORITY:" + std::to_string(r.priority));
  if (r.previewInWorkingDays != 0 && r.previewDays > 0) putLine(o, "X-MOLVENDA-PREVIEW:" + std::to_string(r.previewDays) + "W");
  putLine(o, std::string("X-MOLVENDA-MOVE:") + (r.mayMove != 0 ? "1" : "0"));
  if (r.previewDays > 0) {
    putLine(o, "BEGIN:VALARM");
    putLine(o, "ACTION:DISPLAY");
    putLine(o, "DESCRIPTION:" + textValue(e.summary));
    // The alarm counts calendar days before the start; that working days are meant is told only by
    // the "W" of X-MOLVENDA-PREVIEW.
    putLine(o, "TRIGGER:-P" + std::to_string(r.previewDays) + "D");
    putLine(o, "END:VALARM");
  }
  putLine(o, "END:VEVENT");
  ++count_;
}

std::string IcsWriter::finish() {
  std::string out;
  putLine(out, "BEGIN:VCALENDAR");
  putLine(out, "VERSION:2.0");
  putLine(out, "PRODID:-//Molvenda//Molvenda 5.01//DE");
  putLine(out, "CALSCALE:GREGORIAN");
  if (zoneUsed_) {
    std::string component = zoneComponent(zone_);
    // libical ends its lines with CR LF already; folding is not needed there.
    out += component;
    // Without a line end here the first BEGIN:VEVENT would be joined to the zone's last line.
    if (!component.empty() && !component.ends_with("\r\n")) out += "\r\n";
  }
  out += body_;
  putLine(out, "END:VCALENDAR");
  return out;
}

}  // namespace exchange
