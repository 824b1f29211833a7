// The dialog "Statuszeile": switches the info line (date, time, free memory) on or off.
#pragma once

#include <functional>

namespace app {

class MainApplication;

// Runs the dialog. Leaving it with "O~k~" and a changed setting switches the info
// line; whenever it is not cancelled, saveSettings runs (the setting is kept with
// the colours).
void runInfoLineDialog(MainApplication& application, const std::function<void()>& saveSettings);

}  // namespace app
