// The pages of the daily overview ("Tagesübersicht"), which list printing prints in the
// same form: the page line counter and the page ends, the head (month, year, week,
// leap year, Julian year, indiction), the date lines of a day in the chosen calendars,
// the closing lines of a day, and the appointments' paragraphs and notes.
//
//     printing::OverviewPage page(printer, settings, calendars);
//     bool ok = page.startJob();
//     ok = ok && (!page.headDue(day) || page.printHead(day)) && page.printDateLines(day);
//     ok = ok && page.startAppointments() && page.printAppointmentText(10, 30, "Text", day) &&
//          page.endAppointments() && page.printDayEnd(day);
//     printer.endPrintJob();
//
// It only prints what it is given and reads the daily-overview fields of the settings;
// which days and appointments, and where their texts and notes come from, its callers
// decide. Every operation returns false at the first write that fails (the job then
// sends nothing more, see PrinterChannel).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/calendar_definition.h"
#include "calendar/calendar_set.h"
#include "calendar/day_number.h"
#include "printing/line_filling.h"
#include "printing/print_settings.h"
#include "printing/printer.h"

namespace printing {

// The hour of an appointment without a time.
inline constexpr int noHour = 255;

// Values of the daily-overview settings.
inline constexpr std::uint8_t feedAtPageEnd = 0, feedDaily = 1, feedWeekly = 2, feedMonthly = 3,
                              feedNone = 4;                                            // overviewPageFeed
inline constexpr std::uint8_t calendarsMain = 0, calendarsMainAndSecondary = 1, calendarsAll = 2;  // overviewCalendars
inline constexpr std::uint8_t headNever = 0, headWeekly = 1, headMonthly = 2;          // headWhen
inline constexpr std::uint8_t holidaysAll = 0, holidaysActive = 1, holidaysNone = 2;   // mainHolidays, otherHolidays
inline constexpr std::uint8_t weekNumbersDaily = 0, weekNumbersWeekly = 1, weekNumbersNever = 2;  // main/otherWeekNumbers

// One text of a head or of a date line, with its attributes and its printed width
// (doubled by "Breit").
struct OverviewItem {
  std::string text;
  PrintAttributes attributes = 0;
  int width = 0;
};

class OverviewPage {
 public:
  OverviewPage(Printer& printer, const PrintSettings& settings, const calendar::CalendarSet& calendars);

  // The job start with the overview's font, quality, page length and margins; the
  // page line counter starts at the top margin.
  bool startJob();

  // Lines printed on the current page, counting the top margin.
  int lineCounter() const { return lines_; }
  // The lines the next block (a head or a day) is expected to take; a head counts its
  // own into it.
  int linesNeeded = 0;

  // Ends the current line and takes the page end when the page is full; `day` is the
  // day whose head may be printed at the top of the new page (noDate: none).
  bool newLine(calendar::DayNumber day);
  // The page end when the counter passed the page: a form feed and the top margin
  // (continuous paper: only the counter starts again), then the head of `day` when
  // heads stand at page starts and none was printed just now.
  bool pageEnd(calendar::DayNumber day);
  // A form feed and the top margin, whatever the page feed setting.
  bool newPage();
  // A line of a line kind (nothing for lineNone): `indent` blanks, then characters up
  // to `width` less the indent and the left margin, then newLine(day).
  bool printRule(std::uint8_t kind, PrintAttributes attributes, int width, int indent, calendar::DayNumber day);

  // Whether a head is due before the day: at a page start when heads stand there, and
  // on the first day of a month or week as "~W~ann:" says.
  bool headDue(calendar::DayNumber day) const;
  // The head for the day: its items, the blank lines, the head line and an empty line.
  bool printHead(calendar::DayNumber day);
  std::vector<OverviewItem> headItems(calendar::DayNumber day) const;
  // The lines the head's items take with its blank lines and its head line.
  int headLines(const std::vector<OverviewItem>& items) const;
  // Whether the head of the day fits on a page below the top margin. One that does not
  // ends the page itself and is not repeated at page starts: it would come again after
  // every line.
  bool headFitsOnPage(calendar::DayNumber day) const;

  // The calendars that print a date line for the day, main calendar first.
  std::vector<const calendar::CalendarDefinition*> dateLineCalendars(calendar::DayNumber day) const;
  // The items of a calendar's date line (the main calendar's settings or the others').
  std::vector<OverviewItem> dayItems(const calendar::CalendarDefinition& c, calendar::DayNumber day) const;
  // The lines the items are expected to take after the day prefix.
  int dateLineLines(const std::vector<OverviewItem>& items) const;
  // The lines a day is expected to take without its appointments: its date lines, its
  // blank lines and its bottom line.
  int dayLinesEstimate(calendar::DayNumber day) const;
  // The date lines of the day in every calendar of dateLineCalendars.
  bool printDateLines(calendar::DayNumber day);
  // The end of a day: its blank lines with the separator lines among them, the bottom
  // line (after which no head is printed at a page start).
  bool printDayEnd(calendar::DayNumber day);

  // The width of an appointment's text: the line less the margin, the indent and, with
  // a time, the six columns of the time.
  int textWidth(bool hasTime) const;
  // The lines an appointment's (expanded) text is expected to take.
  int appointmentLines(std::string_view text, bool hasTime) const;
  // The appointments of a day stand in the appointment attribute, at the left indent.
  bool startAppointments();
  bool endAppointments();
  // One appointment: "hh:mm " and the text beside it when it has a time (hour noHour:
  // none), then the text as a justified and hyphenated paragraph; the print head stands
  // at the left indent again after it.
  bool printAppointmentText(int hour, int minute, std::string_view text, calendar::DayNumber day);
  // The lines of a paragraph (an empty text prints nothing).
  bool printParagraph(std::string text, calendar::DayNumber day, bool hasTime);
  // A note's text set to the width at the left indent; `expand` fills the placeholders
  // of each word.
  bool printNote(std::string_view noteText, const std::function<std::string(std::string_view)>& expand,
                 calendar::DayNumber day);

 private:
  // Prints the text and ends its line (as printText and newLine do).
  bool endLine(std::string_view text, calendar::DayNumber day);
  bool sendItem(const OverviewItem& item);
  bool weekStartsOn(const calendar::CalendarDefinition& c, calendar::DayNumber day) const;

  Printer& printer_;
  const PrintSettings& s_;
  const calendar::CalendarSet& calendars_;
  int lines_ = 0;
};

}  // namespace printing
