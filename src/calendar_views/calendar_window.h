// The calendar window (file name + " (K)": navigation line, month sheet and the
// month's holidays) and the calendar information window (file name + " (I)": the
// information lines, the type letter and the navigation line on the bottom frame).
// Both show and move the calendar's current date; every window answers the
// question which window shows its calendar.
#pragma once

#include <functional>
#include <memory>

#include "calendar/calendar_definition.h"
#include "calendar/calendar_window_title.h"
#include "textui/window.h"

namespace calendar_views {

class CalendarNavigator;
class CalendarInfoView;
class MonthHolidayList;
class MonthSheet;

// Puts a window on the desktop; the application passes its own (which numbers
// and registers the window). Empty: the running application's desktop.
using WindowOpener = std::function<textui::Window*(std::unique_ptr<textui::Window>)>;
textui::Window* openWith(const WindowOpener& open, std::unique_ptr<textui::Window> window);

// The window frame title of a calendar: its file name and the kind letter.
std::string calendarWindowTitle(const calendar::CalendarDefinition& calendar, char kind);
// Gives the window the title of its calendar's file name again when that changed
// ("Kalender speichern unter"); the frame is redrawn with it.
void followCalendarFileName(textui::Window& window, const calendar::CalendarDefinition& calendar, char kind);
// A title cut to the room the frame has (calendar_window_title.h).
using calendar::fitCalendarTitle;

class CalendarWindow : public textui::Window {
 public:
  static constexpr int kWidth = 54, kHeight = 18;
  CalendarWindow(textui::Point origin, calendar::CalendarDefinition& calendar);

  calendar::CalendarDefinition& calendar() const { return *calendar_; }
  MonthSheet* sheet() const { return sheet_; }
  CalendarNavigator* navigator() const { return navigator_; }
  MonthHolidayList* holidayList() const { return holidays_; }

  std::string getTitle(int maxSize) const override { return fitCalendarTitle(title, maxSize); }
  void handleEvent(textui::Event& event) override;
  textui::Palette getPalette() const override;

 private:
  calendar::CalendarDefinition* calendar_;
  MonthSheet* sheet_;
  CalendarNavigator* navigator_;
  MonthHolidayList* holidays_;
};

class CalendarInfoWindow : public textui::Window {
 public:
  static constexpr int kWidth = 46, kHeight = 8;
  // Placed in the lower right corner of an area (the desktop's extent), one
  // column and one line away from its edges.
  CalendarInfoWindow(const textui::Rect& area, calendar::CalendarDefinition& calendar);

  calendar::CalendarDefinition& calendar() const { return *calendar_; }
  CalendarInfoView* infoView() const { return info_; }
  CalendarNavigator* navigator() const { return navigator_; }

  std::string getTitle(int maxSize) const override { return fitCalendarTitle(title, maxSize); }
  void handleEvent(textui::Event& event) override;
  textui::Palette getPalette() const override;

 private:
  calendar::CalendarDefinition* calendar_;
  CalendarInfoView* info_;
  CalendarNavigator* navigator_;
};

// " G " on a window's bottom frame line: the calendar's type letter.
class TypeLetterView : public textui::View {
 public:
  TypeLetterView(textui::Point origin, const calendar::CalendarDefinition& calendar, std::uint8_t color);
  void draw() override;

 private:
  const calendar::CalendarDefinition* calendar_;
  std::uint8_t color_;
};

// The commands 117 and 109 after the calendar choice: open the window and announce
// the calendar, so that every calendar view shows its date. The calendar window's
// top left corner goes to `origin` (column 1, line 1 of the desktop for the menu
// command, the start-up option "/s" and ZEIGEKALENDER).
textui::Window* openCalendarWindow(calendar::CalendarDefinition& calendar, textui::Point origin = {1, 1},
                                   const WindowOpener& open = {});
textui::Window* openCalendarInfoWindow(calendar::CalendarDefinition& calendar, const WindowOpener& open = {});

// What a desktop window is, for the command groups.
bool isCalendarWindow(const textui::View* view);
bool isCalendarInfoWindow(const textui::View* view);

}  // namespace calendar_views
