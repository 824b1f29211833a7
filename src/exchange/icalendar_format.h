// iCalendar files (".ICS", RFC 5545), both ways.
//
// Written, one VEVENT per appointment, UTF-8, lines folded at 75 bytes:
//   property            from
//   UID                 "<record>-<day>@molvenda" (record number and day number)
//   DTSTAMP             the time of the export, UTC
//   DTSTART             VALUE=DATE for an appointment without a time; else the local
//                       time with TZID of the system's zone (its VTIMEZONE is written
//                       once), in UTC ("Z") when the system runs on UTC, floating
//                       when no zone can be told
//   DURATION            the duration in minutes ("PT90M"); P1D without a time
//   SUMMARY             the text with its placeholders filled
//   DESCRIPTION         the note, when there is one
//   PRIORITY            1 ... 9 from the priority (1 for 9 and more, 9 for 1); none for 0
//   VALARM              the preview days: ACTION:DISPLAY, TRIGGER:-P<n>D
//   RRULE               the recurrence where iCalendar has the same series (daily,
//                       weekly, every n-th weekday of the month, monthly by day, yearly)
//   X-MOLVENDA-RULE     the 17 rule bytes in hexadecimal, for every recurrence
//   X-MOLVENDA-PRIORITY the priority as it is
//   X-MOLVENDA-PREVIEW  "<n>W" when the preview counts working days
//   X-MOLVENDA-MOVE     1 or 0: whether the time grid may shift the appointment
//
// Read (through libical): every VEVENT that is not cancelled. DTSTART as a date gives
// an appointment without a time, one on each day before DTEND (or within DURATION)
// when the event lasts several days and has no rule; a date-time in UTC or with a
// TZID (of a VTIMEZONE of the file or of the time zone database) becomes the system's
// local time; a floating one, and one with the system's own zone as TZID, is taken as
// it is written (so the hours of the clock changes come back unchanged). A UTC UNTIL
// is the instant of the last start; UTC values of EXDATE, RDATE and RECURRENCE-ID are
// instants too. Every date RDATE adds is an appointment of its own (of a series that
// is expanded: within the period). DTEND or DURATION give the duration.
// X-MOLVENDA-RULE gives the rule back exactly; otherwise an RRULE becomes a rule of
// ours where one has the same dates, and else (EXDATE, RDATE, changed instances, other
// zones, rules we lack) the series is expanded into one appointment per date within a
// chosen period. VALARM triggers give the preview days, PRIORITY the priority,
// DESCRIPTION a note. Texts are brought to code page 437 (readable_text.h); an
// appointment text is cut at 255 characters. A line that is no property, a value that
// cannot be read, or a time zone that is known nowhere is a fault of its line.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "calendar/day_number.h"
#include "exchange/imported_appointment.h"
#include "recurrence/recurrence_rule.h"
#include "storage/appointment_record.h"

namespace exchange {

struct IcsEvent {
  storage::AppointmentRecord record;  // key, duration, priority, preview, flags, recurrence
  std::int32_t recordNumber = 0;
  std::string summary;  // CP437, placeholders filled
  std::string note;     // CP437, CR LF lines; empty when none
};

class IcsWriter {
 public:
  // zoneName: the system's zone ("Europe/Berlin", "UTC"; empty: floating times);
  // now: the moment of the export in seconds since 1970 UTC.
  IcsWriter(std::string zoneName, std::int64_t now);
  void add(const IcsEvent& event);
  std::uint32_t count() const { return count_; }
  std::string finish();

 private:
  std::string body_;
  std::string zone_;
  std::string stamp_;
  bool zoneUsed_ = false;
  bool utc_ = false;
  std::uint32_t count_ = 0;
};

// The RRULE value of a rule for an appointment on `day`; empty when iCalendar has no
// rule with exactly the same dates.
std::string rruleOf(const recurrence::RecurrenceRule& rule, calendar::DayNumber day);

// The rule bytes as 34 hexadecimal digits, and back (nothing when the text is not that).
std::string ruleHex(const recurrence::RecurrenceRule& rule);
std::optional<recurrence::RecurrenceRule> ruleOfHex(std::string_view hex);

using Period = std::pair<calendar::DayNumber, calendar::DayNumber>;

struct IcsReadOptions {
  // The period over which a series without a rule of ours is expanded; asked once,
  // when first needed. Unset or nothing: such a series brings its first date only.
  std::function<std::optional<Period>()> expansionPeriod;
  // The most copies one series is expanded into.
  std::size_t maxCopiesPerSeries = 5000;
};

ReadOutcome readIcalendar(std::string_view bytes, const IcsReadOptions& options, const ImportSink& sink);

}  // namespace exchange
