// The calendar commands the application carries out itself: choosing, saving and
// removing a calendar of the calendar set.
#pragma once

namespace app {

class MainApplication;

// 133: the calendar choice; the chosen calendar is used for nothing further.
void chooseCalendarCommand(MainApplication& application);
// 113: the calendar choice, then the chosen calendar is saved, asking first.
void saveCalendarCommand(MainApplication& application);
// 107: the calendar choice, then its windows are closed and it leaves the set.
void removeCalendarCommand(MainApplication& application);
// 1005: a file dialog for "*.CX3"; the chosen file is loaded and becomes the main
// calendar (the same file may be loaded more than once).
void loadCalendarCommand(MainApplication& application);
// 114: the calendar choice, then a file dialog for the new name; the calendar is
// saved under it without asking and the saving is confirmed.
void saveCalendarAsCommand(MainApplication& application);

}  // namespace app
