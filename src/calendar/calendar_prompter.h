// The questions and messages of the calendar code, asked through an interface so that
// the logic runs without a screen. The application installs a dialog-backed
// implementation; tests install a scripted one. With none installed, messages are
// dropped, file errors are not retried and save questions are answered "no".
#pragma once

#include <string>
#include <string_view>

namespace calendar {

enum class ConfirmAnswer { yes, no, cancel };

class CalendarPrompter {
 public:
  virtual ~CalendarPrompter() = default;
  // An error message with an "OK" button (texts are CP437).
  virtual void showError(std::string_view text) = 0;
  // The file-error dialog; true when the user asks to try again.
  virtual bool retryFileError(int dosError, std::string_view fileName) = 0;
  // A confirmation with "Ja", "Nein" and "Zurück".
  virtual ConfirmAnswer confirm(std::string_view text) = 0;
};

// The installed prompter, or nullptr. Not owned.
CalendarPrompter* calendarPrompter();
void setCalendarPrompter(CalendarPrompter* prompter);

// Convenience wrappers that tolerate a missing prompter.
void showCalendarError(std::string_view text);
bool retryCalendarFileError(int dosError, std::string_view fileName);
ConfirmAnswer confirmCalendar(std::string_view text);

}  // namespace calendar
