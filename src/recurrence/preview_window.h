// The preview window "Vorschau": the next ten occurrences of a recurring appointment.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "calendar/calendar_set.h"
#include "recurrence/recurrence_rule.h"
#include "storage/appointment_record.h"
#include "textui/dialog.h"

namespace recurrence {

// The window itself (60 x 16, centred): the lines from its second row, "O~k~" below.
std::unique_ptr<textui::Dialog> makePreviewWindow(const std::vector<std::string>& lines);

// Shows the preview of the rule from the date, modal in the application's desktop.
// Without a recurrence the error "Keine Wiedervorlage angegeben!"; when the rule has
// no calendar nothing is shown.
void showPreview(calendar::DayNumber date, const RecurrenceRule& rule, const calendar::CalendarSet& calendars);
void showPreview(const storage::AppointmentRecord& appointment, const calendar::CalendarSet& calendars);

}  // namespace recurrence
