/*
 * Replaces keywords after "%" in a text with values from one appointment, the calendars and
 * today's date. For each call an Expander picks the calendar and a base date in setUp, which must
 * succeed before expand may run, since the value methods use the calendar without testing it. At
 * each "%" expand tries a date letter with a calendar keyword, then an appointment keyword; an
 * empty optional means no value, and the "%" stays in the text. The appointment's own text can be
 * inserted as well, expanded by a nested call that goes one level deep.
 */
#include "calendar_views/placeholders.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "common/german_upper_case.h"
#include "platform/cp437.h"
#include "recurrence/next_occurrence.h"
#include "recurrence/recurrence_description.h"

namespace calendar_views {

using calendar::CalendarDefinition;
using calendar::DayNumber;

namespace {

constexpr std::size_t maxText = 255;
constexpr std::size_t upperCasedLength = 10;  // characters after "%" matched without case

// A keyword's position is its case number in dateValue. The first match wins, so a longer keyword
// must stand before one it begins with: "WTDM" before "WT", "TIJ" before "T", "JD" before "J".
constexpr std::array<std::string_view, 11> calendarKeywords{"WTDM", "WTDJ", "WNR", "TIJ", "MT", "MZ",
                                                            "WT",   "JD",   "JJ",  "T",   "J"};
// Positions are the case numbers in appointmentValue, and order matters here too: "ZEIT2" must
// come before "ZEIT" and "ZWT" before "ZW".
constexpr std::array<std::string_view, 12> appointmentKeywords{
    "WDVREST", "WDVANZ", "WDVART", "ZWT", "ZT", "ZW", "ZM", "ZJ", "ZEIT2", "MINUTEN", "ZEIT", "TERMIN"};

std::string num(long long v) { return std::to_string(v); }

// "hh:mm" with two digits each; an end exactly at midnight shows as 24:00.
std::string clockText(int minutesOfDay) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d", minutesOfDay / 60, minutesOfDay % 60);
  return buf;
}

// Keeps references to the appointment and the calendars, so it must not outlive the call that
// supplied them.
class Expander {
 public:
  Expander(const PlaceholderAppointment& a, const calendar::CalendarSet& calendars, DayNumber today,
           TextOrigin origin)
      : a_(a), calendars_(calendars), today_(today), origin_(origin) {}

  // False when there is no calendar to compute in.
  bool setUp();
  std::string expand(std::string_view text) const;

 private:
  std::optional<std::string> dateValue(char letter, std::size_t keyword) const;
  std::optional<std::string> appointmentValue(std::size_t keyword) const;
  DayNumber dateOf(char letter) const;
  bool hasRecurrence() const { return a_.recurrence.hasRecurrence(); }
  bool datesValid() const { return cal_->isValidDayNumber(a_.date) && cal_->isValidDayNumber(base_); }
  std::string occurrencesSinceBase() const;
  std::string wholeMonthsBetween() const;
  std::string endTime() const;

