#include "platform/program_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos_file.h"
#include "platform/dos_names.h"
#include "platform/system_info.h"
#include "platform/upper_case.h"
#include "platform/user_directories.h"

namespace platform {
namespace {

constexpr std::string_view configName = "MV4.CFG";

bool isHostDirectory(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The DOS name of an existing host directory, ending in "\"; a spare drive letter
// is mapped to it when it lies outside every drive. Empty when it is not there.
std::string dosDirectoryOf(const std::string& hostDirectory) {
  if (!isHostDirectory(hostDirectory)) return {};
  std::string dos;
  if (dosNameOfHostPath(hostDirectory, dos, true) != dosOk) return {};
  if (dos.back() != '\\') dos += '\\';
  return dos;
}

// May the user make, replace and delete the file there?
bool mayWrite(const std::string& hostDirectory, std::string_view fileName) {
  if (!isHostDirectory(hostDirectory) || ::access(hostDirectory.c_str(), W_OK | X_OK) != 0) return false;
  const std::string file = hostDirectory + "/" + std::string(fileName);
  struct stat st {};
  return ::lstat(file.c_str(), &st) != 0 || (S_ISREG(st.st_mode) && ::access(file.c_str(), W_OK) == 0);
}

}  // namespace

std::string startupConfigFile() {
  std::string current;
  if (currentDirectory(current) == dosOk) {
    if (current.back() != '\\') current += '\\';
    if (isExistingFile(current + std::string(configName))) return current + std::string(configName);
  }
  // The per-user directory is only looked at, never made; its name is matched
  // without regard to case, as in the other places.
  if (const std::string user = dosDirectoryOf(userDirectory(UserDirectory::config));
      !user.empty() && isExistingFile(user + std::string(configName)))
    return user + std::string(configName);
  std::string program;
  if (programDirectory(program) == dosOk && isExistingFile(program + std::string(configName)))
    return program + std::string(configName);
  return {};
}

std::string settingsFileLocation(std::string_view fileName) {
  std::string program;
  const bool named = programDirectory(program) == dosOk;
  if (named && !programDirectoryIsInstalled() && mayWrite(programHostDirectory(), fileName))
    return program + std::string(fileName);
  if (const std::string user = dosDirectoryOf(ensureUserDirectory(UserDirectory::config)); !user.empty())
    return user + std::string(fileName);
  // An installed program directory is not written even then: the name in the
  // per-user directory that could not be made, where writing fails.
  std::string unmade;
  if (const std::string host = userDirectory(UserDirectory::config);
      programDirectoryIsInstalled() && !host.empty() && dosNameOfHostPath(host, unmade, true) == dosOk)
    return unmade + "\\" + std::string(fileName);
  return named && !programDirectoryIsInstalled() ? program + std::string(fileName) : std::string(fileName);
}

std::string settingsFileToRead(std::string_view fileName) {
  std::string program;
  const bool named = programDirectory(program) == dosOk;
  if (named && !programDirectoryIsInstalled() && mayWrite(programHostDirectory(), fileName))
    return program + std::string(fileName);
  const std::string host = userDirectory(UserDirectory::config);
  if (const std::string user = dosDirectoryOf(host); !user.empty()) return user + std::string(fileName);
  std::string unmade;
  if (!host.empty() && !isHostDirectory(host) && dosNameOfHostPath(host, unmade, true) == dosOk)
    return unmade + "\\" + std::string(fileName);
  return named && !programDirectoryIsInstalled() ? program + std::string(fileName) : std::string(fileName);
}

std::string userDataDirectoryName() { return dosDirectoryOf(userDirectory(UserDirectory::data)); }

std::string writableLocation(std::string_view dosName) {
  std::string program;
  if (!programDirectoryIsInstalled() || programDirectory(program) != dosOk) return std::string(dosName);
  const std::size_t cut = dosName.rfind('\\');
  if (cut == std::string_view::npos || upperCase(dosName.substr(0, cut + 1)) != upperCase(program))
    return std::string(dosName);
  const std::string_view fileName = dosName.substr(cut + 1);
  const std::string user = dosDirectoryOf(ensureUserDirectory(UserDirectory::data));
  return user.empty() ? std::string() : user + std::string(fileName);
}

}  // namespace platform
