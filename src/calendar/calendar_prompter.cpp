/*
 * Holds a single prompter pointer for the calendar code and forwards messages and questions to it,
 * with a fixed answer when none is installed. The installer keeps ownership, so it must reset the
 * pointer before destroying the prompter.
 */
#include "calendar/calendar_prompter.h"

namespace calendar {

namespace {
CalendarPrompter* installed = nullptr;
}

CalendarPrompter* calendarPrompter() { return installed; }
void setCalendarPrompter(CalendarPrompter* prompter) { installed = prompter; }

void showCalendarError(std::string_view text) {
  if (installed) installed->showError(text);
}

// false here ends the caller's retry loop, which could otherwise never finish without a user to
// ask.
bool retryCalendarFileError(int dosError, std::string_view fileName) {
  return installed ? installed->retryFileError(dosError, fileName) : false;
}

ConfirmAnswer confirmCalendar(std::string_view text) {
  return installed ? installed->confirm(text) : ConfirmAnswer::no;
}

}  // namespace calendar
