/*
 * Prints an overview of a period day by day, with appointments and notes as the settings ask.
 * printDailyOverview settles the period and runs the loop: for each day it feeds the page and
 * prints the head where due, has DayCollection gather the day's entries from the files, and passes
 * them to DailyOverview::printDay, which lays them out through OverviewPage. Failures travel back
 * as false and end the loop, after which the job is abandoned. Days must be taken in ascending
 * order, because DayCollection only moves forward through what it has read.
 */
#include "printing/daily_overview.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "appointments/appointment_list.h"
#include "appointments/appointment_store.h"
#include "appointments/today_list.h"
#include "calendar_views/placeholders.h"
#include "common/prompter.h"
#include "common/search_pattern.h"
#include "notes/note_file.h"
#include "platform/cp437.h"
#include "printing/overview_page.h"

namespace printing {
namespace {

using appointments::Appointment;
using appointments::AppointmentList;
using calendar::DayNumber;

void showError(std::string_view text) {
  common::prompter().showMessage(common::MessageKind::error, text, common::buttonOK);
}

// The appointments of one day from every file, in the order of an appointment list.
// Each file is read a stretch of days at a time, so that several files do not take
// turns at opening their record files for every day.
class DayCollection {
 public:
  DayCollection(const std::vector<storage::AppointmentFile*>& files, DayNumber lastDay) : lastDay_(lastDay) {
    for (storage::AppointmentFile* f : files) {
      if (f == nullptr) continue;
      // Null entries were skipped above, so load can use every source without a check.
      sources_.push_back(Source{f, std::make_unique<AppointmentList>()});
      sources_.back().stretch->file = f;
    }
  }

  // False when a file could not be read (the user gave up in the file-error dialog).
  bool load(DayNumber day, AppointmentList& into) {
    into.clear();
    for (Source& s : sources_) {
      // With lastDay_ 1050, asking for day 1000 reads 1000 to 1031, and asking for 1032 reads 1032
      // to 1050. The days between are served from memory. The first read relies on noDate lying
      // below the days asked for.
      if (day > s.loadedTo) {
        s.stretch->clear();
        s.next = 0;
        s.loadedTo = std::min(lastDay_, day + stretchDays - 1);
        if (!appointments::loadPeriod(*s.stretch, day, s.loadedTo, everyText_, true)) return false;
      }
      while (s.next < s.stretch->size() && s.stretch->at(s.next).key().day < day) ++s.next;
      // next stays behind the last entry taken, so each stretch is walked once. Asking for an
      // earlier day, or for the same one twice, would miss entries already passed.
      for (; s.next < s.stretch->size() && s.stretch->at(s.next).key().day == day; ++s.next)
        into.insert(s.stretch->at(s.next));
    }
    return true;
  }

 private:
  static constexpr DayNumber stretchDays = 32;
  // One file with the stretch read from it: next is the position of the first entry not yet
  // passed, loadedTo the last day the stretch covers.
  struct Source {
    storage::AppointmentFile* file;
    std::unique_ptr<AppointmentList> stretch;
    std::size_t next = 0;
    DayNumber loadedTo = calendar::noDate;
  };
  std::vector<Source> sources_;
  DayNumber lastDay_;
  std::string everyText_ = common::compilePattern("", true);
};

class DailyOverview {
 public:
  DailyOverview(Printer& printer, const PrintSettings& settings, const calendar::CalendarSet& calendars,
                DayNumber today)
      : s_(settings), calendars_(calendars), today_(today), page_(printer, settings, calendars) {}

  OverviewPage& page() { return page_; }

  // One day: the page planned for it, its date lines, appointments and notes, and its
  // closing lines.
  bool printDay(DayNumber day, const AppointmentList& list) {
    const bool withAppointments = s_.insertAppointments != 0;
    const bool withNotes = s_.insertNotes != 0;
    // Expanded once and kept, since the texts serve both the line count and the printing. texts_
    // runs parallel to list, but stays empty when appointments are not wanted, so it may be
    // indexed by list position only under withAppointments.
    texts_.clear();
    if (withAppointments)
      for (std::size_t i = 0; i < list.size(); ++i) texts_.push_back(overviewText(list.at(i), calendars_, today_));

    if (s_.overviewPageFeed != feedNone) {
      int needed = page_.dayLinesEstimate(day);
      for (std::size_t i = 0; i < texts_.size(); ++i) needed += page_.appointmentLines(texts_[i], list.at(i).hasTime());
      page_.linesNeeded = needed;
      // Keeps a day together where possible. With 66 lines per page, margins of 3 and 3 and the
      // counter at 40, a day of 25 lines makes 65, more than 60, and goes to a new page. A day
      // needing more than 66 lines starts where it is, as a new page would not hold it either.
      if (page_.lineCounter() + needed > s_.overviewLinesPerPage - s_.overviewTopMargin - s_.overviewBottomMargin &&
          needed <= s_.overviewLinesPerPage) {
        if (!page_.newPage()) return false;
        if (s_.headAtPageStart != 0 && page_.headFitsOnPage(day) && !page_.printHead(day)) return false;
      }
    }
    if (!page_.printDateLines(day)) return false;

    bool anyNote = false;
    // The appointment block is opened for notes alone too, but only if at least one entry has a
    // note; the search ends at the first.
    for (std::size_t i = 0; i < list.size() && withNotes && !anyNote; ++i) anyNote = list.at(i).record.noteNumber > 0;
    if ((withAppointments && !list.empty()) || anyNote) {
      if (!page_.startAppointments()) return false;
      for (std::size_t i = 0; i < list.size(); ++i) {
        const Appointment& a = list.at(i);
        if (withAppointments) {
          // An entry without a time is passed with noHour in place of its hour.
          const int hour = a.hasTime() ? a.record.key.hour : noHour;
          if (!page_.printAppointmentText(hour, a.record.key.minute, texts_[i], day)) return false;
        }
        if (withNotes && !printOverviewNote(page_, a, calendars_, today_, day)) return false;
      }
      if (!page_.endAppointments()) return false;
    }
    return page_.printDayEnd(day);
  }

