// The six lines of calendar information for the calendar's current date: weekday,
// date and holiday, the full and new moons of the month, day and working day of
// month and year, week, leap year, indiction and golden number, Julian day and year.
#pragma once

#include <string>
#include <vector>

#include "calendar/calendar_definition.h"
#include "textui/view.h"

namespace calendar_views {

// The information lines for the current date of a calendar ("~" switches between
// the normal and the highlighted colour), or empty when the date is outside the
// calendar's range.
std::vector<std::string> calendarInfoLines(const calendar::CalendarDefinition& calendar);

class CalendarInfoView : public textui::View {
 public:
  CalendarInfoView(const textui::Rect& bounds, calendar::CalendarDefinition& calendar);

  calendar::CalendarDefinition& calendar() const { return *calendar_; }
  bool dateValid() const { return dateValid_; }

  void draw() override;
  void handleEvent(textui::Event& event) override;

 private:
  calendar::CalendarDefinition* calendar_;
  bool dateValid_;
};

}  // namespace calendar_views
