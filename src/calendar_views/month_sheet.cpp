/*
 * Draws one month of a calendar as a character grid and turns clicks and Enter into a choice of
 * date. The unchanging parts of each line are prepared once by buildLineImages; draw lays the day
 * numbers of the current month over them. The current date lives in the calendar object, not in
 * the sheet, so a click sets it there and announces the change, and broadcasts about other
 * calendars move it too. Painting and clicking share the cell table, which fillCells must have
 * filled for the month in question before cellDay is asked.
 */
#include "calendar_views/month_sheet.h"

#include <algorithm>
#include <string>

#include "calendar_views/calendar_events.h"
#include "textui/group.h"

namespace calendar_views {

namespace {
// The line images hold one byte per screen column, so an index into them is also the column on the
// screen.
constexpr char kLeftBar = '\xDD';     // ▌
constexpr char kVertical = '\xB3';    // │
constexpr char kRightBar = '\xDE';    // ▐
constexpr char kHorizontal = '\xC4';  // ─
constexpr char kCross = '\xC5';       // ┼
constexpr char kTopHalf = '\xDF';     // ▀

// Window colours: background and frame lines, texts, current day and type letter.
constexpr std::uint8_t kBackground = 2, kText = 7, kCurrent = 9;

std::string twoDigits(int n) {
  std::string s = std::to_string(n);
  return s.size() < 2 ? std::string(2 - s.size(), ' ') + s : s;
}
}  // namespace

// A weekday takes three columns, a bar and two characters, and one more column closes the frame. A
// week row takes two lines, its separator and its days; title, header and bottom line add three.
// Seven weekdays and six rows give 22 columns by 15 lines.
textui::Point MonthSheet::sheetSize(const calendar::CalendarDefinition& calendar) {
  int w = std::clamp<int>(calendar.header().weekdayCount, 1, 7);
  int rows = std::clamp(calendar.maxWeekRow(), 1, 6);
  return {w * 3 + 1, (rows + 1) * 2 + 1};
}

// Only a pointer to the calendar is kept, so the calendar must outlive the sheet.
MonthSheet::MonthSheet(textui::Point origin, calendar::CalendarDefinition& cal, ChooseAction action)
    : View(textui::Rect(origin, origin + sheetSize(cal))), calendar_(&cal), action_(action) {
  options |= textui::ofSelectable | textui::ofFirstClick;
  // handleEvent follows the other calendars through broadcasts, so the sheet has to ask for them.
  eventMask |= textui::evBroadcast;
  buildLineImages();
}

// Also sets weekdays_ and weekRows_, which fillCells and draw rely on, so it must run before
// either. The limits of 7 and 6 keep both within the cell table.
void MonthSheet::buildLineImages() {
  weekdays_ = std::clamp<int>(calendar_->header().weekdayCount, 1, 7);
  weekRows_ = std::clamp(calendar_->maxWeekRow(), 1, 6);
  int width = weekdays_ * 3 + 1;
  titleImage_.assign(static_cast<std::size_t>(width), ' ');
  headerImage_ = std::string(1, kLeftBar);
  separatorImage_ = std::string(1, kLeftBar);
  rowImage_ = std::string(1, kLeftBar);
  for (int d = 0; d < weekdays_; ++d) {
    // Exactly two characters per name, cut or padded, keep the bars in step; draw finds the name
    // of weekday d at column 3 * d + 1.
    std::string name = calendar_->weekdayName(d).substr(0, 2);
    name.resize(2, ' ');
    headerImage_ += name;
    separatorImage_ += std::string(2, kHorizontal);
    rowImage_ += "  ";
    if (d + 1 < weekdays_) {
      headerImage_ += kVertical;
      separatorImage_ += kCross;
      rowImage_ += kVertical;
    }
  }
  headerImage_ += kRightBar;
  separatorImage_ += kRightBar;
  rowImage_ += kRightBar;
  bottomImage_.assign(static_cast<std::size_t>(width), kTopHalf);
  // The blank in front puts the letter at column 2, where draw gives it its own colour.
  std::string letter = std::string(" ") + calendar_->calendarType() + " ";
  bottomImage_.replace(1, std::min(letter.size(), bottomImage_.size() - 1), letter.substr(0, bottomImage_.size() - 1));
}

// Row and column count from 1. Positions outside the table give 0 like an empty cell, so the mouse
// code needs no range check of its own.
int MonthSheet::cellDay(int row, int column) const {
  if (row < 1 || row > 6 || column < 1 || column > 7) return 0;
  return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

void MonthSheet::fillCells(int month, int year) {
  for (auto& row : cells_) row.fill(0);
  // weekday() counts from 0, columns from 1. If day 1 has weekday 2 in a seven-day week, it goes
  // to column 3, day 5 fills column 7 and day 6 starts row 2; the two cells before day 1 stay 0.
  int column = calendar_->weekday(1, month, year) + 1;
  int row = 1;
  int last = calendar_->daysInMonth(month, year);
  // Days that would need more than weekRows_ rows are left out, which also keeps the row index
  // inside the table.
  for (int d = 1; d <= last && row <= weekRows_; ++d) {
    cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] = d;
    if (++column > weekdays_) {
      column = 1;
      ++row;
    }
  }
}

void MonthSheet::draw() {
  std::uint8_t cBack = mapColor(kBackground), cText = mapColor(kText), cCurrent = mapColor(kCurrent);
  // Without a valid current date the sheet shows month 1 of the calendar's first year, with no day
  // highlighted.
  int day = 1, month = 1, year = calendar_->firstYear();
  bool dateValid = calendar_->isValidDayNumber(calendar_->currentDate());
  if (dateValid) calendar_->getCurrentDate(day, month, year);
  fillCells(month, year);
  int width = size_.x;

  // Line 0: " month  year " centred in the title colour.
  textui::DrawBuffer line(width);
  line.moveStr(0, titleImage_, cText);
  std::string yearText = std::to_string(year);
  if (yearText.size() < 5) yearText.insert(0, 5 - yearText.size(), ' ');
  // With a year padded to five characters, a month name of four letters makes a title of 12; on a
  // width of 22 it starts at column 5.
  std::string title = " " + calendar_->monthName(month) + " " + yearText + " ";
  if (static_cast<int>(title.size()) > width) title.resize(static_cast<std::size_t>(width));
  line.moveStr((width - static_cast<int>(title.size())) / 2, title, cText);
  writeLine(0, 0, width, 1, line);

  // Line 1: the weekday names between the frame bars.
  textui::DrawBuffer header(width);
  header.moveStr(0, headerImage_, cBack);
  // The names are written again over the header image so that they get the text colour while the
  // bars keep the frame colour.
  for (int d = 0; d < weekdays_; ++d) header.moveStr(3 * d + 1, headerImage_.substr(static_cast<std::size_t>(3 * d + 1), 2), cText);
  writeLine(0, 1, width, 1, header);

  textui::DrawBuffer separator(width);
  separator.moveStr(0, separatorImage_, cBack);
  for (int r = 1; r <= weekRows_; ++r) {
    writeLine(0, 2 * r, width, 1, separator);
    textui::DrawBuffer row(width);
    row.moveStr(0, rowImage_, cBack);
    for (int c = 1; c <= weekdays_; ++c) {
      int d = cellDay(r, c);
      if (d != 0) row.moveStr(3 * (c - 1) + 1, twoDigits(d), cText);
    }
    writeLine(0, 2 * r + 1, width, 1, row);
  }

  textui::DrawBuffer bottom(width);
  bottom.moveStr(0, bottomImage_, cBack);
  if (width > 2) bottom.moveChar(2, static_cast<std::uint8_t>(bottomImage_[2]), cCurrent, 1);
  writeLine(0, 2 * weekRows_ + 2, width, 1, bottom);

  // The current day again, in its own colour.
  if (dateValid && highlight_) {
    // Finds the row fillCells gave the day without searching the table: day 15 with first = 2 and
    // seven weekdays gives 16 / 7 + 1 = 3.
    int first = calendar_->weekday(1, month, year);
    int r = (day + first - 1) / weekdays_ + 1;
    int wd = calendar_->weekday(day, month, year);
    if (r <= weekRows_) writeStr(3 * wd + 1, 2 * r + 1, twoDigits(day), cCurrent);
  }
}

// In a dialog the chosen date is not passed along: it is already the calendar's current date, and
// closing with cmOK is enough.
void MonthSheet::chooseDate() {
  if (action_ == ChooseAction::confirmDialog) {
    textui::View* top = textui::View::topView();
    if (top != nullptr) top->endModal(textui::cmOK);
    return;
  }
  setLastChosenDate(calendar_->currentDate());
  announce(cmCalendarDateChosen, calendar_);
}

void MonthSheet::handleEvent(textui::Event& event) {
  View::handleEvent(event);
  switch (event.what) {
    case textui::evMouseDown: {
      textui::Point p = makeLocal(event.mouse.where);
      bool twice = event.mouse.doubleClick;
      bool left = (event.mouse.buttons & textui::mbLeftButton) != 0;
      // The click is used up even when it hits no day, so everything needed from the event is read
      // before this.
      clearEvent(event);
      // Days stand on odd lines from 3 on, and each column divisible by 3 is a bar. Separators and
      // the bottom line have even numbers.
      if (!left || p.y < 3 || p.y % 2 == 0 || p.x % 3 == 0) return;
      if (!calendar_->isValidDayNumber(calendar_->currentDate())) return;
      int day, month, year;
      calendar_->getCurrentDate(day, month, year);
      fillCells(month, year);  // the date may have moved since the last draw
      // A click at x = 8, y = 5 gives row 2 and column 3, whose two characters stand at columns 7
      // and 8.
      int d = cellDay((p.y - 1) / 2, p.x / 3 + 1);
      if (d == 0) return;
      calendar_->setCurrentDate(d, month, year);
      highlight_ = true;
      announce(cmCalendarChanged, calendar_);
      drawView();
      if (twice) chooseDate();
      return;
    }
    case textui::evKeyDown:
      if (event.key.keyCode == textui::kbEnter) {
        clearEvent(event);
        chooseDate();
      }
      return;
    case textui::evBroadcast: {
      calendar::CalendarDefinition* other = calendarOf(event.message.infoPtr);
      if (event.message.command == cmCalendarChanged && other != nullptr) {
        if (other == calendar_) {
          highlight_ = true;
        } else if (calendar_->isValidDayNumber(other->currentDate())) {
          // The same day number is taken over, so the sheet shows that day in its own calendar's
          // terms. Nothing is announced in this branch; two sheets answering each other's changes
          // could otherwise go on without end.
          calendar_->setCurrentDayNumber(other->currentDate());
          highlight_ = true;
        } else {
          // The day lies outside this calendar's range: the sheet keeps its own date and only
          // drops the highlight.
          highlight_ = false;
        }
        drawView();
      } else if (event.message.command == cmCalendarEdited && other == calendar_) {
        // The images hold the old names and type letter, so they are rebuilt before drawing.
        buildLineImages();
        drawView();
        announce(cmCalendarChanged, calendar_);
      }
      return;
    }
    default:
      return;
  }
}

}  // namespace calendar_views
