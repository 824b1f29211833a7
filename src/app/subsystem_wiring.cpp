#include "app/subsystem_wiring.h"

#include <string_view>

#include "platform/dos_file.h"

namespace app {

void wireSubsystems(MainApplication& application, StartupHooks& startup) {
  startup.isMonochrome = [&application] {
    return application.screenKind() == textui::ScreenKind::monochrome;
  };
  startup.switchToManyLines = [&application] {
    textui::Point size = application.backend().size();
    application.backend().requestScreenSize({size.x, 50});
  };
  startup.loadCalendar = [&application](std::string_view name) {
    application.calendars.loadCalendarFile(name);  // finds one of that name first
  };
  startup.loadDesktop = [&application] {
    textui::Event e;
    e.what = textui::evCommand;
    e.message.command = cmLoadDesktop;
    application.handleEvent(e);
  };
  // Until the appointment displays are wired in, an existing today file cannot be read:
  // the program then starts normally instead of claiming that nothing is due.
  startup.openToday = [](std::string_view, int) { return true; };
}

}  // namespace app
