/*
 * Reads and sets the process environment, turning some values into DOS form and others into host
 * paths through the drive map. The host's PATH becomes a list of DOS directories, which is then
 * joined into one string, while a setting with a drive letter goes the other way. Nothing is kept
 * between calls, so a variable set here shows in the next look-up.
 */
#include "platform/environment.h"

#include <cstdlib>

#include "platform/cp437.h"
#include "platform/dos_names.h"

namespace platform {

std::optional<std::string> environmentVariable(std::string_view name) {
  std::string key(name);
  const char* value = std::getenv(key.c_str());
  if (value == nullptr) return std::nullopt;
  return hostNameToCp437(value);
}

std::vector<std::string> dosPathDirectories() {
  std::vector<std::string> dirs;
  const char* path = std::getenv("PATH");
  if (path == nullptr) return dirs;
  std::string_view rest = path;
  while (!rest.empty()) {
    std::size_t colon = rest.find(':');
    std::string_view entry = rest.substr(0, colon);
    // The last entry leaves nothing over, which ends the loop; "/usr/bin::/bin" gives three
    // entries, the middle one empty.
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    if (entry.empty()) continue;  // an empty entry means the current directory on the host
    std::string dos;
    if (dosNameOfHostPath(entry, dos) == dosOk) dirs.push_back(dos);
  }
  return dirs;
}

std::string dosPath() {
  std::string out;
  for (const std::string& dir : dosPathDirectories()) {
    if (!out.empty()) out += ';';
    out += dir;
  }
  return out;
}

std::string hostPathOfSetting(const std::string& value) {
  if (value.size() >= 2 && value[1] == ':') {
    std::string host;
    if (hostPathOf(hostNameToCp437(value), host) == dosOk) return host;
  }
  return value;
}

std::string commandInterpreter() {
  // An empty COMSPEC or SHELL counts as unset and passes the choice on.
  if (const char* comspec = std::getenv("COMSPEC"); comspec != nullptr && *comspec != '\0')
    return hostPathOfSetting(comspec);
  if (const char* shell = std::getenv("SHELL"); shell != nullptr && *shell != '\0') return shell;
  return "/bin/sh";
}

std::string promptText() {
  std::optional<std::string> prompt = environmentVariable("PROMPT");
  // A PROMPT set to nothing stays empty; the default stands in for a missing variable alone.
  return prompt ? *prompt : std::string("$p$g");
}

std::optional<std::string> hostVariable(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

void setHostVariable(std::string_view name, const std::optional<std::string>& value) {
  std::string key(name);
  if (value)
    ::setenv(key.c_str(), value->c_str(), 1);
  else
    ::unsetenv(key.c_str());
}

}  // namespace platform
