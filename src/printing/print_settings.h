// The print settings: port, driver file, page geometry, font and quality, and the
// layout of the year calendar and of the daily overview, in one record that exists
// once in the program and is stored byte for byte in printer definition files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "calendar/day_number.h"
#include "printing/printer_driver.h"

namespace printing {

// Line kinds of the head line, the separator line and the bottom line.
inline constexpr std::uint8_t lineFullBlock = 0, lineLowerHalf = 1, lineDouble = 2, lineSingle = 3,
                              lineUnderscore = 4, lineHyphen = 5, lineBlank = 6, lineNone = 7;

inline constexpr std::size_t printSettingsSize = 250;
// Port and driver names hold at most this many characters.
inline constexpr std::size_t maxPrintName = 79;

struct PrintSettings {
  std::string portName = "LPT1";
  std::string driverFileName;

  // The year calendar.
  std::uint8_t yearLinesPerPage = 72;
  std::uint8_t yearHolidayColumns = 1;  // 0 one column, 1 two columns
  std::uint8_t yearFrame = 1;
  std::uint8_t yearPica = 1;            // 1 Pica, 0 Elite
  std::uint8_t yearNlq = 1;             // 1 NLQ, 0 Draft
  std::uint8_t yearLeftMargin = 5;      // characters
  std::uint8_t yearTopMargin = 2;       // lines
  std::uint8_t yearBottomMargin = 2;    // lines
  std::uint8_t yearWeekNumbers = 1;
  std::uint8_t yearHolidays = 0;        // 0 all, 1 only active ones, 2 none
  PrintAttributes yearHolidayAttr = 14;
  PrintAttributes yearHolidayListAttr = 12;
  PrintAttributes yearSaturdayAttr = 0;
  PrintAttributes yearSundayAttr = 14;
  PrintAttributes yearWeekNumberAttr = 12;
  PrintAttributes yearWeekdayAttr = 12;
  PrintAttributes yearMonthAttr = 13;
  std::uint8_t yearHolidayBlankLines = 0;
  std::uint8_t yearFourMonths = 0;      // 0 three, 1 four months side by side

  // The daily overview.
  calendar::DayNumber overviewFrom = 0;  // 0: the main calendar's current day
  calendar::DayNumber overviewTo = 0;
  std::uint8_t overviewLinesPerPage = 72;
  std::uint8_t overviewPica = 1;
  std::uint8_t overviewNlq = 1;
  std::uint8_t overviewLeftMargin = 5;
  std::uint8_t overviewTopMargin = 2;
  std::uint8_t overviewBottomMargin = 2;
  std::uint8_t overviewCharsPerLine = 80;
  std::uint8_t overviewPageFeed = 3;    // 0 at the page end only, 1 daily, 2 weekly, 3 monthly, 4 none
  std::uint8_t overviewCalendars = 0;   // 0 main only, 1 main and secondary, 2 all loaded
  std::uint8_t headWhen = 2;            // 0 never, 1 weekly, 2 monthly
  std::uint8_t headAtPageStart = 1;
  std::uint8_t headItems = 11;          // bits: 0 month, 1 year, 2 week number, 3 leap year, 4 Julian year, 5 indiction
  std::array<PrintAttributes, 6> headItemAttr = {60, 60, 0, 12, 0, 0};
  std::uint8_t headMonthAsNumber = 0;
  std::uint8_t headLeapYearAlways = 1;  // 1: "kein Schaltjahr" in other years; 0: only in leap years
  std::uint8_t headLineKind = lineFullBlock;
  PrintAttributes headLineAttr = 4;
  std::uint8_t headBlankLines = 1;
  std::uint8_t dayBlankLines = 3;
  std::uint8_t separatorKind = lineHyphen;
  PrintAttributes separatorAttr = 0;
  std::uint8_t separatorDistance = 2;
  std::uint8_t bottomLineKind = lineDouble;
  PrintAttributes bottomLineAttr = 4;
  std::uint8_t insertAppointments = 1;
  PrintAttributes appointmentAttr = 0;
  std::uint8_t justify = 1;
  std::uint8_t hyphenation = 1;
  std::uint8_t leftIndent = 5;
  // Date lines: bits 0 month (with year), 1 weekday, 2 identification letter, 3 Julian
  // day number, 4 day of the year, 5 working day of the month, 6 working day of the year.
  std::uint8_t mainItems = 18;
  std::array<PrintAttributes, 7> mainItemAttr = {0, 0, 0, 0, 0, 0, 0};
  PrintAttributes mainDateAttr = 20;
  std::uint8_t mainMonthAsNumber = 0;
  std::uint8_t mainHolidays = 0;        // 0 all, 1 only active, 2 none
  PrintAttributes mainHolidayAttr = 2;
  std::uint8_t mainWeekNumbers = 1;     // 0 every day, 1 on the first day of a week, 2 never
  PrintAttributes mainWeekNumberAttr = 0;
  std::uint8_t otherItems = 21;
  std::array<PrintAttributes, 7> otherItemAttr = {0, 0, 12, 0, 0, 0, 0};
  PrintAttributes otherDateAttr = 6;
  std::uint8_t otherMonthAsNumber = 0;
  std::uint8_t otherHolidays = 0;
  PrintAttributes otherHolidayAttr = 2;
  std::uint8_t otherWeekNumbers = 1;
  PrintAttributes otherWeekNumberAttr = 0;
  std::uint8_t insertNotes = 1;

  friend bool operator==(const PrintSettings&, const PrintSettings&) = default;
};

// The 250 stored bytes (print_settings.cpp has the layout).
std::array<std::uint8_t, printSettingsSize> encodePrintSettings(const PrintSettings& settings);
// The settings of 250 stored bytes; a name longer than 79 characters is cut.
PrintSettings decodePrintSettings(std::span<const std::uint8_t, printSettingsSize> bytes);

}  // namespace printing
