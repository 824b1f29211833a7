// The holidays of the calendar's current month, one line each (" 6. 1.: name"),
// rebuilt whenever the month or year of the current date changes.
#pragma once

#include <string>
#include <vector>

#include "calendar/calendar_definition.h"
#include "textui/list_viewer.h"

namespace calendar_views {

class MonthHolidayList : public textui::ListViewer {
 public:
  MonthHolidayList(const textui::Rect& bounds, calendar::CalendarDefinition& calendar, textui::ScrollBar* hScrollBar,
                   textui::ScrollBar* vScrollBar);

  calendar::CalendarDefinition& calendar() const { return *calendar_; }
  const std::vector<std::string>& lines() const { return lines_; }
  // Rebuilds the lines when the current date left the month they were built for
  // (or always, when forced). False when memory ran out: the out-of-memory report
  // is shown and the window is asked to close.
  bool update(bool force = false);

  // The lines of the current month; false when memory ran out.
  virtual bool buildLines(std::vector<std::string>& lines) const { return calendar_->listHolidaysOfMonth(lines); }

  std::string getText(int item, int maxLen) const override;
  void draw() override;
  void handleEvent(textui::Event& event) override;
  textui::Palette getPalette() const override;

 private:
  calendar::CalendarDefinition* calendar_;
  std::vector<std::string> lines_;
  int builtMonth_ = 0;
  int builtYear_ = 0;
  bool failed_ = false;
};

}  // namespace calendar_views
