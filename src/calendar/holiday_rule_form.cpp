/*
 * Translates between a stored holiday rule and the texts of its dialog fields. formOfRule goes
 * from record to texts; acceptRuleForm checks the texts in turn, stops at the first wrong one and
 * otherwise fills the record. Dates are stored as a day of the year, so both directions go through
 * ruleYear to count in a common year. Reading a typed date uses the calendar's own date reader,
 * which moves the calendar's current date, and typedDayOfYear puts that back afterwards.
 */
#include "calendar/holiday_rule_form.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "common/prompter.h"
#include "platform/cp437.h"

namespace calendar {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Pads with blanks on the left: 5 at width 2 becomes " 5", while a number already wider than the
// field is not cut.
std::string rightAligned(int value, std::size_t width) {
  std::string s = std::to_string(value);
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

// A whole number, blanks around it allowed, within the range of a 16-bit field.
bool readNumber(std::string_view text, int& value) {
  std::size_t from = text.find_first_not_of(' ');
  if (from == std::string_view::npos) return false;
  std::size_t to = text.find_last_not_of(' ');
  std::string_view s = text.substr(from, to - from + 1);
  // std::from_chars accepts a minus sign but no plus, so "+7" loses its sign before the
  // conversion.
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  int v = 0;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The end pointer must reach the end of the text, which refuses "12a" although its start is a
  // number. The range check makes the later casts to 16 bits lossless, and value is written only
  // on success.
  if (error != std::errc() || end != s.data() + s.size() || v < -32768 || v > 32767) return false;
  value = v;
  return true;
}

void showError(std::string text) {
  common::prompter().showMessage(common::MessageKind::error, "\x03" + text, common::buttonOK);
}

// The year in which typed and shown dates of a rule count: a common year near the
// calendar's current one.
int ruleYear(const CalendarDefinition& calendar) {
  // Without a valid current date the calendar's first year is the starting point. A common year
  // keeps the day number of a date fixed: in the Gregorian calendar 1 March is day 60 there, but
  // day 61 in a leap year.
  int day = 1, month = 1, year = calendar.firstYear();
  if (calendar.isValidDayNumber(calendar.currentDate())) calendar.getCurrentDate(day, month, year);
  return calendar.commonYearNear(year);
}

// For the Gregorian calendar day 320 gives "16.11." and day 339 gives " 5.12.". A value outside 1
// to 365 gives an empty field.
std::string dateField(const CalendarDefinition& calendar, int dayOfYear) {
  if (dayOfYear < 1 || dayOfYear > 365) return {};
  int day = 0, month = 0;
  calendar.dateOfDayOfYear(dayOfYear, day, month, ruleYear(calendar));
  return rightAligned(day, 2) + "." + rightAligned(month, 2) + ".";
}

// The day of the year (in a common year) of a typed day and month; 0 after the
// date reader refused it.
int typedDayOfYear(CalendarDefinition& calendar, std::string_view text) {
  // parseDate leaves its result as the calendar's current date, so the old one is saved here and
  // restored whether or not the text was accepted. The year is also taken before parsing, since
  // ruleYear depends on the current date.
  const DayNumber saved = calendar.currentDate();
  const int year = ruleYear(calendar);
  int dayOfYear = 0;
  // The normalised text has no dot at its end, so one is added before the year: "16.11" in the
  // year 2023 is read as "16.11.2023".
  if (calendar.parseDate(normaliseRuleDate(text) + "." + std::to_string(year))) {
    int d, m, y;
    calendar.getCurrentDate(d, m, y);
    dayOfYear = calendar.dayOfYear(d, m, y);
  }
  calendar.setCurrentDayNumber(saved);
  return dayOfYear;
}

}  // namespace

HolidayRuleForm formOfRule(const CalendarDefinition& calendar, const HolidayRuleRecord& rule) {
  HolidayRuleForm form;
  form.firstYear = std::to_string(rule.firstYear);
  form.lastYear = std::to_string(rule.lastYear);
  form.active = rule.active != 0;
  // Kinds without a distance still start with "0", so the field already holds a valid number when
  // the user switches to Advent or Easter.
  form.distance = "0";
  switch (rule.kind) {
    case holiday_kind::advent:
    case holiday_kind::easter:
      form.kind = rule.kind == holiday_kind::advent ? RuleKindChoice::advent : RuleKindChoice::easter;
      form.distance = std::to_string(rule.value);
      break;
    case holiday_kind::date:
      form.kind = RuleKindChoice::date;
      form.date = dateField(calendar, rule.value);
      break;
    case holiday_kind::weekday:
      form.kind = RuleKindChoice::weekday;
      form.date = dateField(calendar, rule.value);
      // A stored weekday above 6 is shown as 0, Monday.
      form.weekday = rule.weekday <= 6 ? rule.weekday : 0;
      break;
    case holiday_kind::leapDay:
      form.kind = RuleKindChoice::leapDay;
      break;
    default:
      form.kind = RuleKindChoice::date;
      break;
  }
  return form;
}

// Step by step, "am 16. Nov 11." becomes "16. Nov 11.", then "16.11." and finally "16.11". A text
// without digits ends up empty, and "16. Nov" shrinks to "16".
std::string normaliseRuleDate(std::string_view text) {
  std::string s(text);
  auto firstDigit = std::find_if(s.begin(), s.end(), isDigit);
  s.erase(s.begin(), firstDigit);
  auto runEnd = std::find_if_not(s.begin(), s.end(), isDigit);
  if (runEnd != s.end()) {
    *runEnd = '.';
    auto next = std::find_if(runEnd + 1, s.end(), isDigit);
    s.erase(runEnd + 1, next);
  }
  while (!s.empty() && !isDigit(s.back())) s.pop_back();
  return s;
}

bool acceptRuleForm(CalendarDefinition& calendar, const HolidayRuleForm& form, HolidayRuleRecord& rule) {
  // Zero means no limit and is accepted before the calendar is asked whether the year is valid.
  // For the same reason the order of the years is compared only when both are set: 2000 and 0
  // pass, 2000 and 2000 pass, 2000 and 1999 do not.
  auto yearOk = [&](const std::string& text, int& year) {
    return readNumber(text, year) && (year == 0 || calendar.isValidYear(year));
  };
  int first = 0, last = 0;
  if (!yearOk(form.firstYear, first)) {
    showError("1." + std::string(" Jahr ungültig!"_cp));
    return false;
  }
  // A last year before the first one would make a rule that never falls.
  if (!yearOk(form.lastYear, last) || (first != 0 && last != 0 && last < first)) {
    showError("Letztes" + std::string(" Jahr ungültig!"_cp));
    return false;
  }
  // The changes are collected in a copy and assigned at the very end, so an early return leaves
  // the caller's record untouched. Members not set below keep their old values.
  HolidayRuleRecord r = rule;
  switch (form.kind) {
    case RuleKindChoice::advent:
    case RuleKindChoice::easter: {
      int distance = 0;
      // The limit counts in both directions and includes its ends: -299 and 299 are accepted, 300
      // is not.
      if (!readNumber(form.distance, distance) || std::abs(distance) > maxHolidayDistance) {
        showError(std::string("Abstand ungültig!"_cp));
        return false;
      }
      r.kind = form.kind == RuleKindChoice::advent ? holiday_kind::advent : holiday_kind::easter;
      r.value = static_cast<std::int16_t>(distance);
      break;
    }
    case RuleKindChoice::date:
    case RuleKindChoice::weekday: {
      int dayOfYear = typedDayOfYear(calendar, form.date);
      // No message is shown from here, unlike for the other fields; a result of 0 just ends the
      // check.
      if (dayOfYear == 0) return false;
      r.kind = form.kind == RuleKindChoice::date ? holiday_kind::date : holiday_kind::weekday;
      r.value = static_cast<std::int16_t>(dayOfYear);
      // The clamp turns a negative index, as a list without a focused entry might give, into 0.
      // For a plain date rule the stored weekday is left alone.
      if (form.kind == RuleKindChoice::weekday) r.weekday = static_cast<std::uint8_t>(std::clamp(form.weekday, 0, 6));
      break;
    }
    case RuleKindChoice::leapDay:
      r.kind = holiday_kind::leapDay;
      r.value = 1;
      break;
  }
  r.firstYear = static_cast<std::int16_t>(first);
  r.lastYear = static_cast<std::int16_t>(last);
  r.active = form.active ? 1 : 0;
  rule = r;
  return true;
}

std::string oldSettingText(const HolidayRuleRecord& rule) {
  return std::string("Alte Einstellung: (") + (rule.active != 0 ? "" : "nicht ") + "aktiv)   Jedes Jahr";
}

}  // namespace calendar
