// The window list ("Fenster-Liste", command 118): every window of the registry by
// title; "O~k~" brings the chosen one to the front, "~L~öschen" (or Del) destroys it
// without asking it first.
#pragma once

namespace app {

class MainApplication;

void runWindowListDialog(MainApplication& application);

}  // namespace app
