// The print settings dialogs of the print menu: three for the year calendar, eight
// for the daily overview. Each opens with the current values and stores all of them
// on "O~k~"; true when it stored.
#pragma once

#include <cstdint>

#include "calendar/day_number.h"
#include "printing/print_settings.h"

namespace printing {

// The help contexts of the dialogs (the printer port's is in printer_commands).
inline constexpr std::uint16_t hcYearLayout = 1501, hcYearWeeksMonths = 1502, hcYearHolidays = 1503,
                               hcDailyFormat = 1504, hcDailyLayout = 1505, hcDailyHead = 1506,
                               hcDailyHeadAttributes = 1507, hcDailyInfo = 1508, hcDailyInfoAttributes = 1509;

bool editYearLayout(PrintSettings& settings);       // "Jahreskalender": frame, quality, font, page
bool editYearWeeksMonths(PrintSettings& settings);  // "Jahreskalender": week numbers, arrangement, attributes
bool editYearHolidays(PrintSettings& settings);     // "Jahreskalender": holidays and their attributes

// "Zeitraum angeben:" for the daily overview; a bound of 0 is shown as `currentDay`
// (the main calendar's current day).
bool editDailyPeriod(PrintSettings& settings, calendar::DayNumber currentDay);
bool editDailyFormat(PrintSettings& settings);          // "Tagesübersicht - Format"
bool editDailyLayout(PrintSettings& settings);          // "Tagesübersicht - Layout"
bool editDailyHead(PrintSettings& settings);            // "Tagesübersicht - Kopf"
bool editDailyHeadAttributes(PrintSettings& settings);  // "Tagesübersicht - Kopf", the attributes
// "Hauptkalender" (the main calendar) or "Nebenkalender" (every other calendar).
bool editDailyInfo(PrintSettings& settings, bool mainCalendar);
bool editDailyInfoAttributes(PrintSettings& settings, bool mainCalendar);

}  // namespace printing
