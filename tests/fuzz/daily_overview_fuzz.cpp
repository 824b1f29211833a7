// libFuzzer target over the daily overview job: the input gives the print settings (the
// 250 bytes of a printer definition, margins and blank lines kept to what the dialogs
// accept), the holiday rules of a German-named Gregorian main calendar and a period of
// up to a week, and the job prints into memory. Whatever the settings, a week must
// print whole and stay small: a head that cannot fit on its page once came again after
// every line, and a week of such pages grew to gigabytes. Built only with clang and
// -DMOLVENDA_FUZZ=ON; not part of the test run.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "calendar/calendar_set.h"
#include "calendar/gregorian_calendar.h"
#include "fuzz_input.h"
#include "printing/daily_overview.h"
#include "printing/print_settings.h"
#include "printing/printer.h"

namespace {

// Far above what a week prints with any settings the dialogs accept (a few MB with
// every margin at 99 and one line per page), far below what the runaway head wrote.
constexpr std::size_t mostBytesOfAWeek = 64u << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < printing::printSettingsSize) return 0;
  printing::PrintSettings s =
      printing::decodePrintSettings(std::span<const std::uint8_t, printing::printSettingsSize>(data, printing::printSettingsSize));
  for (std::uint8_t* field : {&s.overviewLeftMargin, &s.overviewTopMargin, &s.overviewBottomMargin,
                              &s.headBlankLines, &s.dayBlankLines, &s.leftIndent})
    *field %= 100;
  fuzz::FuzzInput in(data + printing::printSettingsSize, size - printing::printSettingsSize);

  auto main = std::make_unique<calendar::GregorianCalendar>();
  main->makeEmptyDefinition();
  main->removeRule(0);
  const char* months[] = {"Januar", "Februar", "M\x84rz", "April", "Mai", "Juni",
                          "Juli", "August", "September", "Oktober", "November", "Dezember"};
  for (int m = 1; m <= 12; ++m) main->setMonthName(m, months[m - 1]);
  const char* weekdays[] = {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};
  for (int w = 0; w < 7; ++w) main->setWeekdayName(w, weekdays[w]);
  for (int i = 0, rules = in.byte() % 8; i < rules; ++i) main->appendRule(in.holidayRule(39));
  const calendar::DayNumber first = main->firstDayNumber(), last = main->lastDayNumber();
  const calendar::DayNumber from = first + static_cast<std::uint16_t>(in.word()) * 16 % (last - first + 1);
  const calendar::DayNumber to = std::min(last, from + in.byte() % 7);
  main->setCurrentDayNumber(from);
  calendar::CalendarSet calendars;
  calendars.addCalendar(std::move(main));

  printing::Printer printer;
  std::string printed;
  printer.channel.openPrinterChannelInto(printed);
  printer.channel.cancelRequested = [&printed] { return printed.size() > mostBytesOfAWeek; };
  printing::OverviewPeriod period{from, to};
  const std::vector<storage::AppointmentFile*> noFiles;
  const printing::OverviewResult result = printing::printDailyOverview(printer, s, calendars, noFiles, period);
  if (result != printing::OverviewResult::printed) std::abort();
  return 0;
}
