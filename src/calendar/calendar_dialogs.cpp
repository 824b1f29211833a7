/*
 * Asks the user which loaded calendar to use, or which type a new one gets, in modal dialogs run
 * by the current textui application. Names go in as a list and an index into that same list comes
 * back, so the order of the entries ties an answer to its calendar. Cancelling, a missing
 * application or a failed allocation of the choice dialog all end as choiceCancelled, which the
 * callers turn into a null pointer.
 */
#include "calendar/calendar_dialogs.h"

#include <memory>
#include <new>

#include "common/out_of_memory.h"
#include "platform/cp437.h"
#include "textui/application.h"
#include "textui/button.h"
#include "textui/cluster.h"
#include "textui/label.h"
#include "textui/scroll_bar.h"

namespace calendar {

namespace {
constexpr textui::HelpContext hcCalendarType = 1425;
// Both the title of the dialog and the test in CalendarChoicePrompter::choose use this text, so a
// change here also changes which questions are caught.
constexpr std::string_view kChoiceTitle = "Kalender wählen:"_cp;
}  // namespace

CalendarChoiceDialog::CalendarChoiceDialog(std::vector<std::string> names)
    : Dialog(textui::Rect(0, 0, kWidth, kHeight), std::string(kChoiceTitle)) {
  options |= textui::ofCentered;
  using textui::Rect;
  auto* bar = insert(std::make_unique<textui::ScrollBar>(Rect(35, 2, 36, 9)));
  // The scroll bar must exist before the list and the list before its label, since each is handed
  // a pointer to the earlier one.
  list_ = insert(std::make_unique<textui::ListBox>(Rect(2, 2, 35, 9), 1, bar));
  list_->newList(std::move(names));
  insert(std::make_unique<textui::Label>(Rect(1, 1, 13, 2), "~K~alender:", list_));
  auto ok = std::make_unique<textui::Button>(Rect(37, 2, 48, 4), "~O~k", textui::cmOK, textui::bfDefault);
  ok->helpCtx = 1300;
  insert(std::move(ok));
  insert(textui::backButton(Rect(37, 5, 48, 7)));
  list_->select();
}

void CalendarChoiceDialog::handleEvent(textui::Event& event) {
  // The base class handles the event first; the test below then sees what it left. Comparing
  // infoPtr keeps a selection in some other list from closing this dialog.
  Dialog::handleEvent(event);
  // A double click (or Space) on a name chooses it.
  if (event.what == textui::evBroadcast && event.message.command == textui::cmListItemSelected &&
      event.message.infoPtr == list_) {
    clearEvent(event);
    // Ends with the same command as the Ok button, so the caller need not tell the two apart.
    endModal(textui::cmOK);
  }
}

int runCalendarChoiceDialog(const std::vector<std::string>& names) {
  textui::Application* app = textui::Application::current();
  if (app == nullptr || names.empty()) return common::choiceCancelled;
  std::unique_ptr<CalendarChoiceDialog> dialog;
  try {
    dialog = std::make_unique<CalendarChoiceDialog>(names);
  } catch (const std::bad_alloc&) {
    common::reportOutOfMemory();
    return common::choiceCancelled;
  }
  if (app->executeDialog(*dialog) != textui::cmOK) return common::choiceCancelled;
  int chosen = dialog->list()->focused();
  // The focused index is checked against the names, so a caller gets either a valid index or
  // choiceCancelled.
  return chosen >= 0 && static_cast<std::size_t>(chosen) < names.size() ? chosen : common::choiceCancelled;
}

CalendarDefinition* chooseCalendarInDialog(const CalendarSet& calendars) {
  if (calendars.empty()) return nullptr;
  if (calendars.size() == 1) return calendars.mainCalendar();
  std::vector<std::string> names;
  try {
    for (const auto& c : calendars.calendars()) names.push_back(c->fileName());
  } catch (const std::bad_alloc&) {
    common::reportOutOfMemory();
    return nullptr;
  }
  int chosen = runCalendarChoiceDialog(names);
  // By position, so that two calendars loaded from one file stay apart.
  if (chosen < 0 || static_cast<std::size_t>(chosen) >= calendars.size()) return nullptr;
  // The set keeps ownership; the caller must not delete the result.
  return calendars.calendars()[static_cast<std::size_t>(chosen)].get();
}

int runCalendarTypeDialog() {
  textui::Application* app = textui::Application::current();
  if (app == nullptr) return common::choiceCancelled;
  using textui::Rect;
  textui::Dialog dialog(Rect(0, 0, 46, 11), std::string("Kalendertyp wählen"_cp));
  dialog.options |= textui::ofCentered;
  auto* kinds = dialog.insert(std::make_unique<textui::RadioButtons>(
      Rect(2, 2, 32, 4), std::vector<std::string>{"~G~regorianisch", "~E~nglisch"}));
  kinds->helpCtx = hcCalendarType;
  auto ok = std::make_unique<textui::Button>(Rect(34, 3, 44, 5), "O~K~", textui::cmOK, textui::bfDefault);
  ok->helpCtx = 1300;
  dialog.insert(std::move(ok));
  dialog.insert(textui::backButton(Rect(34, 5, 44, 7)));
  kinds->select();
  if (app->executeDialog(dialog) != textui::cmOK) return common::choiceCancelled;
  // The dialog owns the radio buttons, so their value is read while it is still in scope.
  return kinds->value == 1 ? 1 : 0;
}

CalendarDefinition* newCalendarCommand(CalendarSet& calendars) {
  int type = runCalendarTypeDialog();
  if (type == common::choiceCancelled) return nullptr;
  return calendars.addNewCalendar(type);
}

int CalendarChoicePrompter::choose(std::string_view title, std::string_view text, const std::vector<std::string>& entries) {
  // The text is not shown in this dialog. Without a running application the question goes on to
  // the next prompter like any other.
  if (title == kChoiceTitle && textui::Application::current() != nullptr) return runCalendarChoiceDialog(entries);
  return next().choose(title, text, entries);
}

}  // namespace calendar
