// The command "~D~rucken" of the year-calendar print menu: the year is asked for,
// then the year calendar of the main calendar is printed with the print settings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "calendar/calendar_set.h"
#include "printing/printer.h"

namespace printing {

// The help page and status-line hint of the year question.
inline constexpr std::uint16_t hcYearCalendarYear = 1511;

// "Jahr eingeben:": a box of 30 x 8 in the middle of the desktop with "~J~ahr" and
// room for 5 characters, empty at first. The typed text; nothing when cancelled.
std::optional<std::string> askYearText();

// "Kein Kalender geladen!" without a main calendar; otherwise the year (nothing
// printed after a cancel or a wrong year) and the job, under the wait notice
// "Jahreskalender wird gedruckt ...".
void printYearCalendarCommand(Printer& printer, const calendar::CalendarSet& calendars);

}  // namespace printing
