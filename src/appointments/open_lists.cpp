/*
 * Opens list windows in a common sequence: get a list on a file, ask for dates or a text where
 * needed, load the period, and hand the list to a window. The list travels as a unique_ptr, while
 * its file belongs to loadedFiles(). A path that gives up after the file was opened must therefore
 * go through discardList() or release the file itself, or the file would stay loaded without a
 * window.
 */
#include "appointments/open_lists.h"

#include <new>

#include "appointments/appointment_hooks.h"
#include "appointments/appointment_list_window.h"
#include "appointments/appointment_store.h"
#include "appointments/entry_dialog.h"
#include "appointments/load_file_dialog.h"
#include "appointments/loaded_files.h"
#include "appointments/search_text_dialog.h"
#include "appointments/appointment_list_view.h"
#include "common/out_of_memory.h"
#include "common/prompter.h"
#include "common/search_pattern.h"
#include "textui/application.h"
#include "textui/desktop.h"

namespace appointments {

ListOpenHooks& listOpenHooks() {
  static ListOpenHooks hooks;
  return hooks;
}

void closeAllListFiles() {
  if (textui::Application* app = textui::Application::current())
    textui::message(app, textui::evBroadcast, cmCloseFiles, nullptr);
}

std::unique_ptr<AppointmentList> listOfFile(std::string_view name, bool* chosen) {
  closeAllListFiles();
  std::string fileName(name);
  if (fileName.empty()) fileName = askLoadFileName(true);
  // Tells a cancelled dialog from a failed open: with a name chosen, *chosen is true even when
  // nullptr is returned below.
  if (chosen != nullptr) *chosen = !fileName.empty();
  if (fileName.empty()) return nullptr;
  std::unique_ptr<AppointmentList> list;
  try {
    list = std::make_unique<AppointmentList>();
  } catch (const std::bad_alloc&) {
    common::reportOutOfMemory();
    return nullptr;
  }
  list->file = loadedFiles().findOrOpenFile(fileName);
  if (list->file == nullptr) return nullptr;
  return list;
}

void discardList(std::unique_ptr<AppointmentList> list) {
  // The file pointer is saved before the list goes. releaseFile() then keeps the file if a window
  // still shows it.
  storage::AppointmentFile* file = list->file;
  list.reset();
  loadedFiles().releaseFile(file);
}

void showNoneFound() {
  common::prompter().showMessage(common::MessageKind::error, "\x03Keine Termine gefunden!", common::buttonOK);
}

// Takes over the list in each case. Without an application, a desktop or a file, the list is
// destroyed and the file released.
textui::Window* openListWindow(std::unique_ptr<AppointmentList> list) {
  textui::Application* app = textui::Application::current();
  storage::AppointmentFile* file = list ? list->file : nullptr;
  if (app == nullptr || app->desktop() == nullptr || file == nullptr) {
    list.reset();
    if (file != nullptr) loadedFiles().releaseFile(file);
    return nullptr;
  }
  std::string title = file->dataName;
  auto window = std::make_unique<AppointmentListWindow>(app->desktop()->getExtent(), std::move(list), title);
  if (listOpenHooks().openWindow) return listOpenHooks().openWindow(std::move(window));
  return app->insertWindow(std::move(window));
}

namespace {

// Loads the period; opens the window when something was found (or `evenEmpty`).
void openLoaded(std::unique_ptr<AppointmentList> list, calendar::DayNumber from, calendar::DayNumber to,
                bool evenEmpty) {
  const bool read = loadPeriod(*list, from, to, list->textPattern, list->ignoreCase);
  // A failed read drops the list only when it brought nothing; entries loaded before the failure
  // still get a window.
  if (!read && list->empty()) {
    discardList(std::move(list));
    return;
  }
  if (list->empty() && !evenEmpty) {
    showNoneFound();
    discardList(std::move(list));
    return;
  }
  openListWindow(std::move(list));
}

calendar::DayNumber askDate(std::string_view title) {
  // Without a picker the answer is noDate, which callers treat as cancelled.
  return entryDialogHooks().pickDate ? entryDialogHooks().pickDate(title) : calendar::noDate;
}

}  // namespace

void openWholeFile(std::string_view name) {
  // Day 0 to openEndDay leaves the period open at both ends.
  if (auto list = listOfFile(name)) openLoaded(std::move(list), 0, openEndDay, true);
}

void openOneDate() {
  auto list = listOfFile({});
  if (!list) return;
  // The date is asked after the file is open, so cancelling has to give the file back.
  const calendar::DayNumber d = askDate("Datum eingeben");
  if (d == calendar::noDate) return discardList(std::move(list));
  openLoaded(std::move(list), d, d, false);
}

void openDayOfFile(std::string_view name, calendar::DayNumber day) {
  // An empty name would make listOfFile() ask for a file, which does not fit a day already chosen.
  if (name.empty()) return;
  if (auto list = listOfFile(name)) openLoaded(std::move(list), day, day, false);
}

void openFromDate() {
  auto list = listOfFile({});
  if (!list) return;
  const calendar::DayNumber d = askDate("Datum eingeben:");
  if (d == calendar::noDate) return discardList(std::move(list));
  openLoaded(std::move(list), d, openEndDay, false);
}

void openUntilDate() {
  auto list = listOfFile({});
  if (!list) return;
  const calendar::DayNumber d = askDate("Datum eingeben:");
  if (d == calendar::noDate) return discardList(std::move(list));
  openLoaded(std::move(list), 0, d, false);
}

void openPeriod() {
  auto list = listOfFile({});
  if (!list) return;
  // The period starts as the main calendar's current date at both ends.
  calendar::DayNumber from = calendar::noDate, to = calendar::noDate;
  // Without a main calendar both ends stay noDate, and the dialog starts with that.
  if (const calendar::CalendarDefinition* main = mainCalendar()) from = to = main->currentDate();
  if (!listOpenHooks().askPeriod || !listOpenHooks().askPeriod(from, to)) return discardList(std::move(list));
  openLoaded(std::move(list), from, to, false);
}

void openByText() {
  auto list = listOfFile({});
  if (!list) return;
  SearchText search = askSearchText();
  if (search.text.empty()) return discardList(std::move(list));
  // The pattern must be in the list before openLoaded(), which passes it to loadPeriod(). Here the
  // window opens even when no text matches.
  list->textPattern = common::compilePattern(search.text, search.ignoreCase);
  list->ignoreCase = search.ignoreCase;
  openLoaded(std::move(list), 0, openEndDay, true);
}

namespace {
// Answers the question whether the missing file is to be created with "~J~a" and
// passes every other question on: the new file is made without asking.
class CreateWithoutAsking : public common::ForwardingPrompter {
 public:
  using ForwardingPrompter::ForwardingPrompter;
  int showMessage(common::MessageKind kind, std::string_view text, unsigned buttons) override {
    // Only the first confirmation is answered. A later one, or a message of another kind, reaches
    // the user through the next prompter.
    if (!answered_ && kind == common::MessageKind::confirmation) {
      answered_ = true;
      return common::cmYes;
    }
    return next().showMessage(kind, text, buttons);
  }

 private:
  bool answered_ = false;
};
}  // namespace

void createNewFile() {
  closeAllListFiles();
  const std::string name = loadedFiles().newFileName();
  // newFileName() has already shown its message when no number is free.
  if (name.empty()) return;
  std::unique_ptr<AppointmentList> list;
  try {
    list = std::make_unique<AppointmentList>();
  } catch (const std::bad_alloc&) {
    common::reportOutOfMemory();
    return;
  }
  {
    // The block ends right after the open, so the automatic "yes" cannot reach later questions.
    // `scoped` is declared last and goes first, while `create` still exists.
    CreateWithoutAsking create(common::prompter());
    common::ScopedPrompter scoped(create);
    list->file = loadedFiles().findOrOpenFile(name);
  }
  if (list->file == nullptr) return;
  // No period is loaded, since the new file has no appointments yet.
  openListWindow(std::move(list));
}

}  // namespace appointments
