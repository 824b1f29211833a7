#include "app/desktop_wiring.h"

#include "app/colour_groups.h"
#include "app/colour_settings.h"
#include "app/commands.h"
#include "app/desktop_file.h"
#include "app/main_application.h"
#include "app/mouse_dialog.h"
#include "app/video_dialog.h"
#include "appointments/list_window_kinds.h"
#include "calendar/desktop_calendars.h"
#include "calendar/name_list_kinds.h"
#include "calendar_views/calendar_view_kinds.h"
#include "calendar_views/month_overview_kinds.h"
#include "common/file_error_dialog.h"

namespace app {

void wireDesktopAndColours(MainApplication& application) {
  // Every window kind of the program that the desktop file keeps; other
  // subsystems register theirs where they are wired.
  calendar_views::registerCalendarViewKinds();
  calendar::registerNameListKinds();
  calendar_views::registerMonthOverviewKinds();
  appointments::registerListWindowKinds();
  calendar::setDesktopCalendars(&application.calendars);
  // Errors of the desktop file's stream (and the framework's collections) reach
  // the file-error dialog with the file's name.
  common::routeFrameworkErrorsToPrompter();
  application.atDestruction.push_back([] { calendar::setDesktopCalendars(nullptr); });

  application.hooks.saveDesktop = [&application] { saveDesktop(application); };
  application.hooks.saveColourFile = [&application] { saveColourSettings(application); };
  auto& run = application.commandHandlers;
  run[cmSaveDesktop] = [&application] { saveDesktop(application); };
  run[cmLoadDesktop] = [&application] { loadDesktop(application); };
  run[cmColours] = [&application] { runColourDialog(application); };
  run[cmMouse] = [&application] { runMouseDialog(application); };
  run[cmVideoMode] = [&application] { runVideoModeDialog(application); };

  loadColourSettings(application);
}

}  // namespace app
