// The ways of opening appointment list windows: a whole file, one date, from a date,
// up to a date, a period, by search text, and a new empty file (today's list is in
// today_list.h). Each closes the record files of the other windows first, opens or
// shares the file, loads the entries and puts a window spanning the desktop on it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "appointments/appointment_list.h"
#include "calendar/day_number.h"
#include "textui/window.h"

namespace appointments {

struct ListOpenHooks {
  // Puts a window on the desktop (the application's registry gives it its number).
  // None: inserted into the current application's desktop.
  std::function<textui::Window*(std::unique_ptr<textui::Window>)> openWindow;
  // The period dialog, starting with the main calendar's current date as both ends.
  // False when cancelled. None: cancelled.
  std::function<bool(calendar::DayNumber& from, calendar::DayNumber& to)> askPeriod;
};
ListOpenHooks& listOpenHooks();

// Broadcast 1044: every window closes the record files of its file.
void closeAllListFiles();

// A new list on the file (asked for with "Termine laden" when the name is empty), after
// the other windows' record files are closed; nothing when no file was chosen
// (`*chosen` is then false) or it could not be opened.
std::unique_ptr<AppointmentList> listOfFile(std::string_view name, bool* chosen = nullptr);
// Gives up a list that gets no window, and its hold on the file.
void discardList(std::unique_ptr<AppointmentList> list);

// "Keine Termine gefunden!"
void showNoneFound();

// Builds the list window (title: the data file name) and puts it on the desktop; the
// window is nullptr when it could not be opened (the list and its file are released).
textui::Window* openListWindow(std::unique_ptr<AppointmentList> list);

// "Laden" (1001, "/g"): every appointment of the file; asked for when the name is
// empty. The window opens even for an empty file.
void openWholeFile(std::string_view name);
// 124, 125, 126: the appointments of one date, from a date on, up to a date.
void openOneDate();
void openFromDate();
void openUntilDate();
// The appointments of one date of a file (a day chosen in a month overview);
// "Keine Termine gefunden!" when it has none.
void openDayOfFile(std::string_view name, calendar::DayNumber day);
// 127: the appointments of a period.
void openPeriod();
// 103: the appointments whose text matches a search text.
void openByText();
// 1002: an empty new file NEU0000.TQ7 ... in the current directory.
void createNewFile();

}  // namespace appointments
