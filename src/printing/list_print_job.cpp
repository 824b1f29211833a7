#include "printing/list_print_job.h"

#include <cstdio>
#include <string>

#include "appointments/today_list.h"
#include "common/prompter.h"
#include "printing/daily_overview.h"
#include "printing/overview_page.h"

namespace printing {

namespace {

using appointments::Appointment;
using calendar::DayNumber;

class ListPrintJob {
 public:
  ListPrintJob(Printer& printer, const calendar::CalendarSet& calendars, const PrintSettings& settings,
               const PrintProgress& progress)
      : printer_(printer), channel_(printer.channel), calendars_(calendars),
        main_(*calendars.mainCalendar()), s_(settings), page_(printer, settings, calendars),
        report_(printer.channel, progress), today_(appointments::systemToday()) {}

  bool run(const appointments::AppointmentList& list, bool all) {
    bool printing = page_.startJob();
    for (std::size_t i = 0; i < list.size() && printing; ++i) {
      const Appointment& a = list.at(i);
      if (all || a.marked) printing = printAppointment(a);
      report_.report(static_cast<int>(i) + 1, static_cast<int>(list.size()));
    }
    // A note that could not be read stops the job as a failed write does.
    if (!printing) channel_.abandonJob();
    const bool ended = printer_.endPrintJob();
    return printing && ended;
  }

 private:
  // The limit of the planned page breaks: a block that would reach past it starts a
  // new page, unless it is longer than a page anyway.
  bool breakPlanned() const {
    const int limit = s_.overviewLinesPerPage - s_.overviewTopMargin - s_.overviewBottomMargin;
    return page_.lineCounter() + page_.linesNeeded > limit && page_.linesNeeded <= s_.overviewLinesPerPage;
  }

  bool printAppointment(const Appointment& a) {
    const DayNumber d = a.key().day;
    int day = 0, month = 0, year = 0;
    main_.dayNumberToDate(d, day, month, year);

    // The previous day closes: its blank lines, separators and bottom line, on a new
    // page when they would not fit on this one; no head within them.
    const bool sameDay = day == lastDay_ && month == lastMonth_ && year == lastYear_;
    if (lastYear_ != 0 && !sameDay) {
      if (s_.dayBlankLines + page_.lineCounter() >= s_.overviewLinesPerPage && !page_.newPage()) return false;
      if (!page_.printDayEnd(calendar::noDate)) return false;
    }
    bool newMonth = false;
    if (month != lastMonth_ || year != lastYear_) {
      lastMonth_ = month;
      lastYear_ = year;
      newMonth = true;
      if (!page_.printHead(d)) return false;
    }
    if (day != lastDay_ || newMonth) {
      lastDay_ = day;
      // The day's own lines (not its appointments) decide whether it starts a new page.
      page_.linesNeeded = page_.dayLinesEstimate(d);
      if (breakPlanned() && !page_.newPage()) return false;
      if (!page_.printDateLines(d)) return false;
      for (const calendar::CalendarDefinition* c : page_.dateLineCalendars(d))
        page_.linesNeeded += page_.dateLineLines(page_.dayItems(*c, d));
    }

    const bool hasTime = a.hasTime();
    const AttributeCodes codes = printer_.attributeCodes(s_.appointmentAttr);
    const int indent = s_.leftIndent + s_.overviewLeftMargin;
    if (!channel_.restartLine(indent) || !channel_.printText(codes.start)) return false;
    const std::string text = overviewText(a, calendars_, today_);
    page_.linesNeeded += page_.appointmentLines(text, hasTime);
    if (breakPlanned() && !page_.newPage()) return false;
    if (hasTime) {
      char time[8];
      std::snprintf(time, sizeof time, "%02d:%02d ", a.record.key.hour % 100, a.record.key.minute % 100);
      if (!channel_.printText(time) || !channel_.restartLine(indent + 6)) return false;
    }
    if (!page_.printParagraph(text, d, hasTime)) return false;
    // A time without a text still ends its line, so that nothing is printed over it.
    if (hasTime && text.empty() && !page_.newLine(d)) return false;
    if (s_.insertNotes != 0 && a.record.noteNumber > 0) {
      if (hasTime && !channel_.restartLine(indent)) return false;
      if (!printOverviewNote(page_, a, calendars_, today_, d)) return false;
    }
    return channel_.printText(codes.end) && channel_.restartLine(s_.overviewLeftMargin);
  }

  Printer& printer_;
  PrinterChannel& channel_;
  const calendar::CalendarSet& calendars_;
  const calendar::CalendarDefinition& main_;
  const PrintSettings& s_;
  OverviewPage page_;
  ProgressReport report_;
  const DayNumber today_;
  // The date of the last appointment printed; a year of 0: none yet.
  int lastDay_ = 0, lastMonth_ = 0, lastYear_ = 0;
};

}  // namespace

bool printAppointmentList(Printer& printer, const calendar::CalendarSet& calendars,
                          const appointments::AppointmentList& list, bool all, const PrintSettings& settings,
                          const PrintProgress& progress) {
  if (calendars.mainCalendar() == nullptr) {
    common::prompter().showMessage(common::MessageKind::error, "\x03" "Kein Kalender geladen!", common::buttonOK);
    return false;
  }
  ListPrintJob job(printer, calendars, settings, progress);
  return job.run(list, all);
}

}  // namespace printing
