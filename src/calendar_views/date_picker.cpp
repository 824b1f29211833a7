/*
 * Lets the user choose a single day or a period in modal dialogs. The day picker has no date of
 * its own: its views move the calendar itself, and after OK pickDate reads the calendar's current
 * date. The period dialog keeps two dates, fills each through pickDate and gives them to the
 * caller of askPeriod only on OK. Both take the main calendar from the set given to
 * setPickerCalendars, which must therefore be called first.
 */
#include "calendar_views/date_picker.h"

#include "calendar_views/calendar_events.h"
#include "calendar_views/calendar_navigator.h"
#include "calendar_views/month_sheet.h"
#include "common/prompter.h"
#include "platform/cp437.h"
#include "textui/application.h"
#include "textui/button.h"
#include "textui/static_text.h"

namespace calendar_views {

namespace {
// Only borrowed: the set has to stay alive as long as dialogs may ask for its main calendar. While
// it is null, pickerCalendar returns null and pickDate reports that no calendar is loaded.
const calendar::CalendarSet* pickerSet = nullptr;

// Gives only the size, with the corner at (0, 0); the centring comes from the ofCentered option
// that both dialog constructors set.
textui::Rect centredBounds(int width, int height) { return textui::Rect(0, 0, width, height); }
}  // namespace

void setPickerCalendars(const calendar::CalendarSet* calendars) { pickerSet = calendars; }
calendar::CalendarDefinition* pickerCalendar() { return pickerSet != nullptr ? pickerSet->mainCalendar() : nullptr; }

DatePickerDialog::DatePickerDialog(std::string dialogTitle, calendar::CalendarDefinition& cal)
    : Dialog(centredBounds(kWidth, kHeight), std::move(dialogTitle)) {
  options |= textui::ofCentered;
  helpCtx = hcDatePicker;
  navigator_ = insert(std::make_unique<CalendarNavigator>(textui::Point{1, 1}, cal, nullptr));
  auto ok = textui::okButton(textui::Rect(2, 17, 12, 19));
  // The help contexts are set while ok and back still own their buttons; after the moves below
  // these pointers must not be used.
  ok->helpCtx = hcPickerOk;
  auto back = textui::backButton(textui::Rect(17, 17, 27, 19));
  back->helpCtx = hcPickerBack;
  insert(std::move(ok));
  insert(std::move(back));
  sheet_ = insert(std::make_unique<MonthSheet>(textui::Point{1, 2}, cal, MonthSheet::ChooseAction::confirmDialog));
  // The sheet is inserted after the navigator and the buttons, so the link can only be made here.
  // Selecting the sheet then lets the keyboard start in the month, not on a button.
  navigator_->setFollow(sheet_);
  sheet_->select();
}

calendar::DayNumber pickDate(std::string_view title) { return pickDate(title, pickerCalendar()); }

// Returns noDate for a missing calendar, a missing application and a cancelled dialog alike; only
// the first shows a message. Callers cannot tell these cases apart and need only test for noDate.
calendar::DayNumber pickDate(std::string_view title, calendar::CalendarDefinition* cal) {
  if (cal == nullptr) {
    common::prompter().showMessage(common::MessageKind::error, "\x03Kein Kalender geladen!", common::buttonOK);
    return calendar::noDate;
  }
  textui::Application* app = textui::Application::current();
  if (app == nullptr) return calendar::noDate;
  DatePickerDialog dialog{std::string(title), *cal};
  textui::Command result = app->executeDialog(dialog);
  return result == textui::cmOK ? cal->currentDate() : calendar::noDate;
}

std::string dayNumberText(const calendar::CalendarDefinition* cal, calendar::DayNumber date) {
  // The test comes before the conversion, so dayNumberToDate sees only valid days. Without a
  // calendar the number itself is the text, for instance \"0\" for day 0.
  if (cal == nullptr || !cal->isValidDayNumber(date)) return std::to_string(date);
  int d, m, y;
  cal->dayNumberToDate(date, d, m, y);
  return cal->dateText(d, m, y);
}

PeriodDialog::PeriodDialog(calendar::DayNumber start, calendar::DayNumber end)
    : Dialog(centredBounds(kWidth, kHeight), "Zeitraum angeben:"), start_(start), end_(end) {
  options |= textui::ofCentered;
  auto startButton = std::make_unique<textui::Button>(textui::Rect(2, 2, 16, 4), "~S~tartdatum", cmPickStart, textui::bfNormal);
  startButton->helpCtx = hcPeriodStart;
  auto endButton = std::make_unique<textui::Button>(textui::Rect(2, 4, 16, 6), "~E~nddatum", cmPickEnd, textui::bfNormal);
  endButton->helpCtx = hcPeriodEnd;
  // insert returns the pointer needed for select() at the end, since startButton has given its
  // button away by then.
  textui::View* first = insert(std::move(startButton));
  startText_ = insert(std::make_unique<textui::StaticText>(textui::Rect(17, 2, 30, 3), dayNumberText(pickerCalendar(), start)));
  insert(std::move(endButton));
  endText_ = insert(std::make_unique<textui::StaticText>(textui::Rect(17, 4, 30, 5), dayNumberText(pickerCalendar(), end)));
  insert(textui::okButton(textui::Rect(4, 7, 14, 9)));
  insert(textui::backButton(textui::Rect(18, 7, 28, 9)));
  first->select();
}

// The number and its text are changed together, so the dialog shows the date that start() returns.
void PeriodDialog::setStart(calendar::DayNumber date) {
  start_ = date;
  startText_->setText(dayNumberText(pickerCalendar(), date));
}

void PeriodDialog::setEnd(calendar::DayNumber date) {
  end_ = date;
  endText_->setText(dayNumberText(pickerCalendar(), date));
}

void PeriodDialog::handleEvent(textui::Event& event) {
  Dialog::handleEvent(event);
  if (event.what != textui::evCommand) return;
  textui::Command command = event.message.command;
  // Other commands are left uncleared for whoever handles them next; only the two buttons of this
  // dialog go on to the picker.
  if (command != cmPickStart && command != cmPickEnd) return;
  clearEvent(event);
  // Runs the picker as a second modal dialog on top of this one. Cancelling it gives noDate, and
  // the date shown so far stays.
  calendar::DayNumber chosen = pickDate("Datum eingeben");
  if (chosen == calendar::noDate) return;
  if (command == cmPickStart)
    setStart(chosen);
  else
    setEnd(chosen);
}

// The dialog works on copies of the two dates, and the caller's variables are written only after
// OK. A false result, also without an application, leaves both as they were.
bool askPeriod(calendar::DayNumber& start, calendar::DayNumber& end) {
  textui::Application* app = textui::Application::current();
  if (app == nullptr) return false;
  PeriodDialog dialog(start, end);
  if (app->executeDialog(dialog) != textui::cmOK) return false;
  start = dialog.start();
  end = dialog.end();
  return true;
}

}  // namespace calendar_views