 private:
  const PrintSettings& s_;
  const calendar::CalendarSet& calendars_;
  DayNumber today_;
  OverviewPage page_;
  std::vector<std::string> texts_;
};

bool firstOfMonth(const calendar::CalendarDefinition& c, DayNumber day) {
  int d = 0, m = 0, y = 0;
  c.dayNumberToDate(day, d, m, y);
  return d == 1;
}

// Tells a Monday by the day before it being a Sunday.
bool firstOfWeek(const calendar::CalendarDefinition& c, DayNumber day) {
  int d = 0, m = 0, y = 0;
  c.dayNumberToDate(day - 1, d, m, y);
  return c.weekday(d, m, y) == calendar::sunday;
}

}  // namespace

std::string overviewText(const Appointment& a, const calendar::CalendarSet& calendars, DayNumber today) {
  return calendar_views::expandPlaceholders(a.record.text, a.record, calendars, today,
                                            calendar_views::TextOrigin::ownText);
}

bool printOverviewNote(OverviewPage& page, const Appointment& a, const calendar::CalendarSet& calendars,
                       DayNumber today, DayNumber day) {
  // Having no note counts as success, so the caller's loop goes on to the next entry.
  if (a.record.noteNumber <= 0 || a.file == nullptr) return true;
  std::string text;
  const std::string name = notes::noteFileName(a.record.noteNumber, notes::notesDirectoryName(a.file->dataName));
  // Only NoteRead::failed stops the printing; after any other result the contents of text are
  // printed.
  if (notes::readNoteFile(name, std::string::npos, false, text) == notes::NoteRead::failed) return false;
  return page.printNote(text, [&](std::string_view word) {
    return calendar_views::expandPlaceholders(word, a.record, calendars, today, calendar_views::TextOrigin::otherText);
  }, day);
}

OverviewResult printDailyOverview(Printer& printer, const PrintSettings& settings,
                                  const calendar::CalendarSet& calendars,
                                  const std::vector<storage::AppointmentFile*>& files, OverviewPeriod& period,
                                  const OverviewOptions& options) {
  const calendar::CalendarDefinition* main = calendars.mainCalendar();
  if (main == nullptr) {
    showError("\x03" "Kein Kalender geladen!");
    return OverviewResult::noCalendar;
  }
  // period belongs to the caller, who sees the dates filled in and put in order. An open end
  // becomes the main calendar's current date, which need not be options.today.
  if (period.from == calendar::noDate) period.from = main->currentDate();
  if (period.to == calendar::noDate) period.to = main->currentDate();
  if (period.to < period.from) std::swap(period.from, period.to);
  // Checked before the job starts, so that a period the calendar does not cover sends
  // nothing to the printer.
  if (!main->isValidDayNumber(period.from) || !main->isValidDayNumber(period.to)) {
    showError("\x03" "Hauptkalender nicht für eingestellte Periode gültig!"_cp);
    return OverviewResult::outsideCalendar;
  }

  const DayNumber today = options.today != calendar::noDate ? options.today : appointments::systemToday();
  DailyOverview job(printer, settings, calendars, today);
  const bool collect = settings.insertAppointments != 0 || settings.insertNotes != 0;
  // Without appointments and notes no file is handed over and load is not called; day then stays
  // empty and printDay prints just the date and closing lines.
  DayCollection collection(collect ? files : std::vector<storage::AppointmentFile*>{}, period.to);
  AppointmentList day;
  bool ok = job.page().startJob();
  bool stopped = false;
  for (DayNumber d = period.from; ok && d <= period.to; ++d) {
    if (options.beforeDay && !options.beforeDay(d, period)) {
      stopped = true;
      break;
    }
    // The first day gets no feed of its own. For later days the feed comes before the headDue
    // question, so that the head is judged on the page the day will stand on.
    if (d != period.from) {
      const std::uint8_t feed = settings.overviewPageFeed;
      if (feed == feedDaily || (feed == feedMonthly && firstOfMonth(*main, d)) ||
          (feed == feedWeekly && firstOfWeek(*main, d)))
        ok = job.page().newPage();
    }
    if (ok && job.page().headDue(d)) ok = job.page().printHead(d);
    if (ok && collect) ok = collection.load(d, day);
    if (ok) ok = job.printDay(d, day);
  }
  // A file that failed, or the stop, ends the job without its end codes; a job the
  // channel stopped itself (a failed write, Esc) is stopped already.
  if (!ok || stopped) printer.channel.abandonJob();
  // Called after an abandoned job as well. A stop by beforeDay is reported as stopped whatever
  // this returns; otherwise a failure here turns the result into failed, even if every day was
  // printed.
  const bool ended = printer.endPrintJob();
  if (stopped) return OverviewResult::stopped;
  return ok && ended ? OverviewResult::printed : OverviewResult::failed;
}

}  // namespace printing
