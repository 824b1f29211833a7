// The date picker (a modal dialog with the navigation line and month sheet of the
// main calendar) and the period dialog "Zeitraum angeben:" built on it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "calendar/calendar_definition.h"
#include "calendar/calendar_set.h"
#include "textui/dialog.h"
#include "textui/static_text.h"

namespace calendar_views {

class MonthSheet;
class CalendarNavigator;

// The calendar set whose main calendar the picker moves (the application's).
void setPickerCalendars(const calendar::CalendarSet* calendars);
calendar::CalendarDefinition* pickerCalendar();

class DatePickerDialog : public textui::Dialog {
 public:
  static constexpr int kWidth = 33, kHeight = 20;
  DatePickerDialog(std::string dialogTitle, calendar::CalendarDefinition& calendar);
  MonthSheet* sheet() const { return sheet_; }
  CalendarNavigator* navigator() const { return navigator_; }

 private:
  MonthSheet* sheet_;
  CalendarNavigator* navigator_;
};

// The day confirmed in the picker, 0 when cancelled or when no calendar is loaded
// ("Kein Kalender geladen!"). The main calendar keeps the date it was moved to.
calendar::DayNumber pickDate(std::string_view title);
calendar::DayNumber pickDate(std::string_view title, calendar::CalendarDefinition* calendar);

// The text of a date in a calendar: its date text, or the plain number when it is
// not a valid day (0 for none).
std::string dayNumberText(const calendar::CalendarDefinition* calendar, calendar::DayNumber date);

class PeriodDialog : public textui::Dialog {
 public:
  static constexpr int kWidth = 32, kHeight = 10;
  static constexpr textui::Command cmPickStart = 1320, cmPickEnd = 1321;
  PeriodDialog(calendar::DayNumber start, calendar::DayNumber end);

  calendar::DayNumber start() const { return start_; }
  calendar::DayNumber end() const { return end_; }
  // Sets a date and its text.
  void setStart(calendar::DayNumber date);
  void setEnd(calendar::DayNumber date);

  void handleEvent(textui::Event& event) override;

 private:
  calendar::DayNumber start_, end_;
  textui::StaticText* startText_;
  textui::StaticText* endText_;
};

// "Zeitraum angeben:": true on "O~k~" with the two dates set; cancelled, both keep
// their values.
bool askPeriod(calendar::DayNumber& start, calendar::DayNumber& end);

}  // namespace calendar_views
