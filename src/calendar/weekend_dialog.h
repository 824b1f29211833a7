// "Wochenende festlegen": the two weekend days of a calendar, each a weekday picked
// from the calendar's names with its own "Aktiv" box.
#pragma once

#include "calendar/calendar_definition.h"
#include "textui/cluster.h"
#include "textui/dialog.h"
#include "textui/list_viewer.h"

namespace calendar {

class WeekendDialog : public textui::Dialog {
 public:
  static constexpr int kWidth = 46, kHeight = 11;
  explicit WeekendDialog(const CalendarDefinition& calendar);

  // The weekday (0 = Monday) and the flag of slot 0 ("S~a~mstag") or 1 ("S~o~nntag").
  int weekday(int slot) const;
  bool enabled(int slot) const;

 private:
  textui::ListBox* days_[2];
  textui::CheckBoxes* active_[2];
};

// Command 120 for a calendar: on "O~K~" the two slots go into the header, the
// calendar is marked modified and the change announced. True when accepted.
bool editWeekend(CalendarDefinition& calendar);

}  // namespace calendar
