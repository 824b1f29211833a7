// The start-up hooks that the platform and the shell itself can fill: configuration
// files, the option-file search, names in the current directory. The steps of other
// subsystems (calendars, printing, appointment displays, desktop) are set by the
// application object.
#pragma once

#include "app/option_file_search.h"
#include "app/startup.h"

namespace app {

// Where the program looks for files: the per-user data directory, its own directory,
// then PATH.
SearchPlaces currentSearchPlaces();

// Fills readConfigFile, startupConfigFile, absoluteInCurrentDirectory, searchOptionFile
// and fileExists.
// Set showError first (the configuration reader takes a copy); the hooks keep a
// reference to places.
void addPlatformHooks(StartupHooks& hooks, const SearchPlaces& places);

}  // namespace app
