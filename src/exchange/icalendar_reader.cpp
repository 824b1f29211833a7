#include <libical/ical.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <set>
#include <map>
#include <vector>

#include "exchange/exchange_dates.h"
#include "exchange/icalendar_format.h"
#include "exchange/readable_text.h"
#include "exchange/rule_check.h"
#include "exchange/system_time_zone.h"
#include "platform/cp437.h"

namespace exchange {

namespace {

constexpr std::size_t maxNoteLength = 65000;
// However a rule is written, its expansion looks at no more dates than this.
constexpr long maxIterations = 2'000'000;

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// ---- The lines of the file, for line numbers and faults libical does not report.

struct Line {
  std::string name;  // upper case, without parameters
  std::string value; // upper case, trimmed (for BEGIN and END)
  int number = 0;    // physical line where it starts, from 1
};

struct Scan {
  std::vector<Line> lines;
  std::vector<std::pair<std::size_t, std::size_t>> events;  // index of BEGIN and END in `lines`
  int faultLine = 0;
  std::string faultReason;
  std::vector<std::size_t> offsets;  // where each physical line starts
};

bool nameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; }

void checkLine(Scan& scan, std::string_view text, int number) {
  if (scan.faultLine != 0) return;
  std::size_t i = 0;
  while (i < text.size() && nameCharacter(text[i])) ++i;
  std::size_t colon = std::string_view::npos;
  if (i > 0 && i < text.size() && (text[i] == ':' || text[i] == ';')) {
    bool quoted = false;
    for (std::size_t k = i; k < text.size(); ++k) {
      if (text[k] == '"') quoted = !quoted;
      if (text[k] == ':' && !quoted) {
        colon = k;
        break;
      }
    }
  }
  if (colon == std::string_view::npos) {
    scan.faultLine = number;
    scan.faultReason = "keine Eigenschaft";
    return;
  }
  Line line;
  line.name = upper(text.substr(0, i));
  std::string_view value = text.substr(colon + 1);
  while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
  if (line.name == "BEGIN" || line.name == "END") line.value = upper(value);
  line.number = number;
  scan.lines.push_back(std::move(line));
}

Scan scanLines(std::string_view text) {
  Scan scan;
  std::string logical;
  int logicalStart = 0, number = 0;
  std::size_t i = 0;
  auto flush = [&] {
    if (!logical.empty()) checkLine(scan, logical, logicalStart);
    logical.clear();
  };
  while (i <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", i);
    if (end == std::string_view::npos) end = text.size();
    std::string_view physical = text.substr(i, end - i);
    ++number;
    scan.offsets.push_back(i);
    if (!physical.empty() && (physical[0] == ' ' || physical[0] == '\t') && !logical.empty()) {
      logical.append(physical.substr(1));
    } else {
      flush();
      logical = physical;
      logicalStart = number;
    }
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    i = end + 1;
  }
  flush();
  // The events inside calendars, in order, as libical will hand them over.
  int depth = 0;
  bool inCalendar = false;
  std::size_t begin = 0;
  bool inEvent = false;
  for (std::size_t k = 0; k < scan.lines.size(); ++k) {
    const Line& l = scan.lines[k];
    if (l.name == "BEGIN") {
      ++depth;
      if (l.value == "VCALENDAR") inCalendar = true;
      if (l.value == "VEVENT" && inCalendar && !inEvent) {
        inEvent = true;
        begin = k;
      }
    } else if (l.name == "END") {
      --depth;
      if (l.value == "VEVENT" && inEvent) {
        inEvent = false;
        scan.events.emplace_back(begin, k);
      }
      if (l.value == "VCALENDAR") inCalendar = false;
    }
  }
  if (scan.faultLine == 0 && inEvent) {  // the file ends inside an event
    scan.faultLine = scan.lines.empty() ? 1 : scan.lines.back().number;
    scan.faultReason = "Dateiende im Termin";
  }
  (void)depth;
  return scan;
}

std::string fault(int line, std::string_view reason) {
  return "\x03" "Fehler in iCalendar-Datei, Zeile " + std::to_string(line) + ":\r\x03" + std::string(reason);
}

// ---- Times.

struct Moment {
  storage::AppointmentKey key;  // local day and time (no time for a date)
  std::int64_t seconds = 0;     // for differences; floating times count as UTC
};

// The zone of a property's TZID: the file's VTIMEZONE of that name, else the time zone
// database. nullptr with `unknown` set when it names a zone known nowhere.
icaltimezone* zoneOf(icalproperty* p, icalcomponent* calendar, bool& unknown, std::string& tzid) {
  unknown = false;
  icalparameter* param = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
  if (param == nullptr) return nullptr;
  const char* id = icalparameter_get_tzid(param);
  tzid = id != nullptr ? id : "";
  icaltimezone* z = calendar != nullptr ? icalcomponent_get_timezone(calendar, tzid.c_str()) : nullptr;
  if (z == nullptr) z = icaltimezone_get_builtin_timezone_from_tzid(tzid.c_str());
  if (z == nullptr) {
    std::string name = tzid;
    if (std::size_t slash = name.find("/freeassociation.sourceforge.net/"); slash == 0) name.erase(0, 33);
    z = icaltimezone_get_builtin_timezone(name.c_str());
  }
  unknown = z == nullptr;
  return z;
}

// Whether a TZID names the system's own zone ("Europe/Berlin", also in a longer form
// ending in "/Europe/Berlin").
bool namesZone(const std::string& tzid, const std::string& systemZone) {
  return !systemZone.empty() && !tzid.empty() && (tzid == systemZone || tzid.ends_with("/" + systemZone));
}

// The local key of a time: a date gives a key without a time; UTC and zoned times
// become the system's local time; floating ones stay as they are, and so do times of
// the system's own zone (`ownZone`): converted, the hour the clocks skip in spring
// would come back an hour early, and a series on it with it.
bool momentOf(icaltimetype t, icaltimezone* zone, Moment& m, bool ownZone = false) {
  if (t.is_date) {
    m.key.day = dayOfDate(t.day, t.month, t.year);
    m.seconds = static_cast<std::int64_t>(icaltime_as_timet(t));
    return m.key.day != calendar::noDate;
  }
  t = icaltime_normalize(t);  // "T139000" is 14:30
  if (icaltime_is_utc(t)) {    // a UTC value stands for itself, whatever zone its event has
    zone = icaltimezone_get_utc_timezone();
    ownZone = false;
  }
  if ((icaltime_is_utc(t) || zone != nullptr) && !ownZone) {
    m.seconds = static_cast<std::int64_t>(icaltime_as_timet_with_zone(t, zone != nullptr ? zone : icaltimezone_get_utc_timezone()));
    LocalTime l = localTimeOf(m.seconds);
    m.key.day = dayOfDate(l.day, l.month, l.year);
    m.key.hour = static_cast<std::uint8_t>(l.hour);
    m.key.minute = static_cast<std::uint8_t>(l.minute);
  } else {
    m.seconds = static_cast<std::int64_t>(zone != nullptr ? icaltime_as_timet_with_zone(t, zone) : icaltime_as_timet(t));
    m.key.day = dayOfDate(t.day, t.month, t.year);
    m.key.hour = static_cast<std::uint8_t>(t.hour);
    m.key.minute = static_cast<std::uint8_t>(t.minute);
  }
  return m.key.day != calendar::noDate;
}

// ---- Rules.

bool emptyArray(const short* a) { return a[0] == ICAL_RECURRENCE_ARRAY_MAX; }

int arrayLength(const short* a, int size) {
  int n = 0;
  while (n < size && a[n] != ICAL_RECURRENCE_ARRAY_MAX) ++n;
  return n;
}

int weekdayOfIcal(short byDay) {  // libical: 1 Sunday ... 7 Saturday; ours 0 Monday
  return (static_cast<int>(icalrecurrencetype_day_day_of_week(byDay)) + 5) % 7;
}

// Our rule with the same dates as the iCalendar rule for a series starting on `day`,
// the count left open; nothing when there is none.
std::optional<recurrence::RecurrenceRule> ourRule(const icalrecurrencetype& r, calendar::DayNumber day) {
  if (!emptyArray(r.by_second) || !emptyArray(r.by_minute) || !emptyArray(r.by_hour) ||
      !emptyArray(r.by_year_day) || !emptyArray(r.by_week_no))
    return std::nullopt;
  CivilDate d;
  if (!dateOfDay(day, d)) return std::nullopt;
  const int interval = std::max<int>(1, r.interval);
  const int weekday = weekdayOf(day), dim = daysInMonth(d.month, d.year);
  const int days = arrayLength(r.by_day, ICAL_BY_DAY_SIZE), monthDays = arrayLength(r.by_month_day, ICAL_BY_MONTHDAY_SIZE),
            months = arrayLength(r.by_month, ICAL_BY_MONTH_SIZE), setPos = arrayLength(r.by_set_pos, ICAL_BY_SETPOS_SIZE);
  recurrence::RecurrenceRule rule;
  rule.calendarLetter = 'G';
  rule.startDay = day;
  using K = recurrence::RecurrenceKind;
  auto kind = [&rule](K k) { rule.kind = static_cast<std::uint8_t>(k); };
  switch (r.freq) {
    case ICAL_DAILY_RECURRENCE:
      if (days || monthDays || months || setPos || interval > 999) return std::nullopt;
      kind(K::everyNDays);
      rule.p1 = static_cast<std::int16_t>(interval);
      return rule;
    case ICAL_WEEKLY_RECURRENCE:
      if (monthDays || months || setPos || interval > 999 || days > 1) return std::nullopt;
      if (days == 1 && (icalrecurrencetype_day_position(r.by_day[0]) != 0 || weekdayOfIcal(r.by_day[0]) != weekday))
        return std::nullopt;
      kind(K::weekly);
      rule.p1 = static_cast<std::int16_t>(interval);
      rule.p2 = static_cast<std::int16_t>(weekday);
      return rule;
    case ICAL_MONTHLY_RECURRENCE: {
      if (months || interval > 999) return std::nullopt;
      rule.p1 = static_cast<std::int16_t>(interval);
      if (days == 0 && setPos == 0 && monthDays <= 1) {
        const int v = monthDays == 1 ? r.by_month_day[0] : d.day;
        if (v > 0 && v <= 28 && v == d.day) {
          kind(K::monthlyOnDay);
          rule.p2 = static_cast<std::int16_t>(v);
          return rule;
        }
        if (v < 0 && v >= -28 && d.day == dim + 1 + v) {
          kind(K::monthlyOnDay);
          rule.p2 = static_cast<std::int16_t>(v);
          return rule;
        }
        return std::nullopt;
      }
      if (days == 1 && monthDays == 1 && setPos == 0) {  // a day of the month on a weekday
        const int v = r.by_month_day[0];
        if (v != d.day || icalrecurrencetype_day_position(r.by_day[0]) != 0 || weekdayOfIcal(r.by_day[0]) != weekday ||
            interval != 1)
          return std::nullopt;
        kind(K::dateOnWeekday);
        rule.p1 = static_cast<std::int16_t>(v);
        rule.p2 = static_cast<std::int16_t>(weekday);
        return rule;
      }
      if (days == 1 && monthDays == 0 && setPos <= 1) {
        int n = icalrecurrencetype_day_position(r.by_day[0]);
        if (setPos == 1) {
          if (n != 0) return std::nullopt;
          n = r.by_set_pos[0];
        }
        const int nth = n > 0 ? (d.day - 1) / 7 + 1 : -((dim - d.day) / 7 + 1);
        if (n == 0 || n < -4 || n > 4 || nth != n || weekdayOfIcal(r.by_day[0]) != weekday) return std::nullopt;
        kind(K::monthlyNthWeekday);
        rule.p2 = static_cast<std::int16_t>(n);
        rule.p3 = static_cast<std::int16_t>(weekday);
        return rule;
      }
      return std::nullopt;
    }
    case ICAL_YEARLY_RECURRENCE:
      if (days || setPos || monthDays > 1 || months > 1 || interval > 99) return std::nullopt;
      if (months == 1 && r.by_month[0] != d.month) return std::nullopt;
      if (monthDays == 1 && r.by_month_day[0] != d.day) return std::nullopt;
      if (d.month == 2 && d.day == 29) return std::nullopt;  // we would keep the 28th in common years
      kind(K::yearly);
      rule.p1 = static_cast<std::int16_t>(d.day);
      rule.p2 = static_cast<std::int16_t>(d.month);
      rule.p3 = static_cast<std::int16_t>(interval);
      return rule;
    default:
      return std::nullopt;
  }
}

// ---- One event.

struct EventReader {
  icalcomponent* calendar = nullptr;
  icalcomponent* event = nullptr;
  const Scan* scan = nullptr;
  std::pair<std::size_t, std::size_t> range;
  const IcsReadOptions* options = nullptr;
  std::optional<std::optional<Period>>* period = nullptr;
  // Changed instances of series (RECURRENCE-ID), by UID: their local keys.
  const std::map<std::string, std::set<std::string>>* overrides = nullptr;
  ReadOutcome* outcome = nullptr;
  std::string systemZone;

