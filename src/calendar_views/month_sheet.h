// The month sheet: the days of the calendar's current month in week rows under the
// weekday names, the current day highlighted. A click on a day makes it the current
// date, Enter or a double click chooses it.
#pragma once

#include <array>
#include <string>

#include "calendar/calendar_definition.h"
#include "textui/view.h"

namespace calendar_views {

class MonthSheet : public textui::View {
 public:
  // What choosing a day does: remember it as the last chosen date (calendar
  // window), or confirm the dialog the sheet sits in (date picker).
  enum class ChooseAction { rememberDate, confirmDialog };

  // The sheet's size comes from the calendar (weekday count and week rows).
  MonthSheet(textui::Point origin, calendar::CalendarDefinition& calendar,
             ChooseAction action = ChooseAction::rememberDate);
  static textui::Point sheetSize(const calendar::CalendarDefinition& calendar);

  calendar::CalendarDefinition& calendar() const { return *calendar_; }
  // Day of the month in a cell (row 1-6, column 1-7), 0 for an empty cell, as
  // filled at the last draw.
  int cellDay(int row, int column) const;
  bool highlighting() const { return highlight_; }

  // Rebuilds the line images from the calendar's names and type letter.
  void buildLineImages();
  void chooseDate();

  void draw() override;
  void handleEvent(textui::Event& event) override;

 private:
  void fillCells(int month, int year);

  calendar::CalendarDefinition* calendar_;
  ChooseAction action_;
  bool highlight_ = true;
  int weekdays_;
  int weekRows_;
  std::array<std::array<int, 7>, 6> cells_{};
  // Title (blank), weekday header, week separator, day row and bottom line.
  std::string titleImage_, headerImage_, separatorImage_, rowImage_, bottomImage_;
};

}  // namespace calendar_views
