// The definition of one holiday ("La~g~e" in the holiday list): the rule kind as
// radio buttons, the years, the active flag and, for the chosen kind only, the
// distance, the date and the weekday; below them the rule as it was. "O~K~" checks
// the fields (holiday_rule_form.h) and keeps the dialog open on a wrong one.
#pragma once

#include <cstddef>

#include "calendar/calendar_definition.h"
#include "calendar/holiday_rule_form.h"
#include "textui/cluster.h"
#include "textui/dialog.h"
#include "textui/input_line.h"
#include "textui/list_viewer.h"

namespace calendar {

class HolidayRuleDialog : public textui::Dialog {
 public:
  // 60 columns: two lines more than the rule kinds need, so that the rule as it
  // was stays readable under the weekday list.
  static constexpr int kWidth = 60, kHeight = 16;

  HolidayRuleDialog(CalendarDefinition& calendar, std::size_t ruleIndex);

  // The fields as they stand.
  HolidayRuleForm form() const;
  // The rule accepted with "O~K~".
  const HolidayRuleRecord& rule() const { return rule_; }

  // Shows the inputs of the chosen kind only.
  void showInputsOf(RuleKindChoice kind);
  RuleKindChoice kind() const;

  bool valid(textui::Command command) override;

 private:
  CalendarDefinition* calendar_;
  HolidayRuleRecord rule_;
  textui::RadioButtons* kinds_;
  textui::InputLine* firstYear_;
  textui::InputLine* lastYear_;
  textui::CheckBoxes* active_;
  textui::InputLine* distance_;
  textui::InputLine* date_;
  textui::ListBox* weekdays_;
  textui::View* distanceViews_[2];  // its label and "Tag(e)"
  textui::View* dateLabel_;
  textui::View* weekdayViews_[2];   // its label and scroll bar
};

// Runs the dialog for the rule at the index; on "O~K~" the rule is replaced (the
// calendar marked modified, its holiday table forgotten) and the edit announced.
// True when the rule was replaced.
bool editHolidayRule(CalendarDefinition& calendar, std::size_t ruleIndex);

}  // namespace calendar
