/*
 * Gives the appointment code one shared set of hooks and wraps the lookups so that callers need
 * not test for unset ones. The hooks are read on each call, so a later installation takes effect
 * at once.
 */
#include "appointments/appointment_hooks.h"

#include "calendar/gregorian_calendar.h"
#include "common/prompter.h"
#include "storage/appointment_file.h"

namespace appointments {

AppointmentHooks& appointmentHooks() {
  static AppointmentHooks hooks;
  return hooks;
}

const calendar::CalendarDefinition* mainCalendar() {
  calendar::CalendarSet* set = appointmentHooks().calendars;
  return set != nullptr ? set->mainCalendar() : nullptr;
}

calendar::CalendarSet& calendarSet() {
  if (appointmentHooks().calendars != nullptr) return *appointmentHooks().calendars;
  // This fallback is a single object shared by its callers, so a change made through the reference
  // would persist.
  static calendar::CalendarSet empty;
  return empty;
}

std::string shownText(const Appointment& a) {
  if (appointmentHooks().displayText) return appointmentHooks().displayText(a);
  return a.record.text;
}

std::string appointmentDateText(calendar::DayNumber day) {
  static const calendar::GregorianCalendar gregorian;
  const calendar::CalendarDefinition* cal = mainCalendar();
  // Without a main calendar the date is still written, using Gregorian rules.
  if (cal == nullptr) cal = &gregorian;
  int d = 0, m = 0, y = 0;
  cal->dayNumberToDate(day, d, m, y);
  return cal->dateText(d, m, y);
}

void showWaitHint(int helpContext) {
  std::string text;
  // Without a hint hook the notice is still shown, with an empty text.
  if (storage::storageHooks().hintText) text = storage::storageHooks().hintText(helpContext);
  common::prompter().showWaitNotice(text);
}

void hideWaitHint() { common::prompter().hideWaitNotice(); }

}  // namespace appointments
