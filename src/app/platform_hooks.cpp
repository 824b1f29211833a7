/*
 * Connects the start-up hooks to the platform functions and the option-file search. The
 * configuration reader and the search hook refer to the same SearchPlaces object, so a PATH list
 * read for one is there for the other, and that object must outlive the hooks.
 */
#include "app/platform_hooks.h"

#include "app/config_file.h"
#include "platform/dos_file.h"
#include "platform/dos_names.h"
#include "platform/environment.h"
#include "platform/program_files.h"
#include "platform/system_info.h"

namespace app {

SearchPlaces currentSearchPlaces() {
  SearchPlaces places;
  // An empty program directory is skipped by the search.
  if (platform::programDirectory(places.programDirectory) != platform::dosOk)
    places.programDirectory.clear();
  places.userDataDirectory = platform::userDataDirectoryName();
  places.pathFromEnvironment = true;  // looked up when first needed
  return places;
}

void addPlatformHooks(StartupHooks& hooks, const SearchPlaces& places) {
  // The call in the body reaches the free function, not the hook of the same name.
  hooks.readConfigFile = [&places, showError = hooks.showError](AppConfig& config,
                                                                 std::string_view name, bool report) {
    readConfigFile(config, name, report, places, showError);
  };
  hooks.startupConfigFile = [] { return platform::startupConfigFile(); };
  hooks.absoluteInCurrentDirectory = [](std::string_view name) {
    std::string absolute;
    // A name that cannot be made absolute is handed back as given.
    if (platform::makeAbsolute(name, absolute) != platform::dosOk) return std::string(name);
    return absolute;
  };
  hooks.searchOptionFile = [&places](std::string_view name, std::string_view ext) {
    return searchOptionFile(name, ext, places);
  };
  hooks.fileExists = [](std::string_view name) { return platform::isExistingFile(name); };
}

}  // namespace app