  int lineOf(std::string_view name) const {
    for (std::size_t k = range.first; k <= range.second && k < scan->lines.size(); ++k)
      if (scan->lines[k].name == name) return scan->lines[k].number;
    return scan->lines[range.first].number;
  }
  bool fail(std::string_view property, std::string_view reason) {
    outcome->faults.push_back(fault(lineOf(property), reason));
    return false;
  }
  std::optional<std::string> xProperty(std::string_view name) const {
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_X_PROPERTY); p != nullptr;
         p = icalcomponent_get_next_property(event, ICAL_X_PROPERTY)) {
      const char* n = icalproperty_get_x_name(p);
      if (n != nullptr && upper(n) == name) {
        const char* v = icalproperty_get_x(p);
        return std::string(v != nullptr ? v : "");
      }
    }
    return std::nullopt;
  }

  // Reads the event and hands on its appointment or appointments; false stops.
  bool run(const ImportSink& sink);
};

std::string keyId(const storage::AppointmentKey& k) { return k.indexKey(); }

bool EventReader::run(const ImportSink& sink) {
  // Values libical could not read.
  for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_XLICERROR_PROPERTY); p != nullptr;
       p = icalcomponent_get_next_property(event, ICAL_XLICERROR_PROPERTY)) {
    const char* text = icalproperty_get_xlicerror(p);
    std::string t = text != nullptr ? text : "";
    for (std::string_view name : {"DTSTART", "DTEND", "DURATION", "RRULE", "EXDATE", "RECURRENCE-ID"})
      if (t.find(" in " + std::string(name) + " property") != std::string::npos)
        return fail(name, "Wert von " + std::string(name) + " nicht lesbar");
  }
  if (icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED) return true;

  icalproperty* startProperty = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
  if (startProperty == nullptr) return fail("BEGIN", "DTSTART fehlt");
  bool unknown = false;
  std::string tzid;
  icaltimezone* zone = zoneOf(startProperty, calendar, unknown, tzid);
  if (unknown) return fail("DTSTART", "unbekannte Zeitzone " + platform::utf8ToCp437(tzid));
  const icaltimetype start = icalproperty_get_dtstart(startProperty);
  if (icaltime_is_null_time(start) || !icaltime_is_valid_time(start)) return fail("DTSTART", "Wert von DTSTART nicht lesbar");
  const bool ownZone = namesZone(tzid, systemZone);

  ImportedAppointment a;
  Moment first;
  const bool inRange = momentOf(start, zone, first, ownZone);
  a.record.key = first.key;

  // The duration, from DTEND or DURATION.
  if (!start.is_date) {
    std::int64_t seconds = 0;
    if (icalproperty* endProperty = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY)) {
      std::string endZone;
      icaltimezone* ez = zoneOf(endProperty, calendar, unknown, endZone);
      if (unknown) return fail("DTEND", "unbekannte Zeitzone " + platform::utf8ToCp437(endZone));
      Moment end;
      icaltimetype e = icalproperty_get_dtend(endProperty);
      if (icaltime_is_null_time(e)) return fail("DTEND", "Wert von DTEND nicht lesbar");
      momentOf(e, ez, end, namesZone(endZone, systemZone));
      seconds = end.seconds - first.seconds;
    } else if (icalproperty* d = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
      seconds = icaldurationtype_as_int(icalproperty_get_duration(d));
    }
    a.record.duration = static_cast<std::int16_t>(std::clamp<std::int64_t>(seconds / 60, 1, 32767));
  }
  // An all-day event of several days (DTEND is the day after its last): an appointment
  // has no length in days, so the event is on each of its days.
  std::int64_t days = 1;
  if (start.is_date && inRange) {
    if (icalproperty* endProperty = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY)) {
      const icaltimetype e = icalproperty_get_dtend(endProperty);
      const calendar::DayNumber end = icaltime_is_null_time(e) ? calendar::noDate : dayOfDate(e.day, e.month, e.year);
      if (end != calendar::noDate) days = static_cast<std::int64_t>(end) - a.record.key.day;
    } else if (icalproperty* d = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
      days = icaldurationtype_as_int(icalproperty_get_duration(d)) / 86400;
    }
    days = std::max<std::int64_t>(days, 1);
  }

  const char* summary = icalcomponent_get_summary(event);
  a.record.text = readableLine(summary != nullptr ? summary : "");
  if (cutText(a.record.text, storage::maxTextLength)) ++outcome->cutTexts;
  if (const char* description = icalcomponent_get_description(event); description != nullptr && *description) {
    std::string note = readableLines(description);
    cutText(note, maxNoteLength);
    a.noteText = std::move(note);
  }

  // Priority: ours exactly, else iCalendar's 1 (highest) ... 9 (lowest).
  if (std::optional<std::string> p = xProperty("X-MOLVENDA-PRIORITY")) {
    char* end = nullptr;
    long v = std::strtol(p->c_str(), &end, 10);
    if (end != p->c_str() && v >= 0 && v <= 65535) {
      a.record.priority = static_cast<std::uint16_t>(v);
      a.hasPriority = true;
    }
  } else if (icalproperty* pp = icalcomponent_get_first_property(event, ICAL_PRIORITY_PROPERTY)) {
    int v = icalproperty_get_priority(pp);
    if (v >= 1 && v <= 9) {
      a.record.priority = static_cast<std::uint16_t>(10 - v);
      a.hasPriority = true;
    }
  }
  if (std::optional<std::string> m = xProperty("X-MOLVENDA-MOVE"); m && (*m == "0" || *m == "1")) {
    a.record.mayMove = *m == "1" ? 1 : 0;
    a.hasMayMove = true;
  }

  // Preview: the earliest alarm before the start, in whole days (rounded up).
  int preview = 0;
  for (icalcomponent* alarm = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT); alarm != nullptr;
       alarm = icalcomponent_get_next_component(event, ICAL_VALARM_COMPONENT)) {
    icalproperty* t = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
    if (t == nullptr) continue;
    icaltriggertype trigger = icalproperty_get_trigger(t);
    if (!icaltime_is_null_time(trigger.time)) continue;
    int seconds = icaldurationtype_as_int(trigger.duration);
    if (seconds < 0) preview = std::max(preview, static_cast<int>((-static_cast<long>(seconds) + 86399) / 86400));
  }
  a.record.previewDays = static_cast<std::int16_t>(std::min(preview, 99));
  if (std::optional<std::string> w = xProperty("X-MOLVENDA-PREVIEW"); w && w->size() >= 2 && w->back() == 'W') {
    int v = std::atoi(w->c_str());
    if (v > 0 && v <= 99) {
      a.record.previewDays = static_cast<std::int16_t>(v);
      a.record.previewInWorkingDays = 1;
    }
  }

  // The recurrence.
  icalproperty* ruleProperty = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
  if (std::optional<std::string> hex = xProperty("X-MOLVENDA-RULE")) {
    std::optional<recurrence::RecurrenceRule> rule = ruleOfHex(*hex);
    if (rule && isSoundRule(*rule)) {
      rule->encode(a.record.recurrence);
      ruleProperty = nullptr;  // our own rule says it exactly
    } else {
      ++outcome->rulesNotTaken;
    }
  }
  // Every value of a date list (EXDATE, RDATE) as a moment, in its own zone or else the
  // start's; false for a zone known nowhere, which is the fault of its line.
  auto eachDate = [&](icalproperty_kind kind, std::string_view name, auto valueOf, auto take) {
    for (icalproperty* x = icalcomponent_get_first_property(event, kind); x != nullptr;
         x = icalcomponent_get_next_property(event, kind)) {
      std::string xz;
      icaltimezone* z = zoneOf(x, calendar, unknown, xz);
      if (unknown) return fail(name, "unbekannte Zeitzone " + platform::utf8ToCp437(xz));
      const icaltimetype t = valueOf(x);
      Moment m;
      if (!icaltime_is_null_time(t) &&
          momentOf(t, z != nullptr ? z : zone, m, z != nullptr ? namesZone(xz, systemZone) : ownZone))
        take(t, m);
    }
    return true;
  };
  // The dates RDATE adds to the event, in the order written.
  std::vector<storage::AppointmentKey> added;
  const bool rdatesRead = eachDate(
      ICAL_RDATE_PROPERTY, "RDATE",
      [](icalproperty* x) {
        const icaldatetimeperiodtype v = icalproperty_get_rdate(x);
        return icaltime_is_null_time(v.time) ? v.period.start : v.time;  // a PERIOD by its start
      },
      [&](const icaltimetype& t, Moment& m) {
        if (t.is_date != start.is_date) {  // a date for a timed event keeps the event's time, and so on
          m.key.hour = first.key.hour;
          m.key.minute = first.key.minute;
        }
        added.push_back(m.key);
      });
  if (!rdatesRead) return false;
  // Hands on a copy of the event for each added date that `take` accepts; `shared`: a
  // copy of this event with its note was handed on before.
  auto addedCopies = [&](std::set<std::string>& seen, std::size_t& copies, bool shared, auto take) {
    for (const storage::AppointmentKey& k : added) {
      if (!take(k) || !seen.insert(keyId(k)).second) continue;
      if (copies == options->maxCopiesPerSeries) {
        ++outcome->truncatedSeries;
        return true;
      }
      ImportedAppointment copy = a;
      copy.record.key = k;
      copy.shareNote = shared;
      shared = copy.noteText.has_value();
      ++copies;
      if (!sink(copy)) return outcome->stoppedBySink = true, false;
    }
    return true;
  };

  if (ruleProperty == nullptr) {
    if (!inRange) {
      ++outcome->outsideRange;
      return true;
    }
    if (days > static_cast<std::int64_t>(options->maxCopiesPerSeries)) {
      days = static_cast<std::int64_t>(options->maxCopiesPerSeries);
      ++outcome->truncatedSeries;
    }
    for (std::int64_t k = 0; k < days; ++k) {
      ImportedAppointment copy = a;
      copy.record.key.day = static_cast<calendar::DayNumber>(a.record.key.day + k);
      CivilDate date;
      if (!dateOfDay(copy.record.key.day, date)) break;  // past the end of the Gregorian range
      copy.shareNote = k > 0 && copy.noteText.has_value();
      if (!sink(copy)) return outcome->stoppedBySink = true, false;
    }
    // Dates of their own, however many: they are written out, not a rule.
    std::set<std::string> seen{keyId(a.record.key)};
    std::size_t copies = 1;
    return addedCopies(seen, copies, a.noteText.has_value(),
                       [](const storage::AppointmentKey& k) { return k.day != calendar::noDate; });
  }

  icalrecurrencetype r = icalproperty_get_rrule(ruleProperty);
  if (r.freq == ICAL_NO_RECURRENCE) return fail("RRULE", "Wert von RRULE nicht lesbar");
  // A UTC UNTIL names the instant of the last start; the dates are counted in the
  // start's own wall-clock time (libical would take that as UTC and lose the last date).
  if (zone != nullptr && !start.is_date && !icaltime_is_null_time(r.until) && !r.until.is_date && r.until.zone != nullptr) {
    r.until = icaltime_convert_to_zone(r.until, zone);
    r.until.zone = nullptr;
  }
  const char* uidText = icalcomponent_get_uid(event);
  const std::string uid = uidText != nullptr ? uidText : "";
  std::set<std::string> excluded;
  if (!eachDate(
          ICAL_EXDATE_PROPERTY, "EXDATE", [](icalproperty* x) { return icalproperty_get_exdate(x); },
          [&](const icaltimetype&, Moment& m) { excluded.insert(keyId(m.key)); }))
    return false;
  if (auto o = overrides->find(uid); o != overrides->end()) excluded.insert(o->second.begin(), o->second.end());

  // A rule of ours with the same dates, where the dates do not depend on the zone.
  const bool sameZone = start.is_date || (zone == nullptr && !icaltime_is_utc(start)) ||
                        ownZone ||
                        (icaltime_is_utc(start) && (systemZone == "UTC" || systemZone == "Etc/UTC"));
  if (r.freq >= ICAL_DAILY_RECURRENCE && r.freq <= ICAL_YEARLY_RECURRENCE && excluded.empty() && sameZone &&
      icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY) == nullptr && inRange) {
    if (std::optional<recurrence::RecurrenceRule> rule = ourRule(r, a.record.key.day)) {
      int count = -1;
      if (r.count > 0) {
        count = r.count - 1;
      } else if (!icaltime_is_null_time(r.until)) {
        // The dates up to UNTIL, counted (a rule of ours has them all).
        icalrecur_iterator* it = icalrecur_iterator_new(r, start);
        int n = 0;
        if (it != nullptr) {
          for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t) && n <= 1000;
               t = icalrecur_iterator_next(it))
            ++n;
          icalrecur_iterator_free(it);
        }
        count = std::max(n, 1) - 1;  // none at all (UNTIL before DTSTART): the start alone, not an endless rule
      }
      if (count <= 999) {
        if (count > 0 || count == -1) {
          rule->count = static_cast<std::int16_t>(count);
          rule->encode(a.record.recurrence);
        }
        return sink(a) || (outcome->stoppedBySink = true, false);
      }
    }
  }

  // Otherwise one appointment per date of the series within the chosen period.
  if (r.freq < ICAL_DAILY_RECURRENCE || !options->expansionPeriod) {
    ++outcome->rulesNotTaken;
    if (!inRange) {
      ++outcome->outsideRange;
      return true;
    }
    return sink(a) || (outcome->stoppedBySink = true, false);
  }
  if (!period->has_value()) *period = options->expansionPeriod();
  if (!period->value()) {
    ++outcome->rulesNotTaken;
    if (!inRange) return true;
    return sink(a) || (outcome->stoppedBySink = true, false);
  }
  const Period within = *period->value();
  CivilDate last;
  dateOfDay(within.second, last);
  {
    // UNTIL no later than the day after the period, so that libical stops there even
    // for a rule that never finds a date (with COUNT too: the dates after the period
    // are not wanted either).
    icaltimetype until = icaltime_null_time();
    until.year = last.year;
    until.month = last.month;
    until.day = last.day;
    until.is_date = 1;
    icaltime_adjust(&until, 2, 0, 0, 0);
    if (!start.is_date) {
      until.is_date = 0;
      until = icaltime_convert_to_zone(until, icaltimezone_get_utc_timezone());
      until.zone = icaltimezone_get_utc_timezone();
    }
    if (icaltime_is_null_time(r.until) || icaltime_compare(r.until, until) > 0) r.until = until;
  }
  icalrecur_iterator* it = icalrecur_iterator_new(r, start);
  if (it == nullptr) return fail("RRULE", "Wert von RRULE nicht lesbar");
  std::unique_ptr<icalrecur_iterator, void (*)(icalrecur_iterator*)> guard(it, icalrecur_iterator_free);
  std::size_t copies = 0;
  bool shared = false;
  long steps = 0;
  std::set<std::string> seen;
  for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t) && ++steps < maxIterations;
       t = icalrecur_iterator_next(it)) {
    Moment m;
    if (!momentOf(t, zone, m, ownZone)) continue;
    if (m.key.day > within.second) break;
    if (m.key.day < within.first || excluded.count(keyId(m.key)) != 0) continue;
    if (copies == options->maxCopiesPerSeries) {
      ++outcome->truncatedSeries;
      break;
    }
    ImportedAppointment copy = a;
    copy.record.key = m.key;
    copy.shareNote = shared;
    shared = copy.noteText.has_value();
    seen.insert(keyId(m.key));
    ++copies;
    if (!sink(copy)) {
      outcome->stoppedBySink = true;
      return false;
    }
  }
  if (added.empty()) return true;
  return addedCopies(seen, copies, shared, [&](const storage::AppointmentKey& k) {
    return k.day >= within.first && k.day <= within.second && excluded.count(keyId(k)) == 0;
  });
}

}  // namespace

