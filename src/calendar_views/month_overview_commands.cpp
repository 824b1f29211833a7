/*
 * Shows a month overview after asking for the month, reusing a window where it can. Without a file
 * it changes the overview in front; with one it asks the desktop's windows by broadcast for a
 * matching overview and builds a new window only when none answers. A cancelled question ends it
 * before any window is touched.
 */
#include "calendar_views/month_overview_commands.h"

#include <memory>

#include "calendar_views/overview_month_dialog.h"
#include "common/out_of_memory.h"
#include "common/prompter.h"
#include "textui/application.h"

namespace calendar_views {

MonthOverviewWindow* showMonthOverview(OverviewKind kind, storage::AppointmentFile* file,
                                       const calendar::CalendarDefinition* mainCalendar, const WindowOpener& open) {
  textui::Application* app = textui::Application::current();
  if (app == nullptr || app->desktop() == nullptr || mainCalendar == nullptr) return nullptr;
  textui::Desktop* desktop = app->desktop();
  if (file == nullptr) {
    // Without a list window: the overview in front shows another month.
    auto* front = dynamic_cast<MonthOverviewWindow*>(desktop->current());
    if (front == nullptr || front->kind() != kind) return nullptr;
    std::optional<OverviewMonth> month = askOverviewMonth(*mainCalendar);
    if (!month) return nullptr;
    front->showMonth(*mainCalendar, month->month, month->year);
    return front;
  }
  // Tested before the month is asked for, so the user answers no question in vain.
  if (kind == OverviewKind::times && file->settings.gridStep == 0) {
    common::prompter().showMessage(common::MessageKind::error, "\x03Kein Zeitraster definiert!", common::buttonOK);
    return nullptr;
  }
  std::optional<OverviewMonth> month = askOverviewMonth(*mainCalendar);
  if (!month) return nullptr;
  const textui::Command question = kind == OverviewKind::counts ? cmFindCountOverview : cmFindTimesOverview;
  // A MonthOverviewWindow of this file and kind answers by clearing the event with itself, and
  // message() hands that window back.
  if (auto* shown = dynamic_cast<MonthOverviewWindow*>(textui::message(desktop, textui::evBroadcast, question, file))) {
    shown->showMonth(*mainCalendar, month->month, month->year);
    shown->select();
    return shown;
  }
  auto window = common::makeOrReport<MonthOverviewWindow>(desktop->getExtent(), *file, kind);
  if (!window) return nullptr;
  // The plain pointer is kept because ownership moves into openWith(); it is returned only if that
  // call succeeds.
  MonthOverviewWindow* overview = window.get();
  overview->showMonth(*mainCalendar, month->month, month->year);
  if (openWith(open, std::move(window)) == nullptr) return nullptr;
  return overview;
}

}  // namespace calendar_views
