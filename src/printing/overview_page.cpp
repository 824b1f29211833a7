/*
 * Lays out and prints the pages of the daily overview: heads, date lines, day ends, appointment
 * texts and notes. The counter lines_ includes the top margin; endLine raises it after a
 * successful write and lets pageEnd decide about a page change, which may print a head and so come
 * back to the same line functions. Passing noDate as the day keeps that head away. The counting
 * methods apply layout rules without printing, so that a caller can compare a block with the space
 * left before sending it. startJob comes first, and a false from a printing method is handed up to
 * end the job.
 */
#include "printing/overview_page.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/cp437.h"

namespace printing {
namespace {

using calendar::CalendarDefinition;
using calendar::DayNumber;

constexpr std::size_t longestItem = 255;

// The characters of the line kinds 0 to 6; 7 (and anything above) is no line.
constexpr std::array<char, 7> ruleCharacters = {'\xDB', '\xDC', '\xCD', '\xC4', '_', '-', ' '};
// Also the bounds check of the table: ruleCharacters may be indexed only with a kind that passed
// here.
bool isRule(std::uint8_t kind) { return kind < ruleCharacters.size(); }

// A number right-aligned in two characters ("%2d"), or with two digits ("%02d").
std::string twoColumns(int n, bool zeros) {
  char text[16];
  std::snprintf(text, sizeof text, zeros ? "%02d" : "%2d", n);
  return text;
}

struct Date {
  int day = 0, month = 0, year = 0;
};
Date dateOf(const CalendarDefinition& c, DayNumber n) {
  Date d;
  c.dayNumberToDate(n, d.day, d.month, d.year);
  return d;
}

// Width in columns, not characters: with attrWide a text of 10 characters takes 20.
int widthOf(const std::string& text, PrintAttributes attributes) {
  const int n = static_cast<int>(text.size());
  return (attributes & attrWide) != 0 ? 2 * n : n;
}

// The lines items are expected to take when laid out from `column` on: an item that
// would pass `room` starts the next line.
int linesOfItems(const std::vector<OverviewItem>& items, int column, int room) {
  // Starts at one, so an empty list still counts as a line. From column 4 in a room of 70, three
  // items of width 30 reach 34 and 64; the third would reach 94 and opens line two.
  int lines = 1;
  for (const OverviewItem& it : items) {
    if (it.width + column > room) {
      ++lines;
      column = it.width;
    } else {
      column += it.width;
    }
  }
  return lines;
}

// Cuts the text before measuring it, so that the width belongs to what is really sent.
OverviewItem item(std::string text, PrintAttributes attributes) {
  if (text.size() > longestItem) text.resize(longestItem);
  // Measured before the return statement moves the text away.
  const int width = widthOf(text, attributes);
  return {std::move(text), attributes, width};
}

}  // namespace

OverviewPage::OverviewPage(Printer& printer, const PrintSettings& settings, const calendar::CalendarSet& calendars)
    : printer_(printer), s_(settings), calendars_(calendars), lines_(settings.overviewTopMargin) {}

bool OverviewPage::startJob() {
  // A fresh page begins at the top margin, not at 0; the page-end test and headDue both rely on
  // this.
  lines_ = s_.overviewTopMargin;
  return printer_.beginPrintJob(s_.overviewPica != 0, s_.overviewNlq != 0, s_.overviewLinesPerPage,
                                s_.overviewLeftMargin, s_.overviewTopMargin);
}

// ---- lines and pages

bool OverviewPage::endLine(std::string_view text, DayNumber day) {
  // A failed write leaves the counter as it was and skips the page-end check.
  if (!printer_.channel.printLine(text)) return false;
  ++lines_;
  return pageEnd(day);
}

bool OverviewPage::newLine(DayNumber day) { return endLine("", day); }

bool OverviewPage::pageEnd(DayNumber day) {
  // With 72 lines per page and a bottom margin of 4, a count of 68 still passes and 69 ends the
  // page.
  if (lines_ <= s_.overviewLinesPerPage - s_.overviewBottomMargin) return true;
  // Without page feed nothing is sent here; just the counter starts over.
  if (s_.overviewPageFeed != feedNone && !newPage()) return false;
  lines_ = s_.overviewTopMargin;
  // The head is repeated only for a real day, and not while headJustPrinted is set. printHead ends
  // its own lines with noDate, so this call cannot nest a head in a head.
  if (!printer_.channel.headJustPrinted && s_.headAtPageStart != 0 && day != calendar::noDate && headFitsOnPage(day))
    return printHead(day);
  return true;
}

// Sends the top margin directly, not through endLine, so that these lines trigger no page-end
// check; the counter is then set to include them. No head is printed here, that is left to pageEnd
// and the callers.
bool OverviewPage::newPage() {
  if (!printer_.channel.printText(printer_.driver.code(PrinterFunction::formFeedCode))) return false;
  for (int i = 0; i < s_.overviewTopMargin; ++i)
    if (!printer_.channel.printLine("")) return false;
  lines_ = s_.overviewTopMargin;
  return true;
}

bool OverviewPage::printRule(std::uint8_t kind, PrintAttributes attributes, int width, int indent, DayNumber day) {
  // No line wanted counts as success, and no line is used up.
  if (!isRule(kind)) return true;
  const AttributeCodes codes = printer_.attributeCodes(attributes);
  // The blanks stand before the start code, so the indent does not carry the attributes.
  std::string text(static_cast<std::size_t>(std::max(indent, 0)), ' ');
  text += codes.start;
  // With a width of 80, an indent of 5 and a left margin of 10, 65 characters are drawn.
  const int count = width - indent - s_.overviewLeftMargin;
  // A negative count must not reach the cast, where it would become a huge length; the line is
  // ended all the same.
  if (count > 0) text.append(static_cast<std::size_t>(count), ruleCharacters[kind]);
  text += codes.end;
  return endLine(text, day);
}

// Leaves the line open: the caller keeps the column and ends the line. Each item brings its own
// start and end codes.
bool OverviewPage::sendItem(const OverviewItem& it) {
  const AttributeCodes codes = printer_.attributeCodes(it.attributes);
  return printer_.channel.printText(codes.start + it.text + codes.end);
}

// ---- the head

bool OverviewPage::weekStartsOn(const CalendarDefinition& c, DayNumber day) const {
  // The first day a calendar covers begins a week when the Sunday is six days later.
  const DayNumber sunday = c.isValidDayNumber(day - 1) ? day - 1 : day + 6;
  // For day 100 this is the date of day 99, or of day 106 when the calendar does not cover 99.
  const Date d = dateOf(c, sunday);
  return c.weekday(d.day, d.month, d.year) == calendar::sunday;
}

bool OverviewPage::headDue(DayNumber day) const {
  // At the top of a page this setting decides before headWhen is looked at, even without a main
  // calendar.
  if (lines_ == s_.overviewTopMargin && s_.headAtPageStart != 0) return true;
  const CalendarDefinition* main = calendars_.mainCalendar();
  if (main == nullptr) return false;
  if (s_.headWhen == headMonthly) return dateOf(*main, day).day == 1;
  if (s_.headWhen == headWeekly) return weekStartsOn(*main, day);
  return false;
}

std::vector<OverviewItem> OverviewPage::headItems(DayNumber day) const {
  std::vector<OverviewItem> items;
  const CalendarDefinition* main = calendars_.mainCalendar();
  if (main == nullptr) return items;
  const Date d = dateOf(*main, day);
  // Taken from the day number itself, so this year and the indiction do not depend on the main
  // calendar's own year.
  const std::int32_t julianYear = CalendarDefinition::julianYear(day);
  struct Part {
    bool present;
    std::string text;
    std::string separator;
  };
  const bool leap = main->isLeapYear(d.year);
  const Part parts[6] = {
      {true, s_.headMonthAsNumber != 0 ? twoColumns(d.month, false) : main->monthName(d.month), " "},
      {true, std::to_string(d.year), ", "},
      {true, std::to_string(main->weekNumber(d.day, d.month, d.year)) + ". Woche", ", "},
      {leap || s_.headLeapYearAlways != 0, leap ? "Schaltjahr" : "kein Schaltjahr", ", "},
      {true, std::to_string(julianYear), ", "},
      {true, std::to_string(CalendarDefinition::indiction(julianYear)), ""},
  };
  // The last part that will really be printed loses its separator. With bits 0, 1 and 3 chosen, no
  // leap year and headLeapYearAlways at 0, last is 1 and the year stands without a comma. With
  // nothing to print it stays -1 and the list is empty.
  int last = -1;
  for (int i = 0; i < 6; ++i)
    if ((s_.headItems & (1u << i)) != 0 && parts[i].present) last = i;
  for (int i = 0; i <= last; ++i) {
    if ((s_.headItems & (1u << i)) == 0 || !parts[i].present) continue;
    items.push_back(item(i == last ? parts[i].text : parts[i].text + parts[i].separator,
                         s_.headItemAttr[static_cast<std::size_t>(i)]));
  }
  return items;
}

// One line of items, 2 blank lines and a rule give 1 + 1 + 2 + 1 = 5.
int OverviewPage::headLines(const std::vector<OverviewItem>& items) const {
  int lines = linesOfItems(items, 0, s_.overviewCharsPerLine);
  if (!items.empty()) ++lines;
  lines += s_.headBlankLines;
  if (isRule(s_.headLineKind)) ++lines;
  return lines;
}

bool OverviewPage::headFitsOnPage(DayNumber day) const {
  return s_.overviewTopMargin + headLines(headItems(day)) <= s_.overviewLinesPerPage - s_.overviewBottomMargin;
}

bool OverviewPage::printHead(DayNumber day) {
  if (!printer_.channel.printLine("")) return false;
  ++lines_;
  if (!pageEnd(calendar::noDate)) return false;

  const std::vector<OverviewItem> items = headItems(day);
  const int perLine = s_.overviewCharsPerLine;
  const int needed = headLines(items);
  // Left for the caller to read; the list job replaces it with the day's estimate after the head.
  // With 72 lines per page, a head of 5 lines moves to a new page from a count of 63 on, as 63 + 5
  // reaches 72 - 4.
  linesNeeded = needed;
  // Continuous paper gets no form feed: the head then starts where it is.
  if (s_.overviewPageFeed != feedNone && lines_ + needed >= s_.overviewLinesPerPage - 4 &&
      lines_ != s_.overviewTopMargin && !newPage())
    return false;

  int column = 0;
  for (const OverviewItem& it : items) {
    // The same breaking rule as in linesOfItems, so the lines printed agree with those counted.
    if (it.width + column > perLine) {
      if (!endLine("", calendar::noDate)) return false;
      column = 0;
    }
    if (!sendItem(it)) return false;
    column += it.width;
  }
  // Runs once more than there are blank lines, because the first line end closes the line of the
  // items.
  for (int i = 0; i <= s_.headBlankLines; ++i)
    if (!newLine(calendar::noDate)) return false;
  if (!printRule(s_.headLineKind, s_.headLineAttr, perLine, 0, calendar::noDate)) return false;
  if (!newLine(calendar::noDate)) return false;
  // Set only after the whole head went out; pageEnd reads it to avoid a second one.
  printer_.channel.headJustPrinted = true;
  return true;
}

// ---- the date lines

std::vector<const CalendarDefinition*> OverviewPage::dateLineCalendars(DayNumber day) const {
  // The main calendar comes first. Calendars that do not cover the day are left out, so the result
  // may be empty. The pointers are borrowed from the calendar set.
  std::vector<const CalendarDefinition*> out;
  const CalendarDefinition* main = calendars_.mainCalendar();
  if (main != nullptr && main->isValidDayNumber(day)) out.push_back(main);
  if (s_.overviewCalendars == calendarsMainAndSecondary) {
    const CalendarDefinition* second = calendars_.secondaryCalendar();
    if (second != nullptr && second != main && second->isValidDayNumber(day)) out.push_back(second);
  } else if (s_.overviewCalendars == calendarsAll) {
    for (const auto& c : calendars_.calendars())
      if (c.get() != main && c->isValidDayNumber(day)) out.push_back(c.get());
  }
  return out;
}

std::vector<OverviewItem> OverviewPage::dayItems(const CalendarDefinition& c, DayNumber day) const {
  // Compared by address: a copy of the main calendar would get the settings of the others.
  const bool main = &c == calendars_.mainCalendar();
  const std::uint8_t chosen = main ? s_.mainItems : s_.otherItems;
  const std::array<PrintAttributes, 7>& attr = main ? s_.mainItemAttr : s_.otherItemAttr;
  const bool monthAsNumber = (main ? s_.mainMonthAsNumber : s_.otherMonthAsNumber) != 0;
  const std::uint8_t holidays = main ? s_.mainHolidays : s_.otherHolidays;
  const std::uint8_t weekNumbers = main ? s_.mainWeekNumbers : s_.otherWeekNumbers;
  const Date d = dateOf(c, day);
  auto on = [chosen](int bit) { return (chosen & (1u << bit)) != 0; };

  std::vector<OverviewItem> items;
  bool weekdayLast = false;
  auto add = [&](std::string text, PrintAttributes a, bool isWeekday = false) {
    items.push_back(item(std::move(text), a));
    weekdayLast = isWeekday;
  };
  if (on(0))
    add((monthAsNumber ? std::to_string(d.month) + "." : c.monthName(d.month)) + " " + std::to_string(d.year) + ", ",
        attr[0]);
  if (on(1)) add("(" + c.weekdayName(c.weekday(d.day, d.month, d.year)) + ") ", attr[1], true);
  if (on(2)) add(std::string(1, c.header().typeLetter) + ", ", attr[2]);
  if (on(3)) add("JD: " + std::to_string(day) + ", ", attr[3]);
  if (on(4)) add("Tagnummer " + std::to_string(c.dayOfYear(d.day, d.month, d.year)) + ", ", attr[4]);
  if (on(5)) {
    // A working-day number of 0 is left out here, while the one of the year below is printed as it
    // comes.
    if (const int n = c.workingDayOfMonth(d.day, d.month, d.year); n != 0)
      add(std::to_string(n) + ". Werktag d. Mon., ", attr[5]);
  }
  if (on(6)) add(std::to_string(c.workingDayOfYear(d.day, d.month, d.year)) + ". Werktag d. J., ", attr[6]);
  if (weekNumbers == weekNumbersDaily || (weekNumbers == weekNumbersWeekly && weekStartsOn(c, day)))
    add(std::to_string(c.weekNumber(d.day, d.month, d.year)) + ". Woche, ",
        main ? s_.mainWeekNumberAttr : s_.otherWeekNumberAttr);
  if (holidays != holidaysNone) {
    std::string names;
    const calendar::HolidaySlots slots = c.holidaysOfDay(c.dayOfYear(d.day, d.month, d.year), d.year);
    for (std::int16_t index : slots.index) {
      // Slots without a valid rule index are skipped before the rules are accessed.
      if (index < 0 || static_cast<std::size_t>(index) >= c.holidayRules().size()) continue;
      const calendar::HolidayRule& rule = c.holidayRules()[static_cast<std::size_t>(index)];
      if (holidays == holidaysAll || rule.rule.active != 0) names += rule.name + ", ";
    }
    // All names form one item: they share one attribute, move to the next line together and are
    // cut together at 255 characters.
    if (!names.empty()) add(names, main ? s_.mainHolidayAttr : s_.otherHolidayAttr);
  }
  if (!items.empty() && !weekdayLast) {
    OverviewItem& last = items.back();
    // Rebuilt through item() so that the width shrinks with the text: "Tagnummer 60, " goes from
    // 14 to 12 columns. A weekday in last place ends in a bracket and a blank and has no comma to
    // lose.
    if (last.text.ends_with(", ")) last = item(last.text.substr(0, last.text.size() - 2), last.attributes);
  }
  return items;
}

int OverviewPage::dateLineLines(const std::vector<OverviewItem>& items) const {
  return linesOfItems(items, 4, s_.overviewCharsPerLine - s_.overviewLeftMargin);  // after the day in front
}

int OverviewPage::dayLinesEstimate(DayNumber day) const {
  int lines = 0;
  for (const CalendarDefinition* c : dateLineCalendars(day)) lines += dateLineLines(dayItems(*c, day));
  // Separators take the place of blank lines in printDayEnd, so they add nothing here.
  lines += s_.dayBlankLines;
  if (isRule(s_.bottomLineKind)) ++lines;
  return lines;
}

bool OverviewPage::printDateLines(DayNumber day) {
  const int room = s_.overviewCharsPerLine - s_.overviewLeftMargin;
  for (const CalendarDefinition* c : dateLineCalendars(day)) {
    const PrintAttributes dateAttr = c == calendars_.mainCalendar() ? s_.mainDateAttr : s_.otherDateAttr;
    const AttributeCodes codes = printer_.attributeCodes(dateAttr);
    const std::string prefix = twoColumns(dateOf(*c, day).day, false) + ". ";
    if (!printer_.channel.printText(codes.start + prefix + codes.end)) return false;
    int column = widthOf(prefix, dateAttr);
    for (const OverviewItem& it : dayItems(*c, day)) {
      if (it.width + column >= room) {
        if (!newLine(day)) return false;
        // Further lines begin at column 0, without the width of the day number in front.
        column = 0;
      }
      if (!sendItem(it)) return false;
      column += it.width;
    }
    // Passes the day, so a page that ends here can open the next one with the head for it.
    if (!newLine(day)) return false;
  }
  return true;
}

bool OverviewPage::printDayEnd(DayNumber day) {
  const int distance = s_.separatorDistance;
  for (int i = 1; i <= s_.dayBlankLines; ++i) {
    const bool separator = distance != 0 && isRule(s_.separatorKind) && i >= distance && i % distance == 0;
    const bool ok = separator ? printRule(s_.separatorKind, s_.separatorAttr, s_.overviewCharsPerLine, s_.leftIndent, day)
                              : newLine(day);
    if (!ok) return false;
  }
  // The day is over, so a page end at its bottom line prints no head for it.
  return printRule(s_.bottomLineKind, s_.bottomLineAttr, s_.overviewCharsPerLine, 0, calendar::noDate);
}

// ---- appointments

int OverviewPage::textWidth(bool hasTime) const {
  // The 6 columns are those of "09:05 ". A result below 1 is raised to 1 by takeLine.
  return s_.overviewCharsPerLine - s_.overviewLeftMargin - s_.leftIndent - (hasTime ? 6 : 0);
}

int OverviewPage::appointmentLines(std::string_view text, bool hasTime) const {
  // countLines cuts with takeLine, as printParagraph does, so both arrive at the same number of
  // lines; an empty text gives 0.
  int lines = countLines(text, textWidth(hasTime), s_.hyphenation != 0);
  if (hasTime && printer_.driver.code(PrinterFunction::auxiliaryCode).empty()) ++lines;
  return lines;
}

bool OverviewPage::startAppointments() {
  // The attributes stay on until endAppointments sends the end codes, so the two calls belong
  // together.
  return printer_.channel.restartLine(s_.leftIndent + s_.overviewLeftMargin) &&
         printer_.channel.printText(printer_.attributeCodes(s_.appointmentAttr).start);
}

bool OverviewPage::endAppointments() {
  return printer_.channel.printText(printer_.attributeCodes(s_.appointmentAttr).end) &&
         printer_.channel.restartLine(s_.overviewLeftMargin);
}

bool OverviewPage::printAppointmentText(int hour, int minute, std::string_view text, DayNumber day) {
  const bool hasTime = hour != noHour;
  const int indent = s_.leftIndent + s_.overviewLeftMargin;
  if (hasTime) {
    // The line restarts 6 columns further in, so that the lines of the text stand beside the time
    // and not below it.
    if (!printer_.channel.printText(twoColumns(hour, true) + ":" + twoColumns(minute, true) + " ") ||
        !printer_.channel.restartLine(indent + 6))
      return false;
  }
  if (!printParagraph(std::string(text), day, hasTime)) return false;
  // A time without a text still ends its line, so that the next one is not printed over it.
  if (hasTime && text.empty() && !newLine(day)) return false;
  // Takes back the indent set for the text, so that the next appointment starts at the time
  // column.
  return !hasTime || printer_.channel.restartLine(indent);
}

bool OverviewPage::printParagraph(std::string text, DayNumber day, bool hasTime) {
  const int width = textWidth(hasTime);
  const bool hyphenation = s_.hyphenation != 0;
  // takeLine uses up the text, which is why it comes in by value. A text of blanks only still
  // prints one empty line.
  while (!text.empty()) {
    std::string line = takeLine(text, width, hyphenation);
    // An empty rest means this was the last line of the paragraph, which keeps its natural gaps.
    if (s_.justify != 0 && !text.empty()) justifyLine(line, width);
    if (!endLine(line, day)) return false;
  }
  return true;
}

bool OverviewPage::printNote(std::string_view noteText, const std::function<std::string(std::string_view)>& expand,
                             DayNumber day) {
  const int indent = s_.leftIndent + s_.overviewLeftMargin;
  // A note has no time column, so its lines are 6 wider than those of a timed appointment.
  const NoteFormat format{s_.overviewCharsPerLine - indent, s_.hyphenation != 0, s_.justify != 0};
  return setNoteText(noteText, format, expand, [&](std::string_view piece) {
    // Each piece counts as a line and may change the page. A false stops setNoteText at once, and
    // the restart puts the next piece at the note's indent.
    return endLine(piece, day) && printer_.channel.restartLine(indent);
  });
}

}  // namespace printing
