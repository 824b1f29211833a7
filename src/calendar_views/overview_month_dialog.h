// "Übersicht für:": the month and year a month overview shows, preset with the main
// calendar's current month; "O~k~" takes them only when both are numbers and the
// month is valid in a valid year ("Ungültige Eingabe!" otherwise).
#pragma once

#include <optional>

#include "calendar/calendar_definition.h"
#include "textui/dialog.h"
#include "textui/input_line.h"

namespace calendar_views {

struct OverviewMonth {
  int month = 0;
  int year = 0;
};

class OverviewMonthDialog : public textui::Dialog {
 public:
  static constexpr int kWidth = 30, kHeight = 7;
  explicit OverviewMonthDialog(const calendar::CalendarDefinition& mainCalendar);

  const OverviewMonth& chosen() const { return chosen_; }
  bool valid(textui::Command command) override;

 private:
  const calendar::CalendarDefinition* calendar_;
  textui::InputLine* month_;
  textui::InputLine* year_;
  OverviewMonth chosen_;
};

// The month chosen, nothing when the dialog was left with "~Z~urück".
std::optional<OverviewMonth> askOverviewMonth(const calendar::CalendarDefinition& mainCalendar);

}  // namespace calendar_views
