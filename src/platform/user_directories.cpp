/*
 * Finds the per-user directories from the environment and makes them when asked. Each kind has a
 * variable that is tried first and a path below HOME as the fallback; both functions go through
 * this one rule, so the directory that is made is the one that is looked up.
 */
#include "platform/user_directories.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "platform/fault_injection.h"

namespace platform {
namespace {

struct Rule {
  const char* variable;
  const char* belowHome;
};

Rule ruleOf(UserDirectory which) {
  switch (which) {
    case UserDirectory::config: return {"XDG_CONFIG_HOME", "/.config"};
    case UserDirectory::data: return {"XDG_DATA_HOME", "/.local/share"};
    case UserDirectory::state: return {"XDG_STATE_HOME", "/.local/state"};
    case UserDirectory::cache: break;
  }
  return {"XDG_CACHE_HOME", "/.cache"};
}

bool isDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string userDirectory(UserDirectory which) {
  const Rule rule = ruleOf(which);
  if (const char* base = std::getenv(rule.variable); base != nullptr && base[0] == '/')
    return std::string(base) + "/molvenda";
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
    return std::string(home) + rule.belowHome + "/molvenda";
  return {};
}

std::string ensureUserDirectory(UserDirectory which, int* hostErrno) {
  auto failed = [hostErrno](int error) {
    if (hostErrno != nullptr) *hostErrno = error;
    return std::string();
  };
  const std::string directory = userDirectory(which);
  if (directory.empty()) return failed(ENOENT);
  if (isDirectory(directory)) return directory;
  // Make each missing component from the top, like mkdir -p.
  for (std::size_t slash = directory.find('/', 1);; slash = directory.find('/', slash + 1)) {
    // For "/home/me/.config/molvenda" the parts are "/home", "/home/me" and so on; at the end
    // slash is npos and substr yields the whole path.
    const std::string part = directory.substr(0, slash);
    if (!isDirectory(part)) {
      if (const faults::Verdict v = faults::at(faults::Step::makeDirectory, part); v.error != 0) [[unlikely]]
        return failed(v.error);
      // EEXIST is no failure here: another process may have made the directory since the check.
      // Whether it really is a directory is settled by the next test.
      if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return failed(errno);
    }
    if (!isDirectory(part)) return failed(ENOTDIR);
    if (slash == std::string::npos) break;
  }
  return directory;
}

}  // namespace platform
