/*
 * Prints a year as rows of months side by side, with an optional holiday list below. The job first
 * lays the whole year out in memory, builds the list entries and works out the number of lines,
 * and only then prints from top to bottom. All output goes through text and line, which fall
 * silent after the first failed write. The line counter decides where pages end and a second count
 * feeds the progress report, so printed lines have to be added to both.
 */
#include "printing/year_calendar_job.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include "common/prompter.h"
#include "platform/cp437.h"

namespace printing {

namespace {

using calendar::CalendarDefinition;
using F = PrinterFunction;

// Sizes of the grid. run clamps the calendar's own numbers to them, because the grid is indexed
// without a check.
constexpr int maxMonths = 13;
constexpr int maxWeekdays = 10;
// Enough for 31 days in weeks of seven: a month starting on the last position has 1 day in the
// first column, 28 in the next four and 2 in the sixth.
constexpr int weekColumns = 6;
// Width of what stands left of the frame: "Woche:" and a space, or a weekday label of 3 and 4
// spaces.
constexpr int labelWidth = 7;
constexpr int blockWidth = 3 * weekColumns;  // 18
constexpr std::size_t maxListEntry = 40;

// The frame characters (code page 437).
constexpr char outerVertical = '\xBA', innerVertical = '\xB3';
constexpr char topLeft = '\xC9', doubleHorizontal = '\xCD', topJunction = '\xD1', topRight = '\xBB';
constexpr char middleLeft = '\xC7', singleHorizontal = '\xC4', middleJunction = '\xC5', middleRight = '\xB6';
constexpr char bottomLeft = '\xC8', bottomJunction = '\xCF', bottomRight = '\xBC';
// With a thirteenth month below the first column, the bottom line of the last row
// opens downwards there: its first junction is printed over with the opening one.
constexpr char leftTee = '\xCC', downJunction = '\xCB', backspace = '\x08';

// Pads but does not cut: 5 in width 2 gives " 5", 123 in width 2 stays "123".
std::string rightAligned(int value, std::size_t width) {
  std::string s = std::to_string(value);
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

struct Cell {
  std::uint8_t day = 0;  // 0: empty
  PrintAttributes attributes = 0;
};

// The year laid out: per month, weekday position (from 1) and week column (from 1)
// the day and its attributes, and for every day of the year its date.
struct MonthGrid {
  std::array<std::array<std::array<Cell, weekColumns>, maxWeekdays>, maxMonths> cells{};
  // Arguments count from 1 and must lie within the grid sizes.
  Cell& at(int month, int position, int column) { return cells[month - 1][position - 1][column - 1]; }
  const Cell& at(int month, int position, int column) const { return cells[month - 1][position - 1][column - 1]; }
};

struct DayOfYear {
  int day = 0, month = 0;
};

// Made for one run. The printer, calendar and settings are held by reference and must outlive the
// job.
class YearCalendarJob {
 public:
  YearCalendarJob(Printer& printer, const CalendarDefinition& calendar, int year, const PrintSettings& settings,
                  const PrintProgress& progress)
      : printer_(printer), channel_(printer.channel), calendar_(calendar), settings_(settings), year_(year),
        report_(printer.channel, progress) {}

  bool run();

 private:
  // ---- what is printed, in the order of the sheet
  void fillGrid();
  void printTitle();
  void printMonthRow(int first, int last);
  void printMonthNames(int first, int last);
  void printWeekNumbers(int first, int last);
  void printWeekday(int position, int first, int last);
  void printHolidayList();
  std::string frameLine(char left, char fill, char junction, char right, int months) const;
  std::string bottomLine(int months) const;
  std::vector<std::string> holidayEntries() const;

  // ---- writing: nothing more once a write failed
  void text(const std::string& bytes) {
    // Once ok_ is false it stays false, so callers can go on printing without testing each write.
    if (ok_) ok_ = channel_.printText(bytes);
  }
  void line(const std::string& bytes) {
    if (ok_) ok_ = channel_.printLine(bytes);
  }
  // A calendar line is done: the counter grows and the page may end.
  void lineDone();
  void pageEnd();
  // Without a frame a space takes the place of the line, so the columns do not move.
  char outer() const { return settings_.yearFrame ? outerVertical : ' '; }
  char inner() const { return settings_.yearFrame ? innerVertical : ' '; }
  // yearHolidays is 0 for all rules, 1 for the active ones and 2 for none.
  bool listed(const calendar::HolidayRule& rule) const {
    return settings_.yearHolidays == 0 || (settings_.yearHolidays == 1 && rule.rule.active);
  }
  // A negative index or one past the last rule gives null, which callers skip.
  const calendar::HolidayRule* rule(std::int16_t index) const {
    const auto& rules = calendar_.holidayRules();
    return index >= 0 && static_cast<std::size_t>(index) < rules.size() ? &rules[static_cast<std::size_t>(index)]
                                                                       : nullptr;
  }
  int totalLines(std::size_t entries) const;

  Printer& printer_;
  PrinterChannel& channel_;
  const CalendarDefinition& calendar_;
  const PrintSettings& settings_;
  const int year_;
  ProgressReport report_;

  std::unique_ptr<MonthGrid> grid_;
  std::vector<DayOfYear> days_;  // index 0 = day of the year 1
  int months_ = 12;
  int weekdays_ = 7;
  int perRow_ = 3;
  // Lines used on the present page, top margin included; done_ in contrast runs through the whole
  // job.
  int counter_ = 0;
  int done_ = 0, total_ = 0;
  bool ok_ = true;
};

bool YearCalendarJob::run() {
  // Both values are brought into the grid's range before fillGrid uses them.
  months_ = std::clamp(calendar_.monthsInYear(year_), 1, maxMonths);
  weekdays_ = std::clamp(static_cast<int>(calendar_.weekdayNames().size()), 1, maxWeekdays);
  perRow_ = settings_.yearFourMonths ? 4 : 3;
  grid_ = std::make_unique<MonthGrid>();
  fillGrid();
  const std::vector<std::string> entries = holidayEntries();
  total_ = totalLines(entries.size());

  counter_ = settings_.yearTopMargin;
  ok_ = printer_.beginPrintJob(settings_.yearPica != 0, settings_.yearNlq != 0, settings_.yearLinesPerPage,
                               settings_.yearLeftMargin, settings_.yearTopMargin);
  printTitle();
  // Four rows of three months or three rows of four. With three in a row, row 1 covers months 4 to
  // 6.
  const int rows = 12 / perRow_;
  for (int row = 0; row < rows && ok_; ++row) printMonthRow(row * perRow_ + 1, row * perRow_ + perRow_);
  // A thirteenth month gets a block of its own below the first column. It needs no top line,
  // because bottomLine has already opened the frame there.
  if (months_ == maxMonths && ok_) {
    printMonthNames(maxMonths, maxMonths);
    printWeekNumbers(maxMonths, maxMonths);
    for (int p = 1; p <= weekdays_; ++p) printWeekday(p, maxMonths, maxMonths);
    line(settings_.yearFrame ? frameLine(bottomLeft, doubleHorizontal, bottomJunction, bottomRight, 1) : "");
    lineDone();
  }
  // The holiday list, after two empty lines.
  line("");
  line("");
  counter_ += 2;
  done_ += 2;
  report_.report(done_, total_);
  pageEnd();
  if (settings_.yearHolidays != 2 && ok_) {
    // The codes are switched on once around the whole list, not for single entries.
    const AttributeCodes codes = printer_.attributeCodes(settings_.yearHolidayListAttr);
    text(codes.start);
    for (std::size_t i = 0; i < entries.size() && ok_; ++i) {
      text(entries[i]);
      // With one column each entry ends its line. With two, only the second of a pair does, at i =
      // 1, 3, 5, and the blank lines follow there.
      if (settings_.yearHolidayColumns == 0 || i % 2 == 1) {
        line("");
        lineDone();
        for (int b = 0; b < settings_.yearHolidayBlankLines; ++b) {
          line("");
          lineDone();
        }
      }
    }
    text(codes.end);
  }
  grid_.reset();
  // Called even after a failed write, so that a job once begun is also ended; success needs both
  // results.
  const bool ended = printer_.endPrintJob();
  return ok_ && ended;
}

void YearCalendarJob::fillGrid() {
  int dayOfYear = 1;
  for (int month = 1; month <= months_; ++month) {
    // Weekdays count from 0, positions from 1. With 7 weekdays and a first day at position 4, day
    // 4 lands on position 7 and day 5 on position 1 of column 2.
    int p = calendar_.weekday(1, month, year_) + 1;
    int k = 1;
    const int length = std::clamp(calendar_.daysInMonth(month, year_), 0, 31);
    for (int day = 1; day <= length; ++day) {
      // A day outside the grid gets no cell but is still counted below, so the day numbers after
      // it stay right.
      if (p <= maxWeekdays && k <= weekColumns) {
        Cell& cell = grid_->at(month, p, k);
        cell.day = static_cast<std::uint8_t>(day);
        // The weekday constants count from 0, hence p - 1.
        if (p - 1 == calendar::saturday) cell.attributes = settings_.yearSaturdayAttr;
        else if (p - 1 == calendar::sunday) cell.attributes = settings_.yearSundayAttr;
        if (settings_.yearHolidays != 2) {
          const calendar::HolidaySlots slots = calendar_.holidaysOfDay(dayOfYear, year_);
          bool marked = false;
          for (std::int16_t index : slots.index) {
            // A negative index ends the used slots.
            if (index < 0) break;
            const calendar::HolidayRule* r = rule(index);
            if (r != nullptr && (settings_.yearHolidays == 0 || r->rule.active)) marked = true;
          }
          // Set after the weekend attribute, so a holiday on a Sunday is printed as a holiday.
          if (marked) cell.attributes = settings_.yearHolidayAttr;
        }
      }
      // Holds the day at index dayOfYear - 1; holidayEntries relies on this to get back from the
      // index to the date.
      days_.push_back(DayOfYear{day, month});
      ++dayOfYear;
      if (++p > weekdays_) {
        p = 1;
        ++k;
      }
    }
  }
}

std::vector<std::string> YearCalendarJob::holidayEntries() const {
  std::vector<std::string> entries;
  if (settings_.yearHolidays == 2) return entries;
  std::size_t longest = 0;
  for (const calendar::HolidayRule& r : calendar_.holidayRules()) longest = std::max(longest, r.name.size());
  // The date part " 5. 12.: " takes 9 characters and 2 more keep two columns apart. A longest name
  // of 20 gives a width of 31. The longest name is taken from all rules, listed or not.
  const std::size_t width = std::min(longest + 11, maxListEntry);
  for (std::size_t i = 0; i < days_.size(); ++i) {
    const calendar::HolidaySlots slots = calendar_.holidaysOfDay(static_cast<int>(i) + 1, year_);
    for (std::int16_t index : slots.index) {
      if (index < 0) break;
      const calendar::HolidayRule* r = rule(index);
      if (r == nullptr || !listed(*r)) continue;
      std::string entry = rightAligned(days_[i].day, 2) + ". " + rightAligned(days_[i].month, 2) + ".: " + r->name;
      if (entry.size() < width) entry.append(width - entry.size(), ' ');
      // Padding alone does not shorten a long name: with 35 characters the entry has 44 and is cut
      // to 40.
      if (entry.size() > maxListEntry) entry.resize(maxListEntry);
      entries.push_back(std::move(entry));
    }
  }
  return entries;
}

// Must agree with what the print methods add to done_, or the progress would not end at the total.
// Seven weekdays with week numbers make a block of 10; at three months in a row that is 4 + 4 * 10
// + 2 = 46 lines before the list.
int YearCalendarJob::totalLines(std::size_t entries) const {
  const int block = 2 + (settings_.yearWeekNumbers ? 1 : 0) + weekdays_;  // names, week numbers, weekdays, frame
  int lines = 4 + (12 / perRow_) * block + (months_ == maxMonths ? block : 0) + 2;
  if (settings_.yearHolidays != 2) {
    // In two columns a line is counted only with the second entry of a pair, as run does it: 6
    // entries make 3 lines.
    const int listLines = settings_.yearHolidayColumns == 0 ? static_cast<int>(entries)
                                                            : static_cast<int>(entries / 2);
    lines += listLines * (1 + settings_.yearHolidayBlankLines);
  }
  return lines;
}

void YearCalendarJob::printTitle() {
  const PrinterDriver& d = printer_.driver;
  // The attributes are switched off in the reverse of the order in which they were switched on.
  line(std::string(labelWidth, ' ') + d.code(F::doubleStrikeOn) + d.code(F::wideOn) + d.code(F::boldOn) +
       d.code(F::tallOn) + rightAligned(year_, 5) + d.code(F::tallOff) + d.code(F::boldOff) + d.code(F::wideOff) +
       d.code(F::doubleStrikeOff) + "\r\n");
  // The tall title and the extra line end in its text count as three lines, though line is called
  // once.
  counter_ += 3;
  // Without a frame an empty line is printed instead, so the line count does not depend on the
  // setting.
  line(settings_.yearFrame ? frameLine(topLeft, doubleHorizontal, topJunction, topRight, perRow_) : "");
  counter_ += 1;
  done_ += 4;
  report_.report(done_, total_);
}

void YearCalendarJob::printMonthRow(int first, int last) {
  printMonthNames(first, last);
  printWeekNumbers(first, last);
  for (int p = 1; p <= weekdays_; ++p) printWeekday(p, first, last);
  // The rows cover twelve places even when the calendar has fewer months; the places left over
  // stay blank.
  const bool lastRow = last == 12;
  if (!settings_.yearFrame) line("");
  else if (lastRow) line(bottomLine(last - first + 1));
  else line(frameLine(middleLeft, singleHorizontal, middleJunction, middleRight, last - first + 1));
  lineDone();
}

// The names are sent block by block, and only the last month ends the line.
void YearCalendarJob::printMonthNames(int first, int last) {
  const AttributeCodes codes = printer_.attributeCodes(settings_.yearMonthAttr);
  std::string block = std::string(labelWidth, ' ') + outer();
  for (int month = first; month <= last; ++month) {
    // A name longer than the block is cut, so that the columns keep their places.
    std::string name = month <= months_ ? calendar_.monthName(month) : std::string();
    if (name.size() > blockWidth - 1) name.resize(blockWidth - 1);
    // One space, the name and the padding fill the 18 columns: "Januar" takes 1 + 6 + 11. The
    // codes are not part of that sum, and the padding stands outside them so that it is printed
    // plain.
    block += ' ' + codes.start + name + codes.end;
    if (name.size() < blockWidth - 1) block.append(blockWidth - 1 - name.size(), ' ');
    if (month < last) {
      block += inner();
      text(block);
      block.clear();
    } else {
      block += outer();
      line(block);
    }
  }
  lineDone();
}

void YearCalendarJob::printWeekNumbers(int first, int last) {
  if (!settings_.yearWeekNumbers) return;
  const AttributeCodes codes = printer_.attributeCodes(settings_.yearWeekNumberAttr);
  text(codes.start + "Woche:" + codes.end + ' ' + outer());
  for (int month = first; month <= last; ++month) {
    std::string block = codes.start;
    for (int k = 1; k <= weekColumns; ++k) {
      int week = 0;
      if (month <= months_) {
        // The first column asks for the 1st of the month, because position 1 is empty there when
        // the month starts later in the week. The other columns ask for the day at position 1, and
        // a column without one stays blank.
        if (k == 1) {
          week = calendar_.weekNumber(1, month, year_);
        } else if (int day = grid_->at(month, 1, k).day; day != 0) {
          week = calendar_.weekNumber(day, month, year_);
        }
      }
      // Three characters wide like the day cells below, so the numbers stand above their columns.
      block += week != 0 ? rightAligned(week, 3) : std::string(3, ' ');
    }
    block += codes.end;
    if (month < last) {
      text(block + inner());
    } else {
      line(block + outer());
    }
  }
  lineDone();
}

void YearCalendarJob::printWeekday(int position, int first, int last) {
  const std::string name = calendar_.weekdayName(position - 1);
  std::string label;
  // The label is three characters wide in all cases: "Montag" gives "Mo.", "M" gives " M." and an
  // empty name gives blanks.
  if (name.empty() || name == " " || name.starts_with("  ")) label = "   ";
  else if (name.size() == 1) label = ' ' + name + '.';
  else label = name.substr(0, 2) + '.';
  const AttributeCodes codes = printer_.attributeCodes(settings_.yearWeekdayAttr);
  text(codes.start + label + codes.end + std::string(4, ' ') + outer());
  for (int month = first; month <= last && ok_; ++month) {
    for (int k = 1; k <= weekColumns; ++k) {
      // Months past the end of the year have cells too, with day 0, and so print as blanks.
      const Cell& cell = grid_->at(month, position, k);
      // Each cell switches its own attributes on and off, so a marked day does not affect its
      // neighbour. Six cells of three columns fill the block.
      const AttributeCodes cellCodes = printer_.attributeCodes(cell.attributes);
      text(cellCodes.start + (cell.day != 0 ? rightAligned(cell.day, 3) : std::string(3, ' ')) + cellCodes.end);
    }
    if (month < last) text(std::string(1, inner()));
    else line(std::string(1, outer()));
  }
  lineDone();
}

// For three months the line is 7 + 1 + 3 * 18 + 3 = 65 columns wide.
std::string YearCalendarJob::frameLine(char left, char fill, char junction, char right, int months) const {
  std::string s = std::string(labelWidth, ' ') + left;
  for (int m = 0; m < months; ++m) {
    s.append(blockWidth, fill);
    s += m + 1 < months ? junction : right;
  }
  return s;
}

// Writes the first and the last block itself and loops over those between, so it needs at least
// two months; the rows of three or four satisfy this.
std::string YearCalendarJob::bottomLine(int months) const {
  const bool thirteen = months_ == maxMonths;
  std::string s = std::string(labelWidth, ' ') + (thirteen ? leftTee : bottomLeft);
  s.append(blockWidth, doubleHorizontal);
  // Three bytes that take one column on paper, so the string is longer than the printed line.
  if (thirteen) s += std::string{bottomJunction, backspace, downJunction};
  else s += bottomJunction;
  for (int m = 2; m < months; ++m) {
    s.append(blockWidth, doubleHorizontal);
    s += bottomJunction;
  }
  s.append(blockWidth, doubleHorizontal);
  s += bottomRight;
  return s;
}

void YearCalendarJob::lineDone() {
  ++counter_;
  report_.report(++done_, total_);
  pageEnd();
}

void YearCalendarJob::pageEnd() {
  // With 66 lines to the page and a bottom margin of 6, the page ends as soon as the counter
  // reaches 60.
  if (!ok_ || counter_ < settings_.yearLinesPerPage - settings_.yearBottomMargin) return;
  text(printer_.driver.code(F::formFeedCode));
  // The top margin is printed with line and not lineDone: it is no part of the total, and counting
  // it there would call this method again.
  for (int i = 0; i < settings_.yearTopMargin; ++i) line("");
  counter_ = settings_.yearTopMargin;
}

// Spaces around the number are dropped, and the rest must be digits to the end, with a minus sign
// allowed: " 2027 " gives 2027, while "20 27", "2027x", blanks alone and a number too large for
// int are refused.
bool wholeNumber(std::string_view text, int& value) {
  const std::size_t from = text.find_first_not_of(' ');
  if (from == std::string_view::npos) return false;
  text = text.substr(from, text.find_last_not_of(' ') - from + 1);
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

void tellError(const std::string& message) {
  common::prompter().showMessage(common::MessageKind::error, message, common::buttonOK);
}

std::string invalidYearMessage(std::string_view typed) {
  return std::string("\x03" "Hauptkalender für "_cp) + std::string(typed) + std::string(" ungültig!"_cp);
}

}  // namespace

// 0 stands for a refused text; the message has been shown by then, so the caller only has to stop.
int yearOfText(const CalendarDefinition& calendar, std::string_view text) {
  int year = 0;
  if (!wholeNumber(text, year)) {
    tellError(std::string("\x03" "Ungültige Eingabe"_cp));
    return 0;
  }
  if (!calendar.isValidYear(year)) {
    // Shows the text as typed, not the number read from it.
    tellError(invalidYearMessage(text));
    return 0;
  }
  return year;
}

bool printYearCalendar(Printer& printer, const CalendarDefinition& calendar, int year, const PrintSettings& settings,
                       const PrintProgress& progress) {
  // Tested here as well, for callers whose year did not come through yearOfText. Nothing has been
  // sent to the printer at this point.
  if (!calendar.isValidYear(year)) {
    tellError(invalidYearMessage(std::to_string(year)));
    return false;
  }
  YearCalendarJob job(printer, calendar, year, settings, progress);
  return job.run();
}

}  // namespace printing
