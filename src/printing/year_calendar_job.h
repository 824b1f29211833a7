// The year calendar: the whole year of a calendar on one sheet. A title with the
// year; the months in rows of three or four blocks side by side, each block a line
// with the month name, a line of week numbers and one line per weekday with a column
// of three characters per week, framed with box-drawing characters or not; a
// thirteenth month, where a calendar has one, as a block of its own below the first
// column; then the year's holidays in one or two columns. Saturdays, Sundays and
// holidays carry their own attributes.
//
// Layout of a calendar line (to the right of the left margin): a label area of 7
// characters, the outer vertical, per month 18 characters (6 week columns of 3) and
// the inner vertical, the last one replaced by the outer vertical; 65 characters for
// three months, 84 for four. Without the frame the verticals are blanks and the
// frame lines are empty lines, so every column stays where it was.
//
//     if (int year = yearOfText(*calendars.mainCalendar(), typed))
//       printYearCalendar(printer, *calendars.mainCalendar(), year, printer.settings);
#pragma once

#include <string_view>

#include "calendar/calendar_definition.h"
#include "printing/print_progress.h"
#include "printing/print_settings.h"
#include "printing/printer.h"

namespace printing {

// The year of a typed text for the calendar; 0 after the message "Ungültige Eingabe"
// (not a whole number) or "Hauptkalender für <text> ungültig!" (a year the calendar
// does not cover).
int yearOfText(const calendar::CalendarDefinition& calendar, std::string_view text);

// Prints the year calendar of `year` of the calendar with the year-calendar fields of
// `settings`, through the printer's driver and channel. Progress counts printed
// lines. True when the whole job went through; false after the message for a year
// the calendar does not cover (nothing is sent), a failed write or a stop (after
// which nothing more is sent).
bool printYearCalendar(Printer& printer, const calendar::CalendarDefinition& calendar, int year,
                       const PrintSettings& settings, const PrintProgress& progress = {});

}  // namespace printing
