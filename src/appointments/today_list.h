// Today's appointments: a list window with the appointments of today, those of the
// coming days that ask to be announced in advance (their own preview days, in
// calendar or working days, or the global preview days), and on request the past
// ones. Recurring appointments left in the past may be moved on first.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "appointments/appointment_list.h"
#include "calendar/calendar_definition.h"
#include "calendar/day_number.h"

namespace appointments {

// The settings the today list reads; the application fills them from its
// configuration. None: off.
struct TodaySettings {
  std::function<bool()> autoTransfer;            // "AutomatischUebertragen", "/a"
  std::function<bool()> askForPastAppointments;  // "FrageZurueckliegende"
};
TodaySettings& todaySettings();

// The preview never reaches further than this many working days.
inline constexpr int maxPreviewWorkingDays = 100;

// Opens the today list of the file (asked for with "Termine laden" when the name is
// empty). True when a window was opened, and when nothing was chosen.
bool openTodayList(std::string_view name, int previewDays);

// Adds to the list (of today's appointments) the preview of the coming days and,
// when asked for or `addPast`, every appointment before today. False when a read
// failed and was given up (what was read so far stays in the list).
bool loadPreviewAndPast(AppointmentList& list, int previewDays, bool askForPast, bool addPast);

// Today's appointments of the list's file as the today window shows them: the
// automatic transfer first (when asked for), then today, the preview and the past.
// The window and `molvenda --today` both build their list here. False when the list
// could not be read whole (a read given up; what was read stays in the list).
bool loadTodayList(AppointmentList& list, int previewDays, bool autoTransfer, bool askForPast, bool addPast);

// The calendar whose free days the preview counts: the main calendar, else the last
// loaded one; `fallback` when none is loaded.
const calendar::CalendarDefinition& previewCalendar(const calendar::CalendarDefinition& fallback);

// Today as a day number of the system date.
calendar::DayNumber systemToday();

}  // namespace appointments
