// The dialogs of the calendar set: "Kalender wählen:" (the file names of the
// loaded calendars) and "Kalendertyp wählen" (Gregorian or English for a new
// calendar).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calendar/calendar_set.h"
#include "common/prompter.h"
#include "textui/dialog.h"
#include "textui/list_viewer.h"

namespace calendar {

class CalendarChoiceDialog : public textui::Dialog {
 public:
  static constexpr int kWidth = 50, kHeight = 10;
  explicit CalendarChoiceDialog(std::vector<std::string> names);
  textui::ListBox* list() const { return list_; }
  void handleEvent(textui::Event& event) override;

 private:
  textui::ListBox* list_;
};

// The index of the chosen name, or common::choiceCancelled.
int runCalendarChoiceDialog(const std::vector<std::string>& names);
// The calendar choice with the dialog: none without calendars, the only one
// without asking, else the one chosen (none when cancelled).
CalendarDefinition* chooseCalendarInDialog(const CalendarSet& calendars);

// "Kalendertyp wählen": 0 Gregorian, 1 English, common::choiceCancelled.
int runCalendarTypeDialog();
// Command 1006: the type dialog, then a new empty calendar "OHNENAME.CX3" of that
// type becomes the main calendar. None when cancelled.
CalendarDefinition* newCalendarCommand(CalendarSet& calendars);

// A prompter that shows the question "Kalender wählen:" of the calendar set in
// its own dialog and passes every other question on.
class CalendarChoicePrompter : public common::ForwardingPrompter {
 public:
  using ForwardingPrompter::ForwardingPrompter;
  int choose(std::string_view title, std::string_view text, const std::vector<std::string>& entries) override;
};

}  // namespace calendar
