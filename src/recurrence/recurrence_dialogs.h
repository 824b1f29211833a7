// The recurrence dialogs ("Wiedervorlage"): one per family of rule kinds. Each opens
// with the rule's values when the rule belongs to its family, checks what was typed
// (the message, then the same dialog again with the values as typed) and writes the
// rule on "O~k~"; "~C~lear" empties the rule. The caller stores the appointment
// (edit state "recurrence changed") when the function reports a change.
//
//     recurrence::RecurrenceRule rule = recurrence::RecurrenceRule::decode(a.record.recurrence);
//     if (recurrence::runRecurrenceDialog(RecurrenceFamily::daily, rule, calendars)) {
//       rule.encode(a.record.recurrence);
//       a.editState = appointments::esRecurrenceChanged;   // then storeAppointment
//     }
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "calendar/calendar_set.h"
#include "recurrence/recurrence_rule.h"
#include "textui/view.h"

namespace recurrence {

// The families, with the commands of the list window that open them.
enum class RecurrenceFamily {
  daily,           // "Täglich", kinds 1 and 2 (cmRecurDaily 149)
  monthlyDate,     // "Monatlich - Datum", kinds 3 and 4 (cmRecurMonthlyDate 150)
  monthlyWeekday,  // "Monatlich - Wochentag", kind 6 (cmRecurMonthlyWeekday 158)
  monthlyWeek,     // "Monatlich - Woche", kind 5 (cmRecurMonthlyWeek 151)
  yearly,          // "Jährlich", kind 7 (cmRecurYearly 152)
  weekly,          // "Wöchentlich", kind 8 (cmRecurWeekly 153)
  dateWeekday,     // "Datum + Wochentag", kind 9 (cmRecurDateWeekday 154)
  holiday,         // "Feiertag", kind 10 (cmRecurHoliday 155)
};

// The help contexts of the dialogs, and of the preview window "Vorschau".
inline constexpr textui::HelpContext hcRecurDaily = 1370, hcRecurMonthlyDate = 1371, hcRecurMonthlyWeekday = 1372,
                                     hcRecurMonthlyWeek = 1373, hcRecurYearly = 1374, hcRecurWeekly = 1375,
                                     hcRecurDateWeekday = 1376, hcRecurHoliday = 1377, hcRecurPreview = 1378;
textui::HelpContext recurrenceDialogContext(RecurrenceFamily family);

struct RecurrenceDialogHooks {
  // The month view of a calendar for "Jährlich" (it moves the calendar's current
  // date; Enter on it confirms the dialog) and the information line right under it,
  // which follows the month view. The dialog is as wide as the view plus 37 columns
  // and 19 lines high, or higher when the view needs it; a line under a view of 15
  // lines lies on the bottom frame line. None: a one-line date field that the arrow
  // keys step by days and weeks and PgUp/PgDn by months; no information line.
  std::function<std::unique_ptr<textui::View>(textui::Point origin, calendar::CalendarDefinition& calendar)>
      makeMonthView;
  std::function<std::unique_ptr<textui::View>(const textui::Rect& bounds, calendar::CalendarDefinition& calendar,
                                              textui::View* monthView)>
      makeMonthInfoLine;
};
RecurrenceDialogHooks& recurrenceDialogHooks();

inline constexpr textui::Command cmRecurrenceClear = 10002;

// Runs the family's dialog on the rule. True when the rule was changed ("O~k~" with
// valid entries, or "~C~lear"); false for "Zurück", Esc, or when the dialog needs a
// main calendar and none is loaded ("Kein Kalender geladen!").
bool runRecurrenceDialog(RecurrenceFamily family, RecurrenceRule& rule, calendar::CalendarSet& calendars);
// The same on the 17 rule bytes of a stored appointment record.
bool runRecurrenceDialog(RecurrenceFamily family, std::array<std::uint8_t, RecurrenceRule::size>& ruleBytes,
                         calendar::CalendarSet& calendars);

// The family of a list window's recurrence command (149 ... 155, 158), or nothing.
std::optional<RecurrenceFamily> recurrenceFamilyOf(textui::Command command);

}  // namespace recurrence
