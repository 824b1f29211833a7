// Where files named in options and configuration lines are looked for: the current
// directory, the per-user data directory (the user's own appointment files and
// calendars), the program directory, then each directory of PATH.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

struct SearchPlaces {
  std::string programDirectory;           // DOS name, ending with "\"
  mutable std::vector<std::string> pathDirectories;  // DOS names, in PATH order
  std::string userDataDirectory;          // DOS name, ending with "\"; empty when there is none
  // The directories of PATH, looked up only when a file is looked for there (most
  // files are found before, in the current, the user's or the program directory).
  mutable bool pathFromEnvironment = false;
  const std::vector<std::string>& path() const;
};

// Splits a ";"-separated DOS PATH; each entry gets a "\" unless it ends in "\" or ":".
std::vector<std::string> splitDosPath(std::string_view path);

// The full name of the first existing file, or empty. A name without an extension
// gets the default one; a name with a directory part is returned unchanged.
std::string searchOptionFile(std::string_view name, std::string_view defaultExtension,
                             const SearchPlaces& places);

}  // namespace app
