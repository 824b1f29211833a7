// Which switchable commands the focused window allows, evaluated in every idle cycle.
#pragma once

#include <bitset>

namespace app {

// What the focused desktop window is, as far as the command groups care.
enum class FocusedWindowKind {
  none,             // the desktop has no window
  appointmentList,
  monthTimes,       // month overview of times
  monthCount,       // month overview of counts
  calendar,
  calendarInfo,
  dateCalculation,
  help,
  other
};

struct CommandGroupState {
  bool calendarLoaded = false;
  bool hasMainCalendar = false;
  FocusedWindowKind focused = FocusedWindowKind::none;
  bool listNotEmpty = false;       // the focused appointment list has entries
  bool helpDialogRunning = false;  // the modal help dialog
};

// Bit c stands for the switchable command c (0 to 255).
struct CommandSwitch {
  std::bitset<256> enable;
  std::bitset<256> disable;
};

// Every command of the groups lands in exactly one of the two sets; a command in
// two groups is enabled only when both allow it.
CommandSwitch evaluateCommandGroups(const CommandGroupState& state);

}  // namespace app
