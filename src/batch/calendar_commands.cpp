// --holidays and --info: a calendar file, looked for like one named with "/s"; the
// calendar file of --print-year is found the same way.
#include <charconv>
#include <string>
#include <vector>

#include "batch/batch_context.h"
#include "batch/batch_mode.h"
#include "calendar_views/calendar_info_view.h"
#include "platform/clock.h"
#include "platform/cp437.h"

namespace batch {

// Returns null once the reason was reported, so the callers merely pass on a failure code. On
// success today is the calendar's current date, which serves both commands as the default when no
// year or date was given.
calendar::CalendarDefinition* loadCalendar(BatchContext& context, const BatchOptions& options) {
  std::string found = app::searchOptionFile(options.file, ".CX3", context.places);
  if (found.empty()) {
    reportMissingFile(context, options.file, ".CX3");
    return nullptr;
  }
  calendar::CalendarDefinition* cal = context.calendars.loadCalendarFile(found);
  if (cal == nullptr) return nullptr;  // the calendar file reported why
  const platform::DateTime now = platform::now();
  cal->setCurrentDate(now.day, now.month, now.year);
  return cal;
}

// The whole text must be a number: "2025x" stops before its end, and "", " 2025" and "+2025" are
// refused by from_chars(). The calendar then decides whether it knows the year.
std::optional<int> yearParameter(BatchContext& context, const calendar::CalendarDefinition& calendar,
                                 const std::string& text) {
  int year = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), year);
  if (error != std::errc() || end != text.data() + text.size() || !calendar.isValidYear(year)) {
    context.output.message(std::string("Ungültiger Parameter! ("_cp) + text + ")");
    return std::nullopt;
  }
  return year;
}

namespace {

std::string twoDigits(int n) {
  std::string s = std::to_string(n);
  return s.size() < 2 ? "0" + s : s;
}

}  // namespace

int runHolidaysCommand(BatchContext& context, const BatchOptions& options) {
  calendar::CalendarDefinition* cal = loadCalendar(context, options);
  if (cal == nullptr) return batchFailed;
  int day = 0, month = 0, year = 0;
  // Today's year, as set by loadCalendar(), stands unless a year was given.
  cal->getCurrentDate(day, month, year);
  if (!options.yearOrDate.empty()) {
    const std::optional<int> given = yearParameter(context, *cal, options.yearOrDate);
    if (!given) return batchFailed;
    year = *given;
  }
  const auto& rules = cal->holidayRules();
  int listed = 0;
  for (int m = 1; m <= 12; ++m) {
    if (!cal->isValidMonth(m, year)) continue;
    for (int d = 1, last = cal->daysInMonth(m, year); d <= last; ++d) {
      // Day numbers up to the month's last are tested one by one, so dates the calendar does not
      // have are left out.
      if (!cal->isValidDate(d, m, year)) continue;
      for (std::int16_t i : cal->holidaysOfDay(cal->dayOfYear(d, m, year), year).index) {
        // A negative entry ends the day's list of rule numbers.
        if (i < 0) break;
        // A number beyond the rules is skipped, as it would read past the end of the vector.
        if (static_cast<std::size_t>(i) >= rules.size()) continue;
        const calendar::HolidayRule& rule = rules[static_cast<std::size_t>(i)];
        std::string line = twoDigits(d) + "." + twoDigits(m) + "." + std::to_string(year);
        // A line reads like "01.05.2025 * " and the rule's name; a day with two holidays gives two
        // lines.
        line += rule.rule.active != 0 ? " * " : " - ";
        line += rule.name;
        context.output.line(line);
        ++listed;
      }
    }
  }
  return listed > 0 ? batchListed : batchNothing;
}

int runInfoCommand(BatchContext& context, const BatchOptions& options) {
  calendar::CalendarDefinition* cal = loadCalendar(context, options);
  if (cal == nullptr) return batchFailed;
  // The date travels inside the calendar: calendarInfoLines() receives nothing else, so parsing
  // has to come first. Without a date it shows today.
  if (!options.yearOrDate.empty() && !cal->parseDate(options.yearOrDate)) return batchFailed;
  const std::vector<std::string> lines = calendar_views::calendarInfoLines(*cal);
  // Each line is a copy, because the list is const and the "~" marks are erased before output.
  for (std::string line : lines) {
    std::erase(line, '~');
    context.output.line(line);
  }
  return lines.empty() ? batchNothing : batchListed;
}

}  // namespace batch
