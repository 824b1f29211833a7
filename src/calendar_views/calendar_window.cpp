/*
 * Builds the calendar window and the calendar information window out of smaller views that all
 * work on one CalendarDefinition. The windows hold only a plain pointer to it, so the calendar
 * must outlive them. After opening, they are kept up to date by broadcasts that name a calendar: a
 * window ignores those for other calendars, answers a query for its own and renews its title on a
 * change. The open functions place a window through the caller's opener or the running application
 * and then announce the calendar.
 */
#include "calendar_views/calendar_window.h"

#include <algorithm>

#include "calendar_views/calendar_events.h"
#include "calendar_views/calendar_info_view.h"
#include "calendar_views/calendar_navigator.h"
#include "calendar_views/month_holiday_list.h"
#include "calendar_views/month_sheet.h"
#include "textui/application.h"
#include "textui/scroll_bar.h"

namespace calendar_views {

namespace {
// The calendar window's 13 colours are the application's entries 93-105, the
// information window's 9 colours the entries 106-114.
constexpr char kCalendarPalette[] = "\x5D\x5E\x5F\x60\x61\x62\x63\x64\x65\x66\x67\x68\x69";
constexpr char kInfoPalette[] = "\x6A\x6B\x6C\x6D\x6E\x6F\x70\x71\x72";
constexpr std::uint8_t kTypeLetterColor = 2;
}  // namespace

// Ownership goes to the opener or the application, and the caller gets a plain pointer for looking
// at the window. With neither of them the window is destroyed on return and the result is null.
textui::Window* openWith(const WindowOpener& open, std::unique_ptr<textui::Window> window) {
  if (open) return open(std::move(window));
  textui::Application* app = textui::Application::current();
  if (app == nullptr) return nullptr;
  return app->insertWindow(std::move(window));
}

std::string calendarWindowTitle(const calendar::CalendarDefinition& cal, char kind) {
  return cal.fileName() + " (" + kind + ")";
}

void followCalendarFileName(textui::Window& window, const calendar::CalendarDefinition& cal, char kind) {
  std::string title = calendarWindowTitle(cal, kind);
  // The change broadcast also comes when only the date has moved, so an equal title ends here
  // without redrawing the frame.
  if (title == window.title) return;
  window.title = std::move(title);
  if (window.frame() != nullptr) window.frame()->drawView();
}

// The size is fixed by kWidth and kHeight: origin (1, 1) gives the rectangle (1, 1) to (55, 19).
CalendarWindow::CalendarWindow(textui::Point origin, calendar::CalendarDefinition& cal)
    : Window(textui::Rect(origin.x, origin.y, origin.x + kWidth, origin.y + kHeight), calendarWindowTitle(cal, 'K')),
      calendar_(&cal) {
  // Moved, resized, zoomed and closed like any window; the views keep their places.
  helpCtx = hcCalendarWindow;
  options = static_cast<std::uint16_t>(options & ~textui::ofTileable);
  auto* vBar = insert(std::make_unique<textui::ScrollBar>(textui::Rect(51, 2, 52, 16)));
  auto* hBar = insert(std::make_unique<textui::ScrollBar>(textui::Rect(28, 16, 51, 17)));
  holidays_ = insert(std::make_unique<MonthHolidayList>(textui::Rect(28, 2, 51, 16), cal, hBar, vBar));
  navigator_ = insert(std::make_unique<CalendarNavigator>(textui::Point{2, 1}, cal, nullptr));
  sheet_ = insert(std::make_unique<MonthSheet>(textui::Point{2, 2}, cal));
  // The navigator is made before the sheet exists and gets null at first; the two are joined here,
  // once both are there.
  navigator_->setFollow(sheet_);
  sheet_->select();
}

textui::Palette CalendarWindow::getPalette() const { return textui::Palette(kCalendarPalette, 13); }

// The base class goes first, so the views inside have had the event before the window looks at it.
// A query for this calendar is cleared with the window itself as the answer.
void CalendarWindow::handleEvent(textui::Event& event) {
  Window::handleEvent(event);
  if (event.what != textui::evBroadcast || calendarOf(event.message.infoPtr) != calendar_) return;
  if (event.message.command == cmCalendarQuery) event.clear(this);
  else if (event.message.command == cmCalendarChanged) followCalendarFileName(*this, *calendar_, 'K');
}

// Three columns by one line: the type letter with a blank on either side. The colour is an entry
// in the owning window's palette, resolved by mapColor when drawing.
TypeLetterView::TypeLetterView(textui::Point origin, const calendar::CalendarDefinition& cal, std::uint8_t color)
    : View(textui::Rect(origin.x, origin.y, origin.x + 3, origin.y + 1)), calendar_(&cal), color_(color) {}

// The letter is read from the calendar at each drawing, so a changed type shows with the next
// redraw and needs no copy here.
void TypeLetterView::draw() {
  std::string text = std::string(" ") + calendar_->calendarType() + " ";
  writeStr(0, 0, text, mapColor(color_));
}

namespace {
// Places the window one column and one line away from the area's lower right corner. For an area
// of 80 by 23 the left edge is 80 - 1 - 46 = 33 and the top 23 - 1 - 8 = 14. For one 40 columns
// wide the left edge would be -7, so the area's own left edge is taken.
textui::Rect infoBounds(const textui::Rect& area) {
  // On a desktop too small for the gap the window keeps to its top left corner.
  int left = std::max(area.a.x, area.b.x - 1 - CalendarInfoWindow::kWidth);
  int top = std::max(area.a.y, area.b.y - 1 - CalendarInfoWindow::kHeight);
  return textui::Rect(left, top, left + CalendarInfoWindow::kWidth, top + CalendarInfoWindow::kHeight);
}
}  // namespace

CalendarInfoWindow::CalendarInfoWindow(const textui::Rect& area, calendar::CalendarDefinition& cal)
    : Window(infoBounds(area), calendarWindowTitle(cal, 'I')), calendar_(&cal) {
  // Resizable and zoomable: the information view grows with the window.
  helpCtx = hcCalendarInfoWindow;
  options = static_cast<std::uint16_t>(options & ~textui::ofTileable);
  info_ = insert(std::make_unique<CalendarInfoView>(textui::Rect(1, 1, kWidth - 1, kHeight - 1), cal));
  // The type letter and the navigation line stay on the bottom frame line.
  auto* letter = insert(std::make_unique<TypeLetterView>(textui::Point{1, kHeight - 1}, cal, kTypeLetterColor));
  letter->growMode = textui::gfGrowLoY | textui::gfGrowHiY;
  // Starts at column 4 because the type letter takes columns 1 to 3.
  navigator_ = insert(std::make_unique<CalendarNavigator>(textui::Point{4, kHeight - 1}, cal, this));
  navigator_->growMode = textui::gfGrowLoY | textui::gfGrowHiY;
}

textui::Palette CalendarInfoWindow::getPalette() const { return textui::Palette(kInfoPalette, 9); }

void CalendarInfoWindow::handleEvent(textui::Event& event) {
  Window::handleEvent(event);
  if (event.what != textui::evBroadcast || calendarOf(event.message.infoPtr) != calendar_) return;
  if (event.message.command == cmCalendarQuery) event.clear(this);
  else if (event.message.command == cmCalendarChanged) followCalendarFileName(*this, *calendar_, 'I');
}

textui::Window* openCalendarWindow(calendar::CalendarDefinition& cal, textui::Point origin, const WindowOpener& open) {
  textui::Window* w = openWith(open, std::make_unique<CalendarWindow>(origin, cal));
  // Announced only once the window has been accepted; a null result leaves the other views
  // undisturbed.
  if (w != nullptr) announce(cmCalendarChanged, &cal);
  return w;
}

textui::Window* openCalendarInfoWindow(calendar::CalendarDefinition& cal, const WindowOpener& open) {
  textui::Application* app = textui::Application::current();
  textui::Rect area = app != nullptr && app->desktop() != nullptr ? app->desktop()->getExtent() : textui::Rect(0, 0, 80, 23);
  textui::Window* w = openWith(open, std::make_unique<CalendarInfoWindow>(area, cal));
  if (w != nullptr) announce(cmCalendarChanged, &cal);
  return w;
}

// A null view gives false here and in the test below, since dynamic_cast passes null through.
bool isCalendarWindow(const textui::View* view) { return dynamic_cast<const CalendarWindow*>(view) != nullptr; }
bool isCalendarInfoWindow(const textui::View* view) {
  return dynamic_cast<const CalendarInfoWindow*>(view) != nullptr;
}

}  // namespace calendar_views
