// libFuzzer target over calendar files (.CX3): the input is read as a calendar file;
// what reads is written again and must read back the same, and every rule, however
// odd its record, is described, shown as the fields of the holiday definition and
// accepted back from them, and placed on the days of a year. Built only with clang
// and -DMOLVENDA_FUZZ=ON; not part of the test run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "calendar/calendar_file.h"
#include "calendar/calendar_io.h"
#include "calendar/holiday_rule_form.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  calendar::CalendarContents contents;
  if (calendar::decodeCalendar(bytes, contents) != calendar::DecodeStatus::ok) return 0;
  auto cal = calendar::makeCalendarOfType(contents.header.typeLetter == 'E' ? 'E' : 'G');
  cal->initDefaults();
  cal->assignDefinition(contents.header, contents.weekdayNames, contents.monthNames, contents.rules);
  cal->setCurrentDate(15, 6, 2001);

  const std::vector<std::uint8_t> written = calendar::encodeCalendar(*cal);
  calendar::CalendarContents again;
  if (calendar::decodeCalendar(written, again) != calendar::DecodeStatus::ok) std::abort();
  if (again.rules.size() != contents.rules.size() || again.weekdayNames != contents.weekdayNames) std::abort();

  for (std::size_t i = 0; i < cal->holidayRules().size() && i < 64; ++i) {
    const calendar::HolidayRuleRecord& rule = cal->holidayRules()[i].rule;
    (void)cal->describeRule(static_cast<int>(i));
    calendar::HolidayRuleRecord back = rule;
    (void)calendar::acceptRuleForm(*cal, calendar::formOfRule(*cal, rule), back);
    if (cal->currentDate() != cal->dateToDayNumber(15, 6, 2001)) std::abort();
  }
  for (int d = 1; d <= 366; ++d) (void)cal->holidaysOfDay(d, 2000);
  std::vector<std::string> lines;
  (void)cal->listHolidaysOfMonth(lines);
  return 0;
}
