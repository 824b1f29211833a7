/*
 * Works out from the state of the desktop which switchable commands are to be enabled and which
 * disabled. Commands are listed in groups, each with one condition; the verdicts of the groups are
 * merged per command and then split into two bit sets. The result depends on the given state
 * alone, and nothing is kept between calls.
 */
#include "app/command_groups.h"

#include <array>
#include <initializer_list>

#include "app/commands.h"
#include "app/menu_tables.h"

namespace app {

namespace {

// The list only refers to an array that lives as long as groups[] below, so a Group must not be
// copied to outlive it.
struct Group {
  std::initializer_list<CommandId> commands;
  bool enabled;
};

}  // namespace

CommandSwitch evaluateCommandGroups(const CommandGroupState& s) {
  using K = FocusedWindowKind;
  const bool list = s.focused == K::appointmentList;
  const bool listWithEntries = list && s.listNotEmpty;

  // Yearly, weekly and date-weekday recurrence stand in two groups. With list entries but no main
  // calendar, the first group allows them and the second forbids them, so they end up disabled.
  const Group groups[] = {
      {{cmRemoveCalendar, cmCalendarInfo, cmEditWeekdays, cmEditHolidays, cmSaveCalendar,
        cmSaveCalendarAs, cmPrintYearCalendar, cmPrintDailyOverview, cmShowCalendar, cmEditMonths,
        cmEditWeekend, cmCalendarCalculations, cmChooseCalendar},
       s.calendarLoaded},
      {{cmMonthCount}, s.calendarLoaded && (list || s.focused == K::monthCount)},
      {{cmMonthTimes}, s.calendarLoaded && (list || s.focused == K::monthTimes)},
      {{cmCloseNumber, cmZoomNumber, cmResizeNumber, cmNextNumber, cmPrevNumber, cmTileNumber,
        cmCascadeNumber, cmWindowList},
       s.focused != K::none},
      {{cmCalendarNewDate},
       s.focused == K::calendar || s.focused == K::calendarInfo || s.focused == K::dateCalculation},
      {{cmSaveFileAs, cmImport, cmPackFile, cmExport, cmEditTimeGrid, cmFileStatus, cmPassword,
        cmInsertAppointment, cmPlanFile},
       list},
      {{cmMarkPriority, cmMarkText, cmFindText, cmEditOther, cmDeleteLine, cmDeleteMarked,
        cmDeleteAll, cmToggleMark, cmMarkAll, cmUnmarkAll, cmPrintMarked, cmPrintAll,
        cmCopyListAll, cmCopyListMarked, cmRecurDaily, cmRecurMonthlyDate, cmRecurYearly,
        cmRecurWeekly, cmRecurDateWeekday, cmRecurPreview, cmRecurDelete, cmPlanList, cmPlanLine,
        cmPlanMarked, cmEditAppointment},
       listWithEntries},
      {{cmEditDate, cmEditTime, cmCopyAppointment, cmRecurMonthlyWeek, cmRecurYearly,
        cmRecurWeekly, cmRecurDateWeekday, cmRecurHoliday, cmRecurMonthlyWeekday, cmCheckTimeGrid},
       listWithEntries && s.hasMainCalendar},
      {{cmHelpNextPage, cmHelpPrevPage}, s.focused == K::help || s.helpDialogRunning},
  };

  std::array<int, 256> verdict{};  // 0: in no group, 1: enabled so far, -1: disabled
  for (const auto& g : groups)
    for (CommandId c : g.commands) {
      // The verdict array and the bit sets end at 255; commands from 1000 on cannot be switched.
      if (c > 255) continue;
      // A disabled verdict is final: a later group raises only 0 to 1, so the order of the groups
      // does not matter.
      if (!g.enabled) verdict[c] = -1;
      else if (verdict[c] == 0) verdict[c] = 1;
    }

  CommandSwitch out;
  for (std::size_t c = 0; c < 256; ++c) {
    // A command in no group, such as cmSaveFile, keeps 0 and appears in neither set.
    if (verdict[c] > 0) out.enable.set(c);
    else if (verdict[c] < 0) out.disable.set(c);
  }
  return out;
}

}  // namespace app
