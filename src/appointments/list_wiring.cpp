/*
 * Connects the appointment logic to the program by filling its hooks from one ListWiring, and
 * offers the commands that open lists. The hooks are looked up when an action runs, so
 * installListWindows() has to come before the first list is opened.
 */
#include "appointments/list_wiring.h"

#include "appointments/appointment_hooks.h"
#include "appointments/appointment_list_view.h"
#include "appointments/appointment_list_window.h"
#include "appointments/appointment_notices.h"
#include "appointments/entry_dialog.h"
#include "appointments/open_lists.h"
#include "appointments/today_list.h"
#include "storage/appointment_file.h"
#include "textui/application.h"

namespace appointments {

void installListWindows(const ListWiring& wiring) {
  // setNotices() gets an address, so the object has to outlive this call.
  static FrameworkNotices broadcasts;
  setNotices(&broadcasts);
  AppointmentHooks& hooks = appointmentHooks();
  hooks.calendars = wiring.calendars;
  // An empty displayText or pickDate leaves the present hook as it is, while the other members are
  // assigned even when empty.
  if (wiring.displayText) hooks.displayText = wiring.displayText;
  if (wiring.pickDate) {
    // Copied because the lambda outlives the reference to the wiring.
    auto pick = wiring.pickDate;
    hooks.askPlanUntil = [pick]() -> std::optional<calendar::DayNumber> {
      const calendar::DayNumber d = pick("Planen bis wann?");
      if (d == calendar::noDate) return std::nullopt;
      return d;
    };
    // A date picker that was set earlier stays in place.
    if (!entryDialogHooks().pickDate) entryDialogHooks().pickDate = pick;
  }
  listOpenHooks().openWindow = wiring.openWindow;
  listOpenHooks().askPeriod = wiring.askPeriod;
  todaySettings().autoTransfer = wiring.autoTransfer;
  todaySettings().askForPastAppointments = wiring.askForPastAppointments;
  storage::storageHooks().filePacked = [](storage::AppointmentFile& file) {
    if (textui::Application* app = textui::Application::current())
      textui::message(app, textui::evBroadcast, cmFilePacked, &file);
  };
}

// The empty names make listOfFile() ask for the file.
std::vector<std::pair<textui::Command, std::function<void()>>> listOpeningCommands() {
  return {
      {1001, [] { openWholeFile({}); }},
      {1002, [] { createNewFile(); }},
      {103, [] { openByText(); }},
      {123, [] { openTodayList({}, 0); }},
      {124, [] { openOneDate(); }},
      {125, [] { openFromDate(); }},
      {126, [] { openUntilDate(); }},
      {127, [] { openPeriod(); }},
  };
}

bool isListWindow(const textui::View* view) { return isAppointmentListWindow(view); }

bool listWindowHasEntries(textui::View* view) {
  // A view that is no list window, or one without a list, counts as having no entries.
  AppointmentListView* v = listViewOf(view);
  return v != nullptr && v->list() != nullptr && !v->list()->empty();
}

}  // namespace appointments
