// Where the other subsystems meet the shell: the start-up steps and the commands of
// calendars, appointment lists, printing, desktop file, help and tools. Each
// subsystem fills its hooks and command handlers here.
#pragma once

#include "app/main_application.h"
#include "app/startup.h"

namespace app {

void wireSubsystems(MainApplication& application, StartupHooks& startup);

}  // namespace app
