/*
 * Carries out the calendar commands on the application's calendar set. Saving, removing and saving
 * under a new name first let the user choose a calendar, and a null choice ends the command with
 * nothing changed. Loading and saving under a new name ask for the file in a dialog that works
 * with the same history number. A new name goes into the calendar itself before the file is
 * written, so a failed save has to put the old one back.
 */
#include "app/calendar_commands.h"

#include <optional>
#include <string>

#include "app/main_application.h"
#include "app/startup.h"
#include "calendar/calendar_io.h"
#include "calendar_views/calendar_events.h"
#include "common/prompter.h"
#include "platform/cp437.h"
#include "platform/dos_names.h"
#include "textui/file_dialog.h"

namespace app {

void chooseCalendarCommand(MainApplication& application) { application.calendars.chooseCalendar(); }

void saveCalendarCommand(MainApplication& application) {
  if (calendar::CalendarDefinition* c = application.calendars.chooseCalendar())
    calendar::saveCalendar(*c, true);
}

void removeCalendarCommand(MainApplication& application) {
  calendar::CalendarDefinition* c = application.calendars.chooseCalendar();
  if (c == nullptr) return;
  // The windows showing the calendar are closed while it still belongs to the set; removeCalendar
  // comes last, and c is not used after it.
  application.closeWindowsOf(c);
  application.calendars.removeCalendar(c);
}

namespace {
constexpr std::uint8_t calendarHistory = 1;
}

void loadCalendarCommand(MainApplication& application) {
  std::optional<std::string> name = textui::fileDialog("*.CX3", "Kalender laden", "~N~ame", calendarHistory);
  if (!name) return;
  application.calendars.addCalendar(calendar::openCalendarFile(*name));
}

void saveCalendarAsCommand(MainApplication& application) {
  calendar::CalendarDefinition* c = application.calendars.chooseCalendar();
  if (c == nullptr) return;
  std::optional<std::string> name =
      textui::fileDialog("*.CX3", "Speichern unter...", "~N~euer Name:", calendarHistory);
  if (!name) return;
  std::string fileName = *name;
  // A bare name such as "TEST.CX3" is made absolute. If that fails, the name stays as it was
  // entered.
  if (!hasDirectoryPart(fileName)) {
    std::string absolute;
    if (platform::makeAbsolute(fileName, absolute) == platform::dosOk) fileName = absolute;
  }
  // Held by value, so the old name survives setFileName and can be restored below.
  const std::string previous = c->fileName();
  c->setFileName(fileName);
  // The windows of the calendar take the new name into their titles.
  calendar_views::announce(calendar_views::cmCalendarChanged, c);
  if (calendar::saveCalendar(*c, false)) {
    common::prompter().showMessage(common::MessageKind::information,
                                   std::string("\x03" "Kalender "_cp) + c->fileName() + " wurde gespeichert!",
                                   common::buttonOK);
    return;
  }
  // Nothing was written under the new name: the calendar stays the file it came from.
  c->setFileName(previous);
  // The windows were already told of the new name, so they need a second announcement to show the
  // old one again.
  calendar_views::announce(calendar_views::cmCalendarChanged, c);
}

}  // namespace app
