// The dialog "Sonstige Einstellungen": priority, preview days (calendar or working
// days), move permission and the start date of the recurrence of one appointment.
//
//     Appointment copy = list.at(focused);
//     appointments::editOtherSettings(copy);   // stores it when confirmed
#pragma once

#include <cstdint>
#include <string>

#include "appointments/appointment.h"
#include "calendar/calendar_definition.h"
#include "calendar/day_number.h"
#include "textui/dialog.h"
#include "textui/dialog_data.h"

namespace textui {
class Button;
}

namespace appointments {

inline constexpr textui::Command cmSettingsStartDate = 10001;
inline constexpr textui::HelpContext hcSettingsPriority = 1360, hcSettingsPreview = 1361,
                                     hcSettingsPreviewUnit = 1362, hcSettingsMayMove = 1364,
                                     hcSettingsStartDate = 1365;

// The data record, in control order.
struct OtherSettingsData {
  std::string priorityText;  // at most 5
  std::string previewText;   // at most 2
  std::uint16_t previewUnit = 0;  // 0 days, 1 working days
  std::uint16_t flags = 0;        // bit 0: move allowed

  static OtherSettingsData of(const Appointment& entry);
  textui::DataRecord record() const;
  static OtherSettingsData read(const void* record);
};

class OtherSettingsDialog : public textui::Dialog {
 public:
  explicit OtherSettingsDialog(const Appointment& entry);

  // The recurrence start date and the calendar it belongs to (may be none).
  calendar::DayNumber startDate() const { return startDate_; }
  calendar::CalendarDefinition* startCalendar() const { return startCalendar_; }
  // The checked values after "O~k~".
  std::uint16_t priority() const { return priority_; }
  std::int16_t previewDays() const { return previewDays_; }

  void handleEvent(textui::Event& event) override;
  bool valid(textui::Command command) override;

 private:
  calendar::DayNumber startDate_ = calendar::noDate;
  calendar::CalendarDefinition* startCalendar_ = nullptr;
  std::uint16_t priority_ = 0;
  std::int16_t previewDays_ = 0;
};

// Runs "Sonstige Einstellungen" for the entry; on "O~k~" with valid values the entry
// takes them and is stored (edit state "other fields changed"). True when stored.
bool editOtherSettings(Appointment& entry);

}  // namespace appointments
