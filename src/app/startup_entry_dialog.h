// "~A~UTOEXEC anpassen": the start file of the login shell (startup_entry.h) line by
// line in a 70 x 15 dialog, where a line can be deleted or the line that starts the
// program with a chosen configuration file inserted.
#pragma once

namespace app {

class MainApplication;

// The menu command. A start file that is not there gives "<file> nicht gefunden!".
void editStartupBatch(MainApplication& application);

}  // namespace app
