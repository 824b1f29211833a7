/*
 * Turns a recurrence rule into a list of date texts, feeding each result of nextOccurrence back in
 * as the next start and adding weekday and holiday names where the calendar has them.
 */
#include "recurrence/preview_lines.h"

#include "recurrence/next_occurrence.h"

namespace recurrence {

std::vector<std::string> previewLines(calendar::DayNumber date, const RecurrenceRule& rule,
                                      const calendar::CalendarDefinition& cal,
                                      const calendar::CalendarDefinition* main) {
  std::vector<std::string> lines;
  for (int i = 0; i < previewLineCount; ++i) {
    date = nextOccurrence(date, rule, cal, main);
    if (date == calendar::noDate) {
      lines.emplace_back("Fehler!");
      // Going on instead of stopping keeps the result at previewLineCount entries even when the
      // series ends early.
      continue;
    }
    int d, m, y;
    cal.dayNumberToDate(date, d, m, y);
    std::string line = cal.dateText(d, m, y);
    if (!cal.weekdayNames().empty()) line += " (" + cal.weekdayName(cal.weekday(d, m, y)) + ")";
    calendar::HolidaySlots slots = cal.holidaysOfDay(cal.dayOfYear(d, m, y), y);
    const auto& rules = cal.holidayRules();
    // Only the day's first holiday slot is named; a negative or out-of-range index adds nothing.
    if (slots.index[0] >= 0 && static_cast<std::size_t>(slots.index[0]) < rules.size())
      line += " (" + rules[static_cast<std::size_t>(slots.index[0])].name + ")";
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace recurrence
