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

}  // namespace app
