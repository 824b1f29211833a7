// Reading a configuration file (MV4.CFG or the one named with "/c").
#pragma once

#include <string_view>

#include "app/app_config.h"
#include "app/option_file_search.h"

namespace app {

// Reads the file and applies each non-empty line. A name without an extension gets
// ".CFG"; a name without a directory part is searched for in the current directory,
// the program directory and along PATH. With report set, a missing
// file is shown as "Konfigurationsdatei <name> nicht gefunden!". Open and read errors
// go through the file-error dialog of the current prompter.
void readConfigFile(AppConfig& config, std::string_view name, bool report,
                    const SearchPlaces& places, const ShowError& showError);

}  // namespace app
