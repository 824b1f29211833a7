/*
 * Completes a file name with its default extension and tries it in one directory after another
 * until a file exists. The directories are joined to the name as they stand, so they must already
 * end in a separator; PATH is split and stored on the first search that gets that far.
 */
#include "app/option_file_search.h"

#include "app/startup.h"
#include "platform/dos_file.h"
#include "platform/dos_names.h"
#include "platform/environment.h"

namespace app {

std::vector<std::string> splitDosPath(std::string_view path) {
  std::vector<std::string> out;
  while (!path.empty()) {
    auto semi = path.find(';');
    std::string_view entry = path.substr(0, semi);
    // Without the npos case, npos + 1 would wrap to 0 and the loop would never end. "C:\DOS;;D:"
    // gives "C:\DOS\" and "D:".
    path = semi == std::string_view::npos ? std::string_view() : path.substr(semi + 1);
    if (entry.empty()) continue;
    std::string dir(entry);
    if (dir.back() != '\\' && dir.back() != ':') dir += '\\';
    out.push_back(std::move(dir));
  }
  return out;
}

const std::vector<std::string>& SearchPlaces::path() const {
  if (pathFromEnvironment) {
    pathDirectories = splitDosPath(platform::dosPath());
    pathFromEnvironment = false;
  }
  return pathDirectories;
}

std::string searchOptionFile(std::string_view name, std::string_view defaultExtension,
                             const SearchPlaces& places) {
  std::string full(name);
  if (full.empty()) return {};
  if (!hasExtension(full)) full += defaultExtension;
  // Returned without a check that the file exists, and after the extension was added: "A\B" with
  // ".TQ7" gives "A\B.TQ7".
  if (hasDirectoryPart(full)) return full;

  std::string current;
  if (platform::currentDirectory(current) == platform::dosOk) {
    if (!current.empty() && current.back() != '\\') current += '\\';
    if (platform::isExistingFile(current + full)) return current + full;
  }
  for (const std::string* dir : {&places.userDataDirectory, &places.programDirectory})
    if (!dir->empty() && platform::isExistingFile(*dir + full)) return *dir + full;
  for (const auto& dir : places.path())
    if (platform::isExistingFile(dir + full)) return dir + full;
  return {};
}

}  // namespace app
