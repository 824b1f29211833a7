// The navigation line "- Jh Jz J MM J Jz Jh +": moves the calendar's current date
// by days, weeks, months, years, decades and centuries, by key (after the focused
// view has had the key) or by a click on its letters. It shows itself only while
// the view it follows has the focus. A digit or "Neues Datum" asks for a date.
#pragma once

#include "calendar/calendar_definition.h"
#include "textui/view.h"

namespace calendar_views {

// "Datum eingeben": asks for a date, preset with the current date; a valid one
// becomes the calendar's current date and is announced. False when cancelled or
// when the text was no valid date. With `typed` (the digit that opened the
// question) the input begins with it and typing goes on after it.
bool enterNewDate(calendar::CalendarDefinition& calendar, std::string_view typed = {});

class CalendarNavigator : public textui::View {
 public:
  static constexpr int kWidth = 22;
  // The navigation text; its columns are the mouse targets.
  static constexpr const char* kText = "- Jh Jz J MM J Jz Jh +";

  enum class Step { first, centuryBack, decadeBack, yearBack, monthBack, monthForward, yearForward,
                    decadeForward, centuryForward, last, dayBack, dayForward, weekBack, weekForward };

  // follow: the view whose focus shows and hides the line (the month sheet or the
  // window itself).
  CalendarNavigator(textui::Point origin, calendar::CalendarDefinition& calendar, textui::View* follow);

  calendar::CalendarDefinition& calendar() const { return *calendar_; }
  textui::View* follows() const { return follow_; }
  void setFollow(textui::View* view);
  // Moves the current date; true (and announced) when it changed.
  bool step(Step what);
  // The step of a column of the text, or false for a blank column.
  static bool stepAtColumn(int column, Step& what);

  void draw() override;
  void handleEvent(textui::Event& event) override;

 private:
  calendar::CalendarDefinition* calendar_;
  textui::View* follow_;
};

}  // namespace calendar_views