ReadOutcome readIcalendar(std::string_view bytes, const IcsReadOptions& options, const ImportSink& sink) {
  ReadOutcome outcome;
  icalerror_set_errors_are_fatal(0);
  std::string text(bytes);
  if (text.starts_with(platform::utf8ByteOrderMark)) text.erase(0, platform::utf8ByteOrderMark.size());
  // Text that is not UTF-8 at all is taken byte by byte as code page 437.
  if (!platform::looksLikeUtf8(text)) {
    bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) text = platform::cp437ToUtf8(text);
  }
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
  const Scan scan = scanLines(text);

  // A fault: libical reads only what stands before it (before the event it is in),
  // with the calendar closed, so that the events before it are taken.
  if (scan.faultLine != 0) {
    int cutLine = scan.faultLine;
    int calendars = 0;
    for (const Line& l : scan.lines) {
      if (l.number >= scan.faultLine) break;
      if (l.name == "BEGIN" && l.value == "VEVENT") cutLine = l.number;
      if (l.name == "END" && l.value == "VEVENT") cutLine = scan.faultLine;
      if (l.value == "VCALENDAR") calendars += l.name == "BEGIN" ? 1 : -1;
    }
    text.resize(scan.offsets[static_cast<std::size_t>(cutLine - 1)]);
    if (calendars > 0) text += "\r\nEND:VCALENDAR\r\n";
  }
  std::unique_ptr<icalcomponent, void (*)(icalcomponent*)> root(icalparser_parse_string(text.c_str()), icalcomponent_free);
  std::vector<std::pair<icalcomponent*, icalcomponent*>> events;  // calendar, event
  if (root) {
    std::vector<icalcomponent*> calendars;
    if (icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT) {
      calendars.push_back(root.get());
    } else {
      for (icalcomponent* c = icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT); c != nullptr;
           c = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT))
        calendars.push_back(c);
    }
    for (icalcomponent* c : calendars)
      for (icalcomponent* e = icalcomponent_get_first_component(c, ICAL_VEVENT_COMPONENT); e != nullptr;
           e = icalcomponent_get_next_component(c, ICAL_VEVENT_COMPONENT))
        events.emplace_back(c, e);
  }

  const std::string systemZone = systemTimeZoneName();
  // Changed instances of a series stand for themselves; the series leaves their dates out.
  std::map<std::string, std::set<std::string>> overrides;
  for (auto [calendar, event] : events) {
    icalproperty* id = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
    const char* uid = icalcomponent_get_uid(event);
    if (id == nullptr || uid == nullptr) continue;
    bool unknown = false;
    std::string tzid;
    icaltimezone* z = zoneOf(id, calendar, unknown, tzid);
    Moment m;
    if (!unknown && momentOf(icalproperty_get_recurrenceid(id), z, m, namesZone(tzid, systemZone)))
      overrides[uid].insert(keyId(m.key));
  }

  std::optional<std::optional<Period>> period;
  const std::size_t usable = std::min(events.size(), scan.events.size());
  for (std::size_t k = 0; k < usable; ++k) {
    EventReader reader;
    reader.calendar = events[k].first;
    reader.event = events[k].second;
    reader.scan = &scan;
    reader.range = scan.events[k];
    if (scan.faultLine != 0 && scan.lines[reader.range.second].number >= scan.faultLine) break;
    reader.options = &options;
    reader.period = &period;
    reader.overrides = &overrides;
    reader.outcome = &outcome;
    reader.systemZone = systemZone;
    if (!reader.run(sink)) return outcome;
  }
  if (scan.faultLine != 0) outcome.faults.push_back(fault(scan.faultLine, scan.faultReason));
  return outcome;
}

}  // namespace exchange
