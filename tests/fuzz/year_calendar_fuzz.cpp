// libFuzzer target over the year calendar job: the input gives the print settings
// (the 250 bytes of a printer definition), the shape of a calendar definition (1 to
// 13 months, 1 to 10 weekdays, their names, holiday rules with any kind, value,
// years and names) and the year, and the job prints into /dev/null. Every year the
// calendar covers must print whole, every other one must send nothing. Built only
// with clang and -DMOLVENDA_FUZZ=ON; not part of the test run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "calendar/gregorian_calendar.h"
#include "fuzz_input.h"
#include "printing/print_settings.h"
#include "printing/printer.h"
#include "printing/year_calendar_job.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static printing::Printer* printer = [] {
    ::setenv("MV4_LPT1", "/dev/null", 1);
    auto* p = new printing::Printer;
    if (!p->channel.openPrinterChannel("LPT1")) std::abort();
    return p;
  }();
  if (size < printing::printSettingsSize) return 0;
  printing::PrintSettings settings =
      printing::decodePrintSettings(std::span<const std::uint8_t, printing::printSettingsSize>(data, printing::printSettingsSize));
  // Margins only repeat blanks and empty lines (a page end at every line with a top
  // margin of 255 lines of 255 blanks takes seconds); small ones keep the runs fast.
  settings.yearLeftMargin %= 8;
  settings.yearTopMargin %= 8;
  fuzz::FuzzInput in(data + printing::printSettingsSize, size - printing::printSettingsSize);

  calendar::GregorianCalendar cal;
  const int months = 1 + in.byte() % 13, weekdays = 1 + in.byte() % 10, rules = in.byte() % 12;
  std::vector<std::string> monthNames, weekdayNames;
  for (int i = 0; i < months; ++i) monthNames.push_back(in.name());
  for (int i = 0; i < weekdays; ++i) weekdayNames.push_back(in.name());
  std::vector<calendar::HolidayRule> holidayRules;
  for (int i = 0; i < rules; ++i) holidayRules.push_back(in.holidayRule());
  cal.assignDefinition(calendar::CalendarHeader{}, std::move(weekdayNames), std::move(monthNames),
                       std::move(holidayRules));
  const int year = 1500 + static_cast<std::uint16_t>(in.word()) % 1000;
  const bool printed = printing::printYearCalendar(*printer, cal, year, settings);
  if (printed != cal.isValidYear(year)) std::abort();
  return 0;
}
