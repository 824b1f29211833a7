// The dialog "Kalendertyp wählen" of the command "~N~eu" in the "~K~alender" menu.
#pragma once

namespace app {

class MainApplication;

// 0 Gregorian, 1 English, or -1 when cancelled.
int runCalendarTypeDialog(MainApplication& application);

// 1006: the dialog, then a new empty calendar of that kind becomes the main calendar.
void newCalendarCommand(MainApplication& application);

}  // namespace app