  const PlaceholderAppointment& a_;
  const calendar::CalendarSet& calendars_;
  DayNumber today_;
  TextOrigin origin_;
  const CalendarDefinition* cal_ = nullptr;
  // The date that differences and the letter E refer to; setUp gives it its value.
  DayNumber base_ = calendar::noDate;
};

// The base date is the start day of the recurrence, or the holiday's date for a series tied to a
// holiday. When the recurrence names a calendar that is not in the set, the whole expansion is
// given up.
bool Expander::setUp() {
  const auto& rule = a_.recurrence;
  if (hasRecurrence()) {
    cal_ = calendars_.calendarByType(rule.calendarLetter);
    if (cal_ == nullptr) return false;
    if (rule.isKind(recurrence::RecurrenceKind::fromHoliday)) {
      // The holiday is looked up in the year of this calendar's current date, not in the
      // appointment's year.
      int d, m, y;
      cal_->dayNumberToDate(cal_->currentDate(), d, m, y);
      base_ = cal_->holidayDayNumber(rule.holidayRule(), y);
    } else {
      base_ = rule.startDay;
    }
  } else {
    cal_ = calendars_.mainCalendar();
  }
  // Reached without a recurrence, and also when a rule yields no base date. Calendar and base are
  // replaced together, so the base is a date of the calendar used to compute.
  if (base_ == calendar::noDate) {
    cal_ = calendars_.mainCalendar();
    if (cal_ == nullptr) return false;
    base_ = cal_->currentDate();
  }
  return cal_ != nullptr;
}

DayNumber Expander::dateOf(char letter) const {
  switch (letter) {
    case 'A': return today_;
    case 'D': return a_.date;
    case 'E': return base_;
    default: {  // 'N'
      // The search starts from the appointment's date, not from today; when the series has no
      // further date, N stands for the base date.
      DayNumber next = recurrence::nextOccurrence(a_.date, a_.recurrence, *cal_, calendars_.mainCalendar());
      return next != calendar::noDate ? next : base_;
    }
  }
}

// The value of a calendar keyword for a date letter, or nothing when its condition
// fails (N without a recurrence, a date outside the calendar's range).
std::optional<std::string> Expander::dateValue(char letter, std::size_t keyword) const {
  if (letter == 'N' && !hasRecurrence()) return std::nullopt;
  const DayNumber n = dateOf(letter);
  if (!cal_->isValidDayNumber(n)) return std::nullopt;
  int d, m, y;
  cal_->dayNumberToDate(n, d, m, y);
  // The numbers are positions in calendarKeywords; the default is the last one, "J".
  switch (keyword) {
    case 0: return num(cal_->workingDayOfMonth(d, m, y));
    case 1: return num(cal_->workingDayOfYear(d, m, y));
    case 2: return num(cal_->weekNumber(d, m, y));
    case 3: return num(cal_->dayOfYear(d, m, y));
    case 4: return cal_->monthName(m);
    case 5: return num(m);
    case 6: return cal_->weekdayName(cal_->weekday(d, m, y));
    case 7: return num(n);
    case 8: return num(CalendarDefinition::julianYear(n));
    case 9: return num(d);
    default: return num(y);
  }
}

std::optional<std::string> Expander::appointmentValue(std::size_t keyword) const {
  const auto& rule = a_.recurrence;
  // Hour 255 marks an appointment without a time. Its time keywords then give an empty string,
  // which removes the keyword from the text, whereas an empty optional would leave it standing.
  const bool timed = a_.hour != 255;
  switch (keyword) {
    case 0:
      if (!hasRecurrence()) return std::nullopt;
      return rule.isUnlimited() ? std::string("∞"_cp) : num(rule.count);
    case 1:
      if (!hasRecurrence()) return std::nullopt;
      return occurrencesSinceBase();
    case 2:
      if (!hasRecurrence()) return std::nullopt;
      return recurrence::describeRecurrence(rule, calendars_);
    case 3:
      if (!datesValid()) return std::nullopt;
      return num(cal_->workingDaysBetween(a_.date, base_));
    case 4:
      if (!datesValid()) return std::nullopt;
      // The sign is kept: an appointment three days before the base date gives -3.
      return num(static_cast<long long>(a_.date) - base_);
    case 5:
      if (!datesValid()) return std::nullopt;
      // Division drops the rest towards zero, so 20 days are 2 weeks and -6 days are 0.
      return num((static_cast<long long>(a_.date) - base_) / 7);
    case 6:
      if (!datesValid()) return std::nullopt;
      return wholeMonthsBetween();
    case 7: {
      if (!datesValid()) return std::nullopt;
      int d, m, y1, y2;
      cal_->dayNumberToDate(a_.date, d, m, y1);
      cal_->dayNumberToDate(base_, d, m, y2);
      // Only the year numbers are compared: in a calendar whose year ends with December, 31
      // December and the following 1 January are 1 apart.
      return num(std::abs(y1 - y2));
    }
    case 8: return timed ? endTime() : std::string();
    case 9: return num(a_.duration);
    case 10: return timed ? clockText(a_.hour * 60 + a_.minute) : std::string();
    default:
      // Inside the appointment's own text the keyword has no value and stays as written; otherwise
      // a text containing "%TERMIN" would expand itself without end.
      if (origin_ == TextOrigin::ownText) return std::nullopt;
      return expandPlaceholders(a_.text, a_, calendars_, today_, TextOrigin::ownText);
  }
}

// Steps of the series from the base date until it reaches the appointment's date.
std::string Expander::occurrencesSinceBase() const {
  long long count = 0;
  DayNumber d = base_;
  // With a base at day 100 and a weekly series, day 114 takes two steps. Day 110 also gives 2, as
  // the count runs to the first date at or after the appointment; one on or before the base gives
  // 0.
  while (d != calendar::noDate && d < a_.date) {
    d = recurrence::nextOccurrence(d, a_.recurrence, *cal_, calendars_.mainCalendar());
    ++count;
  }
  if (d == calendar::noDate) return std::string("Kalendarium nicht mehr gültig"_cp);
  return num(count);
}

// Whole months from the earlier to the later date, each the length of the month it
// starts in (31 January to 2 March of a common year is 0).
std::string Expander::wholeMonthsBetween() const {
  // Ordering the dates first makes the result the same whichever is earlier, so unlike the day
  // count it has no sign.
  DayNumber lo = std::min(a_.date, base_), hi = std::max(a_.date, base_);
  long long count = 0;
  for (;;) {
    int d, m, y;
    cal_->dayNumberToDate(lo, d, m, y);
    int step = cal_->daysInMonth(m, y);
    // A step that lands exactly on the later date still counts: 1 January to 1 March of a common
    // year steps 31 and 28 days and gives 2.
    if (lo + step > hi) break;
    lo += step;
    ++count;
  }
  return num(count);
}

// Start plus duration within the day; an end exactly at midnight is 24:00.
std::string Expander::endTime() const {
  constexpr int day = 24 * 60;
  long long end = static_cast<long long>(a_.hour) * 60 + a_.minute + a_.duration;
  if (end == day) return clockText(day);
  // Times past midnight wrap: 23:30 plus 90 minutes is 1500, which gives 01:00. The second
  // remainder keeps the result from 0 to 1439 even for a negative sum.
  return clockText(static_cast<int>(((end % day) + day) % day));
}

std::string Expander::expand(std::string_view text) const {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t pct = text.find('%', i);
    if (pct == std::string_view::npos) {
      out.append(text.substr(i));
      break;
    }
    out.append(text.substr(i, pct - i));
    i = pct + 1;
    // A doubled "%" stands for one literal sign, and what follows it is not read as a keyword.
    if (i < text.size() && text[i] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // Ten characters are enough, since the longest keyword has seven and a date letter with its
    // keyword at most five.
    const std::string upper = common::germanUpperCase(text.substr(i, upperCasedLength));
    const std::string_view u(upper);
    std::optional<std::string> value;
    std::size_t used = 0;
    if (!u.empty() && (u[0] == 'A' || u[0] == 'D' || u[0] == 'E' || u[0] == 'N')) {
      for (std::size_t k = 0; k < calendarKeywords.size(); ++k) {
        // "%dwt" becomes D with "WT", the weekday name of the appointment's date, and uses three
        // characters.
        if (u.substr(1).starts_with(calendarKeywords[k])) {
          value = dateValue(u[0], k);
          used = 1 + calendarKeywords[k].size();
          break;
        }
      }
    }
    // Also reached when a date keyword matched but had no value. No appointment keyword begins
    // with A, D, E or N, so such a placeholder ends up as plain text.
    if (!value) {
      for (std::size_t k = 0; k < appointmentKeywords.size(); ++k) {
        if (u.starts_with(appointmentKeywords[k])) {
          value = appointmentValue(k);
          used = appointmentKeywords[k].size();
          break;
        }
      }
    }
    if (!value) {
      // Only the sign is written here; i already stands behind it, so the next round copies the
      // unmatched word as ordinary text.
      out += '%';
      continue;
    }
    i += used;
    // ":n" cuts the value to n characters (up to five digits; 0 and 255 and more keep it whole).
    if (i + 1 < text.size() && text[i] == ':' && text[i + 1] >= '0' && text[i + 1] <= '9') {
      // "Montag" with ":2" becomes "Mo". Stopping after five digits keeps n small; a sixth digit
      // stays in the text, as does a colon with no digit after it.
      std::size_t j = i + 1;
      long n = 0;
      while (j < text.size() && j - (i + 1) < 5 && text[j] >= '0' && text[j] <= '9') n = n * 10 + (text[j++] - '0');
      if (n >= 1 && n <= 254 && value->size() > static_cast<std::size_t>(n)) value->resize(static_cast<std::size_t>(n));
      i = j;
    }
    out += *value;
    // Whatever followed would be cut off below, so the rest of the text need not be read.
    if (out.size() > maxText) break;
  }
  if (out.size() > maxText) out.resize(maxText);
  return out;
}

}  // namespace

