// The date-calculation window (file name + " (B)"): days, working days and weeks
// from the last chosen date to the calendar's current date; "~D~atum übernehmen"
// makes the current date the last chosen one.
#pragma once

#include <string>

#include "calendar/calendar_definition.h"
#include "calendar_views/calendar_window.h"
#include "textui/static_text.h"
#include "textui/window.h"

namespace calendar_views {

struct DateDifference {
  bool valid = false;  // both dates valid for the calendar
  std::int32_t days = 0, workingDays = 0, weeks = 0;
};
// From one day to another in a calendar (a later `from` gives negative days and
// weeks; working days count the same in both directions).
DateDifference dateDifference(const calendar::CalendarDefinition& calendar, calendar::DayNumber from,
                              calendar::DayNumber to);
// The three results right-aligned in 7 characters each, one per line (13 breaks
// the line), or the hash marks, which fill the three lines of the field.
std::string differenceText(const DateDifference& difference);

class DateCalculationWindow : public textui::Window {
 public:
  static constexpr int kWidth = 37, kHeight = 11;
  explicit DateCalculationWindow(calendar::CalendarDefinition& calendar);

  calendar::CalendarDefinition& calendar() const { return *calendar_; }
  CalendarNavigator* navigator() const { return navigator_; }
  std::string fromText() const { return from_->getText(); }
  std::string toText() const { return to_->getText(); }
  std::string resultText() const { return results_->getText(); }
  // Recomputes the texts from the last chosen date and the current date.
  void recalculate();
  // The last chosen date := the calendar's current date, announced.
  void takeOverDate();

  std::string getTitle(int maxSize) const override { return fitCalendarTitle(title, maxSize); }
  void handleEvent(textui::Event& event) override;
  textui::Palette getPalette() const override;

 private:
  calendar::CalendarDefinition* calendar_;
  textui::StaticText* from_;
  textui::StaticText* to_;
  textui::StaticText* results_;
  CalendarNavigator* navigator_;
};

// Command 121 after the calendar choice: the window, centred on the desktop.
textui::Window* openDateCalculationWindow(calendar::CalendarDefinition& calendar, const WindowOpener& open = {});
bool isDateCalculationWindow(const textui::View* view);

}  // namespace calendar_views
