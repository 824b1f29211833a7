/*
 * Shows a month of an appointment file as one line per day under a scale line, both drawn from the
 * window's single data object. The day list owns the horizontal position and the scale line asks
 * it for that, so the columns of both stay together. The window listens to broadcasts about
 * appointments, the time grid and the file, changes the data, and then has the list adjust its
 * ranges before redrawing. Selecting a day in the list comes back to the window as a broadcast and
 * opens that day.
 */
#include "calendar_views/month_overview_window.h"

#include <algorithm>

#include "appointments/appointment_notices.h"
#include "appointments/open_lists.h"
#include "platform/cp437.h"
#include "textui/draw_buffer.h"

namespace calendar_views {

namespace {

// The window's 10 colours are the application's entries 126-135. The day lines use
// 6 (lines), 7 (stripes) and 9 (day labels), the scale line 10 and 7.
constexpr char kOverviewPalette[] = "\x7E\x7F\x80\x81\x82\x83\x84\x85\x86\x87";
constexpr std::uint8_t kLine = 6, kStripe = 7, kLabel = 9, kScale = 10;

// These are code page 437 glyphs; 10 and 25 stand for drawn characters here, not for control
// codes.
constexpr std::uint8_t kBlock = 254;    // ■
constexpr std::uint8_t kSeveral = 10;   // ◙
constexpr std::uint8_t kDownArrow = 25;  // ↓

// Columns 0-9 hold the day label; the grid points start in column 10, the bars in 11.
constexpr int kFirstPointColumn = 10, kFirstBarColumn = 11;
// The scale line keeps its first five columns for the year.
constexpr int kScaleStart = 5;

std::string rightAligned(int value, std::size_t width) {
  std::string s = std::to_string(value);
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

std::string twoDigits(int value) {
  std::string s = std::to_string(value);
  return s.size() < 2 ? "0" + s : s;
}

}  // namespace

// The suffix tells the two kinds apart when both are open for one file; the title is made anew
// when the file is renamed.
std::string overviewTitle(const std::string& dataName, OverviewKind kind) {
  return dataName + std::string(kind == OverviewKind::counts ? " (ÜA)"_cp : " (ÜZ)"_cp);
}

// ---- the day lines

OverviewDayList::OverviewDayList(const textui::Rect& bounds, const MonthOverviewData& data,
                                 textui::ScrollBar* hScrollBar, textui::ScrollBar* vScrollBar)
    : ListViewer(bounds, 1, nullptr, vScrollBar), data_(&data), columns_(hScrollBar) {
  // The base class is given no horizontal bar; this class keeps it in columns_ and does the
  // sideways scrolling itself.
  updateRanges();
}

int OverviewDayList::scroll() const { return columns_ != nullptr ? columns_->value() : 0; }

// Has to follow every change of the days, the points or the largest count, since the bars do not
// notice such changes themselves.
void OverviewDayList::updateRanges() {
  setRange(data_->days());
  if (columns_ == nullptr) return;
  const int range = data_->horizontalRange();
  // The position is kept where the new range allows it, otherwise it moves to the new end. A page
  // is the width right of the label, at least 1.
  columns_->setParams(std::min(columns_->value(), range), 0, range, std::max(1, size_.x - kFirstBarColumn), 1);
}

// The character of a day line in a column right of the label; `stripe` tells
// whether the column is one of the stripes.
std::uint8_t OverviewDayList::cellAt(int day, int column, bool& stripe) const {
  const int dx = scroll();
  stripe = false;
  if (data_->kind() == OverviewKind::counts) {
    if (column < kFirstBarColumn) return ' ';
    // Column 15 unscrolled gives 15 - 11 + 1 = 5, so it is a stripe and is filled from five
    // appointments on. Scrolled by 3, the same number falls in column 12.
    const int n = column - kFirstBarColumn + 1 + dx;  // the how-manyth appointment lands here
    stripe = n % 5 == 0;
    return n <= data_->dayCount(day) ? kBlock : ' ';
  }
  if (column < kFirstPointColumn) return ' ';
  const int point = column - kFirstPointColumn + 1 + dx;
  if (point > data_->points()) return ' ';
  // Points 1, 7, 13 and so on are stripes; the scale line puts its times at the same points, so
  // both tests must stay alike.
  stripe = (point - 1) % 6 == 0;
  const int n = data_->pointCount(day, point);
  // One appointment at a point and several get different characters; the exact number is not
  // shown.
  return n == 0 ? ' ' : n == 1 ? kBlock : kSeveral;
}

// Gives the same characters as draw() without colours, with trailing blanks cut off.
std::string OverviewDayList::lineText(int day) const {
  std::string line = data_->dayLabel(day);
  // Pads the label so that the first cell lands in the column draw() uses for it.
  line.resize(static_cast<std::size_t>(kFirstPointColumn), ' ');
  for (int column = kFirstPointColumn; column < size_.x; ++column) {
    bool stripe;
    line += static_cast<char>(cellAt(day, column, stripe));
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

void OverviewDayList::draw() {
  const std::uint8_t cLine = mapColor(kLine), cStripe = mapColor(kStripe), cLabel = mapColor(kLabel);
  const bool active = getState(textui::sfSelected | textui::sfActive);
  for (int y = 0; y < size_.y; ++y) {
    textui::DrawBuffer b(size_.x);
    b.moveChar(0, ' ', cLine, size_.x);
    // topItem_ and y count from 0 and days from 1: with topItem_ 4, row 2 shows day 7. Rows past
    // the last day stay blank from the fill above.
    const int day = topItem_ + y + 1;
    if (day <= data_->days()) {
      for (int column = kFirstPointColumn; column < size_.x; ++column) {
        bool stripe;
        std::uint8_t ch = cellAt(day, column, stripe);
        b.moveChar(column, ch, stripe ? cStripe : cLine, 1);
      }
      // The focused day's label stands out like a list's cursor line.
      const bool focusedDay = active && day - 1 == focused_;
      b.moveStr(0, data_->dayLabel(day), focusedDay ? cStripe : cLabel);
      if (focusedDay) setCursor(0, y);
    }
    writeLine(0, y, size_.x, 1, b);
  }
}

// Left, Right and Enter are taken before the base class sees them; other events go to it first,
// and only then is a move of the horizontal bar looked at.
void OverviewDayList::handleEvent(textui::Event& event) {
  if (event.what == textui::evKeyDown && columns_ != nullptr) {
    const textui::KeyCode key = event.key.keyCode;
    if (key == textui::kbLeft || key == textui::kbRight) {
      // Only the bar's value is set here; the redraw follows from the cmScrollBarChanged broadcast
      // handled below.
      columns_->setValue(scroll() + (key == textui::kbLeft ? -1 : 1));
      clearEvent(event);
      return;
    }
    if (key == textui::kbEnter && range_ > 0) {  // the day's list, as a double click
      // The selection reaches the window as cmListItemSelected, which opens the focused day.
      selectItem(focused_);
      clearEvent(event);
      return;
    }
  }
  ListViewer::handleEvent(event);
  if (event.what == textui::evBroadcast && event.message.command == textui::cmScrollBarChanged &&
      event.message.infoPtr == columns_ && columns_ != nullptr) {
    drawView();
    if (owner() != nullptr) owner()->drawView();  // the scale line follows
  }
}

// ---- the scale line

OverviewScaleLine::OverviewScaleLine(const textui::Rect& bounds, const MonthOverviewData& data,
                                     const OverviewDayList& days)
    : View(bounds), data_(&data), days_(&days) {}

std::string OverviewScaleLine::text() const {
  std::string line(static_cast<std::size_t>(std::max(0, size_.x)), ' ');
  // Writes a label clipped to the line: characters that would fall on the year or past the right
  // edge are dropped, so a label may be cut in part while scrolling.
  auto put = [&](int column, const std::string& s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
      int c = column + static_cast<int>(i);
      if (c >= kScaleStart && c < size_.x) line[static_cast<std::size_t>(c)] = s[i];
    }
  };
  // The year fills the first five columns, 2024 as one blank and four digits, or less of it when
  // the line is narrower.
  line.replace(0, std::min<std::size_t>(5, line.size()), rightAligned(data_->year(), 5).substr(0, line.size()));
  const int dx = days_->scroll();
  const std::string arrow(1, static_cast<char>(kDownArrow));
  if (data_->kind() == OverviewKind::counts) {
    for (int column = kFirstBarColumn; column < size_.x; ++column) {
      const int n = column - kFirstBarColumn + 1 + dx;
      if (n % 5 != 0) continue;
      std::string number = rightAligned(n, 2);
      // The arrow stands on the stripe itself with the number to its left: unscrolled, 5 has its
      // digits in columns 13 and 14 and the arrow in 15.
      put(column - static_cast<int>(number.size()), number + arrow);
    }
  } else {
    for (int column = kFirstPointColumn; column < size_.x; ++column) {
      const int point = column - kFirstPointColumn + 1 + dx;
      if (point > data_->points() || (point - 1) % 6 != 0) continue;
      int hour, minute;
      gridPointTime(point, data_->settings(), hour, minute);
      // The arrow marks the point's column, with the hour before it and the minute after it: 8:00
      // at column 10 takes columns 8 to 12.
      put(column - 2, twoDigits(hour) + arrow + twoDigits(minute));
    }
  }
  return line;
}

void OverviewScaleLine::draw() {
  const std::uint8_t cScale = mapColor(kScale), cStripe = mapColor(kStripe);
  const std::string line = text();
  textui::DrawBuffer b(size_.x);
  for (int c = 0; c < size_.x; ++c) {
    // text() is as long as the view is wide, so the index stays inside it.
    const auto ch = static_cast<std::uint8_t>(line[static_cast<std::size_t>(c)]);
    b.moveChar(c, ch, ch == kDownArrow ? cStripe : cScale, 1);
  }
  writeLine(0, 0, size_.x, 1, b);
}

// ---- the window

MonthOverviewWindow::MonthOverviewWindow(const textui::Rect& bounds, storage::AppointmentFile& file, OverviewKind kind)
    : Window(bounds, overviewTitle(file.dataName, kind)), file_(&file), dataName_(file.dataName), data_(kind) {
  helpCtx = kind == OverviewKind::counts ? hcMonthCount : hcMonthTimes;
  // Comes before the day list is built, because the list's constructor already takes its ranges
  // from the data.
  if (kind == OverviewKind::times) data_.setSettings(file.settings);
  const textui::Point s = size();
  // The bars are made first, since the day list needs them, and the day list before the scale
  // line, which refers to it.
  auto* vBar = insert(std::make_unique<textui::ScrollBar>(textui::Rect(s.x - 1, 2, s.x, s.y - 1)));
  auto* hBar = insert(std::make_unique<textui::ScrollBar>(textui::Rect(10, s.y - 1, s.x - 2, s.y)));
  vBar->growMode = textui::gfGrowLoX | textui::gfGrowHiX | textui::gfGrowHiY;
  hBar->growMode = textui::gfGrowLoY | textui::gfGrowHiX | textui::gfGrowHiY;
  days_ = insert(std::make_unique<OverviewDayList>(textui::Rect(1, 2, s.x - 1, s.y - 1), data_, hBar, vBar));
  days_->growMode = textui::gfGrowHiX | textui::gfGrowHiY;
  days_->helpCtx = helpCtx;
  // Starts at the same left edge as the day list, so equal column numbers in both lie above each
  // other.
  scale_ = insert(std::make_unique<OverviewScaleLine>(textui::Rect(1, 1, s.x - 1, 2), data_, *days_));
  scale_->growMode = textui::gfGrowHiX;
  days_->select();
}

textui::Palette MonthOverviewWindow::getPalette() const { return textui::Palette(kOverviewPalette, 10); }

// The order matters: the month sizes the counters, filling finds the largest count, the ranges
// depend on both, and the focus needs the range. If the month could not be taken, there are no
// days and the list is empty.
void MonthOverviewWindow::showMonth(const calendar::CalendarDefinition& mainCalendar, int month, int year) {
  data_.setMonth(mainCalendar, month, year);
  if (file_ != nullptr) data_.fill(*file_);
  days_->updateRanges();
  // The main calendar's current day is focused when it lies in the month.
  const calendar::DayNumber today = mainCalendar.currentDate();
  // List items count from 0: with a first day of 1000 and a current day of 1004, item 4 is
  // focused, the fifth day.
  days_->focusItemNum(today >= data_.firstDay() && today <= data_.lastDay() ? today - data_.firstDay() : 0);
  drawView();
}

// Does not read the file: the counters stay 0 until cmDesktopLoaded brings refill(). On false the
// window keeps its former month.
bool MonthOverviewWindow::showStoredMonth(const MonthOverviewData::StoredMonth& month) {
  if (!data_.restoreMonth(month)) return false;
  days_->updateRanges();
  days_->focusItemNum(0);
  return true;
}

void MonthOverviewWindow::refill() {
  if (file_ == nullptr) return;
  // Only the time overview depends on the settings; a changed grid gives its counters a new size,
  // which fill() then works with.
  if (kind() == OverviewKind::times) data_.setSettings(file_->settings);
  data_.fill(*file_);
  days_->updateRanges();
  drawView();
}

void MonthOverviewWindow::openFocusedDay() {
  if (file_ == nullptr || data_.days() == 0) return;
  // The focused item is the distance from the first day, so adding it gives the day number. The
  // file is passed by name, which is why a rename must update dataName_.
  appointments::openDayOfFile(dataName_, data_.firstDay() + days_->focused());
}

void MonthOverviewWindow::countNotice(void* info, int delta) {
  auto* notice = static_cast<const appointments::AppointmentNotice*>(info);
  // Notices about other files are common here and are left alone, as are those without an
  // appointment.
  if (notice == nullptr || notice->file != file_ || file_ == nullptr || notice->appointment == nullptr) return;
  // False means the appointment does not show in this overview, so no redraw is needed.
  if (!data_.count(notice->appointment->record.key, delta)) return;
  days_->updateRanges();
  drawView();
}

void MonthOverviewWindow::handleEvent(textui::Event& event) {
  Window::handleEvent(event);
  if (event.what != textui::evBroadcast) return;
  void* info = event.message.infoPtr;
  switch (event.message.command) {
    case textui::cmListItemSelected:
      // The list's address is compared so that selections in other lists are ignored.
      if (info == days_) {
        clearEvent(event);
        openFocusedDay();
      }
      return;
    case appointments::cmAppointmentStored:
      countNotice(info, 1);
      return;
    case appointments::cmAppointmentChanged:
      // Takes one away at the key the notice carries; adding is left to cmAppointmentStored.
      countNotice(info, -1);
      return;
    case appointments::cmTimeGridChanged:
      // A count overview does not use the grid, so it keeps its counters.
      if (info == file_ && kind() == OverviewKind::times) refill();
      return;
    case cmDesktopLoaded:
      refill();
      return;
    case appointments::cmFileRenamed: {
      auto* names = static_cast<const appointments::FileRenamedNotice*>(info);
      // The event is not cleared, so other windows showing the same file can follow the rename
      // too.
      if (names == nullptr || names->oldName != dataName_) return;
      dataName_ = names->newName;
      title = overviewTitle(dataName_, kind());
      if (frame() != nullptr) frame()->drawView();
      return;
    }
    case appointments::cmFileDisposed: {
      auto* name = static_cast<const std::string*>(info);
      if (name == nullptr || *name != dataName_) return;
      file_ = nullptr;  // the file goes; so does its overview
      // The window may be gone after this call, so the handler returns without using a member.
      if (owner() != nullptr) owner()->destroy(this);
      return;
    }
    case cmFindCountOverview:
    case cmFindTimesOverview: {
      const OverviewKind asked = event.message.command == cmFindCountOverview ? OverviewKind::counts : OverviewKind::times;
      // Clearing the event with this window is the answer showMonthOverview() waits for; both kind
      // and file must match, so that a file's other overview stays silent.
      if (asked == kind() && info == file_ && file_ != nullptr) event.clear(this);
      return;
    }
    default:
      return;
  }
}

bool isMonthOverview(const textui::View* view, OverviewKind kind) {
  // A null view gives a null result from the cast, and so false.
  auto* w = dynamic_cast<const MonthOverviewWindow*>(view);
  return w != nullptr && w->kind() == kind;
}

}  // namespace calendar_views