std::string expandPlaceholders(std::string_view text, const PlaceholderAppointment& appointment,
                               const calendar::CalendarSet& calendars, DayNumber today, TextOrigin origin) {
  // A text without "%" comes back whole, even beyond the 255 characters that limit an expanded
  // one.
  if (text.find('%') == std::string_view::npos) return std::string(text);
  Expander expander(appointment, calendars, today, origin);
  // With no calendar to compute in, the placeholders stay in the text as they were written.
  if (!expander.setUp()) return std::string(text);
  return expander.expand(text);
}

// The recurrence is stored encoded and is decoded here, so the expansion works on a finished rule.
PlaceholderAppointment PlaceholderAppointment::fromRecord(const storage::AppointmentRecord& record) {
  PlaceholderAppointment a;
  a.date = record.key.day;
  a.hour = record.key.hour;
  a.minute = record.key.minute;
  a.duration = record.duration;
  a.recurrence = recurrence::RecurrenceRule::decode(record.recurrence);
  a.text = record.text;
  return a;
}

std::string expandPlaceholders(std::string_view text, const storage::AppointmentRecord& record,
                               const calendar::CalendarSet& calendars, DayNumber today, TextOrigin origin) {
  // Tested before the record is converted, so a plain text does not cost decoding the recurrence
  // and copying the record's text.
  if (text.find('%') == std::string_view::npos) return std::string(text);
  return expandPlaceholders(text, PlaceholderAppointment::fromRecord(record), calendars, today, origin);
}

}  // namespace calendar_views
