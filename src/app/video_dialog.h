// The dialog "Videomodus": 25 lines or 43/50 lines. On a terminal the screen has
// the rows the terminal has; the choice asks the terminal to change to 25 or 50 rows
// (xterm's window-size control). A terminal that cannot do it stays as it is, and
// the program keeps using every row it has.
#pragma once

namespace app {

class MainApplication;

// "~V~ideomodus" (off on a monochrome screen): the second choice is preselected when
// the screen has more than 25 lines; a changed choice switches.
void runVideoModeDialog(MainApplication& application);

}  // namespace app
