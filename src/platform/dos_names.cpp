#include "platform/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/cp437.h"
#include "platform/upper_case.h"

namespace platform {
namespace {

struct DriveMap {
  std::mutex mutex;
  std::array<std::optional<std::string>, 26> roots;
};

std::string canonicalDirectory(std::string_view dir) {
  std::string s(dir);
  char buffer[PATH_MAX];
  if (::realpath(s.c_str(), buffer) != nullptr) s = buffer;
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

DriveMap& driveMap() {
  static DriveMap* map = [] {
    auto* m = new DriveMap;
    for (int i = 0; i < 26; ++i) {
      std::string var = "MV4_DRIVE_";
      var += static_cast<char>('A' + i);
      const char* value = std::getenv(var.c_str());
      if (value != nullptr && *value != '\0') m->roots[static_cast<std::size_t>(i)] = canonicalDirectory(value);
    }
    if (!m->roots[2]) m->roots[2] = std::string("/");
    return m;
  }();
  return *map;
}

// Directories resolved before: the DOS name of a directory (made absolute, upper
// case) and its host path. A name looked up again starts from its directory after one
// check that the directory is still there (it may have been renamed or removed behind
// the program's back) instead of resolving every component again; the program's own
// renames, new and removed directories and drive mappings forget them all.
struct ResolvedDirectories {
  std::mutex mutex;
  std::unordered_map<std::string, std::string> hostOf;
  std::string currentHost, currentDos;  // the current directory, host and DOS name
};

ResolvedDirectories& resolvedDirectories() {
  static ResolvedDirectories* resolved = new ResolvedDirectories;
  return *resolved;
}

int driveIndex(char letter) {
  auto c = static_cast<unsigned char>(upperCaseChar(static_cast<unsigned char>(letter)));
  if (c < 'A' || c > 'Z') return -1;
  return c - 'A';
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

std::vector<std::string> splitComponents(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && isSeparator(path[i])) ++i;
    std::size_t start = i;
    while (i < path.size() && !isSeparator(path[i])) ++i;
    if (i > start) parts.emplace_back(path.substr(start, i - start));
  }
  return parts;
}

void applyComponents(std::vector<std::string>& stack, const std::vector<std::string>& parts) {
  for (const std::string& p : parts) {
    if (p == ".") continue;
    if (p == "..") {
      if (!stack.empty()) stack.pop_back();
      continue;
    }
    stack.push_back(p);
  }
}

std::string joinHost(const std::string& dir, const std::string& name) {
  if (dir == "/") return "/" + name;
  return dir + "/" + name;
}

// Splits an absolute, lexically clean host path into its components.
std::string normalizeHostPath(std::string_view hostPath) {
  std::string path(hostPath);
  if (path.empty() || path[0] != '/') {
    char buffer[PATH_MAX];
    std::string cwd = ::getcwd(buffer, sizeof buffer) != nullptr ? buffer : "/";
    path = joinHost(cwd, path);
  }
  std::vector<std::string> stack;
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && path[i] == '/') ++i;
    std::size_t start = i;
    while (i < path.size() && path[i] != '/') ++i;
    if (i > start) parts.push_back(path.substr(start, i - start));
  }
  applyComponents(stack, parts);
  std::string out;
  for (const std::string& p : stack) out += "/" + p;
  return out.empty() ? "/" : out;
}

// Resolves symbolic links where the path (or its directory) exists, so that it can be
// compared with the canonical drive roots.
std::string canonicalHostPath(std::string_view hostPath) {
  std::string clean = normalizeHostPath(hostPath);
  char buffer[PATH_MAX];
  if (::realpath(clean.c_str(), buffer) != nullptr) return buffer;
  std::size_t slash = clean.rfind('/');
  std::string dir = slash == 0 ? "/" : clean.substr(0, slash);
  std::string name = clean.substr(slash + 1);
  if (!name.empty() && ::realpath(dir.c_str(), buffer) != nullptr) return joinHost(buffer, name);
  return clean;
}

bool isWithin(const std::string& path, const std::string& root) {
  if (root == "/") return true;
  return path.size() >= root.size() && path.compare(0, root.size(), root) == 0 &&
         (path.size() == root.size() || path[root.size()] == '/');
}

std::string lowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// True when a host name, seen in CP437 and upper-cased, is `upperCp437`. ASCII names
// (nearly all) are compared in place, without building strings.
bool sameIgnoringCase(std::string_view hostName, std::string_view upperCp437) {
  bool ascii = true;
  for (char c : hostName) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (!ascii) return upperCase(hostNameToCp437(hostName)) == upperCp437;
  if (hostName.size() != upperCp437.size()) return false;
  for (std::size_t i = 0; i < hostName.size(); ++i)
    if (upperCaseChar(static_cast<unsigned char>(hostName[i])) != static_cast<unsigned char>(upperCp437[i])) return false;
  return true;
}

}  // namespace

DosError dosErrorOf(int hostErrno, IoDirection direction) {
  switch (hostErrno) {
    case 0: return dosOk;
    case ENOENT: return dosFileNotFound;
    case ENOTDIR: case ELOOP: return dosPathNotFound;
    case EMFILE: case ENFILE: return dosTooManyOpenFiles;
    case EACCES: case EPERM: case EROFS: case EISDIR: case ETXTBSY: case EBUSY: case ENOTEMPTY:
      return dosAccessDenied;
    case EBADF: return dosInvalidHandle;
    case EXDEV: return dosNotSameDevice;
    case EEXIST: return dosFileExists;
    case EIO: return direction == IoDirection::writing ? dosWriteFault : dosReadFault;
    case ENOSPC: case EDQUOT: case EFBIG:
      return direction == IoDirection::reading ? dosReadFault : dosWriteFault;
    case ENAMETOOLONG: return dosNameTooLong;
    default: return dosGeneralFailure;
  }
}

DosError dosErrorOfPath(int hostErrno, const std::string& hostPath, IoDirection direction) {
  if (hostErrno != ENOENT) return dosErrorOf(hostErrno, direction);
  std::size_t slash = hostPath.rfind('/');
  if (slash == std::string::npos) return dosFileNotFound;
  std::string dir = slash == 0 ? "/" : hostPath.substr(0, slash);
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return dosFileNotFound;
  return dosPathNotFound;
}

void forgetResolvedDirectories() {
  ResolvedDirectories& resolved = resolvedDirectories();
  std::lock_guard lock(resolved.mutex);
  resolved.hostOf.clear();
  resolved.currentHost.clear();
  resolved.currentDos.clear();
}

DosError mapDrive(char letter, std::string_view hostDirectory) {
  int index = driveIndex(letter);
  if (index < 0) return dosInvalidDrive;
  forgetResolvedDirectories();
  DriveMap& map = driveMap();
  if (hostDirectory.empty()) {
    std::lock_guard lock(map.mutex);
    map.roots[static_cast<std::size_t>(index)].reset();
    return dosOk;
  }
  std::string root = canonicalDirectory(hostDirectory);
  struct stat st {};
  if (::stat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return dosPathNotFound;
  std::lock_guard lock(map.mutex);
  map.roots[static_cast<std::size_t>(index)] = root;
  return dosOk;
}

void unmapDrive(char letter) { mapDrive(letter, {}); }

std::optional<std::string> driveRoot(char letter) {
  int index = driveIndex(letter);
  if (index < 0) return std::nullopt;
  DriveMap& map = driveMap();
  std::lock_guard lock(map.mutex);
  return map.roots[static_cast<std::size_t>(index)];
}

char spareDriveLetter() {
  DriveMap& map = driveMap();
  std::lock_guard lock(map.mutex);
  for (int i = 3; i < 26; ++i)
    if (!map.roots[static_cast<std::size_t>(i)]) return static_cast<char>('A' + i);
  return 0;
}

std::string hostNameToCp437(std::string_view hostName) {
  for (char c : hostName)
    if (static_cast<unsigned char>(c) >= 0x80) return looksLikeUtf8(hostName) ? utf8ToCp437(hostName, '_') : std::string(hostName);
  return std::string(hostName);
}

std::string cp437ToHostName(std::string_view cp437) { return cp437ToUtf8(cp437, ControlBytes::keep); }

DosError dosNameOfHostPath(std::string_view hostPath, std::string& dosName, bool mapSpare) {
  std::string path = canonicalHostPath(hostPath);
  int best = -1;
  std::size_t bestLength = 0;
  {
    DriveMap& map = driveMap();
    std::lock_guard lock(map.mutex);
    for (int i = 0; i < 26; ++i) {
      const auto& root = map.roots[static_cast<std::size_t>(i)];
      if (!root || !isWithin(path, *root)) continue;
      if (best < 0 || root->size() > bestLength) {
        best = i;
        bestLength = root->size();
      }
    }
  }
  if (best < 0) {
    if (!mapSpare) return dosInvalidDrive;
    char spare = spareDriveLetter();
    if (spare == 0) return dosInvalidDrive;
    struct stat st {};
    std::string dir = path;
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      std::size_t slash = dir.rfind('/');
      dir = slash == 0 ? "/" : dir.substr(0, slash);
    }
    if (DosError e = mapDrive(spare, dir); e != dosOk) return e;
    return dosNameOfHostPath(path, dosName, false);
  }
  std::string rest = bestLength == 1 ? path.substr(1) : path.substr(std::min(path.size(), bestLength + 1));
  dosName.clear();
  dosName += static_cast<char>('A' + best);
  dosName += ":\\";
  const std::vector<std::string> parts = splitComponents(rest);
  // The directories on the way are known by both names now: looking the DOS name up
  // again later needs no search for their case (a directory of mixed case would need
  // a scan of its parent).
  std::string host = bestLength == 1 ? std::string() : path.substr(0, bestLength);
  bool exact = true;
  std::vector<std::pair<std::string, std::string>> known;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) dosName += '\\';
    const std::string cp437 = hostNameToCp437(parts[i]);
    dosName += upperCase(cp437);
    host += "/" + parts[i];
    exact = exact && cp437ToHostName(cp437) == parts[i];
    if (exact && i + 1 < parts.size()) known.emplace_back(dosName, host);
  }
  if (!known.empty()) {
    ResolvedDirectories& resolved = resolvedDirectories();
    std::lock_guard lock(resolved.mutex);
    for (auto& [dos, hostDirectory] : known) resolved.hostOf.emplace(std::move(dos), std::move(hostDirectory));
  }
  return dosOk;
}

char currentDrive() {
  std::string dir;
  if (currentDirectory(dir) != dosOk) return 'C';
  return dir[0];
}

DosError currentDirectory(std::string& dosDirectory) {
  char buffer[PATH_MAX];
  if (::getcwd(buffer, sizeof buffer) == nullptr) return dosErrorOf(errno);
  // The host's current directory comes without links; its DOS name stays the same
  // until the directory or the drives change.
  ResolvedDirectories& resolved = resolvedDirectories();
  {
    std::lock_guard lock(resolved.mutex);
    if (!resolved.currentDos.empty() && resolved.currentHost == buffer) {
      dosDirectory = resolved.currentDos;
      return dosOk;
    }
  }
  DosError e = dosNameOfHostPath(buffer, dosDirectory, true);
  if (e == dosOk) {
    std::lock_guard lock(resolved.mutex);
    resolved.currentHost = buffer;
    resolved.currentDos = dosDirectory;
    // The directory itself, whose files are the ones looked up most.
    std::string key = upperCase(dosDirectory);
    if (key.size() > 3 && key.back() != '\\' && cp437ToHostName(hostNameToCp437(buffer)) == buffer)
      resolved.hostOf.emplace(std::move(key), buffer);
  }
  return e;
}

DosError makeAbsolute(std::string_view dosName, std::string& absolute) {
  if (dosName.empty() || dosName.find('\0') != std::string_view::npos) return dosPathNotFound;
  char drive = 0;
  std::string_view rest = dosName;
  if (dosName.size() >= 2 && dosName[1] == ':') {
    if (driveIndex(dosName[0]) < 0) return dosInvalidDrive;
    drive = static_cast<char>(upperCaseChar(static_cast<unsigned char>(dosName[0])));
    rest = dosName.substr(2);
  }
  bool relative = rest.empty() || !isSeparator(rest[0]);
  std::string current;
  DosError cwdError = dosOk;
  if (drive == 0 || relative) cwdError = currentDirectory(current);
  if (drive == 0) {
    if (cwdError != dosOk) return cwdError;
    drive = current[0];
  }
  if (!driveRoot(drive)) return dosInvalidDrive;
  std::vector<std::string> stack;
  if (relative && cwdError == dosOk && current[0] == drive)
    stack = splitComponents(std::string_view(current).substr(3));
  applyComponents(stack, splitComponents(rest));
  absolute.clear();
  absolute += drive;
  absolute += ":\\";
  for (std::size_t i = 0; i < stack.size(); ++i) {
    if (i > 0) absolute += '\\';
    absolute += stack[i];
  }
  if (absolute.size() > maxDosNameLength) return dosPathNotFound;
  return dosOk;
}

DosError hostPathOf(std::string_view dosName, std::string& hostPath) {
  HostEntry last;
  return hostPathOf(dosName, hostPath, last);
}

DosError hostPathOf(std::string_view dosName, std::string& hostPath, HostEntry& last) {
  last = HostEntry{};
  std::string absolute;
  if (DosError e = makeAbsolute(dosName, absolute); e != dosOk) return e;
  std::optional<std::string> root = driveRoot(absolute[0]);
  if (!root) return dosInvalidDrive;
  std::string path = *root;
  const std::vector<std::string> parts = splitComponents(std::string_view(absolute).substr(3));
  // The DOS names of the directories on the way ("C:\TMP", "C:\TMP\TERMINE", ...) are
  // the first ends[k] characters of one string.
  std::string directories = upperCase(absolute.substr(0, 2));
  std::vector<std::size_t> ends{directories.size()};
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    directories += '\\';
    directories += upperCase(parts[i]);
    ends.push_back(directories.size());
  }
  auto directoryName = [&](std::size_t k) { return directories.substr(0, ends[k]); };
  // A remembered directory is not looked at by itself: finding the next component in
  // it shows it is still there; only when that fails is it looked at (it may be gone).
  std::size_t first = 0;
  {
    ResolvedDirectories& resolved = resolvedDirectories();
    std::lock_guard lock(resolved.mutex);
    std::string key = directories;
    for (std::size_t k = ends.size() - 1; k >= 1; --k) {
      key.resize(ends[k]);
      auto it = resolved.hostOf.find(key);
      if (it == resolved.hostOf.end()) continue;
      path = it->second;
      first = k;
      break;
    }
  }
  bool searching = true;  // false once a component is missing: the rest cannot exist
  for (std::size_t i = first; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    std::string asWritten = cp437ToHostName(part);
    std::string candidate = joinHost(path, asWritten);
    if (searching) {
      struct stat st {};
      std::string lower = lowerAscii(asWritten);
      bool directory = false;
      bool examined = false;  // st describes the candidate (no link)
      if (::lstat(candidate.c_str(), &st) == 0) {
        directory = S_ISDIR(st.st_mode);  // the exact name
        examined = !S_ISLNK(st.st_mode);
      } else if (lower != asWritten && ::lstat(joinHost(path, lower).c_str(), &st) == 0) {
        candidate = joinHost(path, lower);  // the usual host spelling, found without a scan
        directory = S_ISDIR(st.st_mode);
        examined = !S_ISLNK(st.st_mode);
      } else {
        if (first > 0 && i == first) {
          struct stat dir {};
          if (::lstat(path.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode)) {
            // The remembered directory went away: forgotten, and the name looked up
            // again from the drive's root.
            ResolvedDirectories& resolved = resolvedDirectories();
            {
              std::lock_guard lock(resolved.mutex);
              resolved.hostOf.erase(directoryName(first));
            }
            return hostPathOf(dosName, hostPath, last);
          }
        }
        // Look for a name that differs only in case.
        std::string wanted = upperCase(part);
        std::string found;
        if (DIR* dir = ::opendir(path.c_str())) {
          while (dirent* entry = ::readdir(dir)) {
            std::string_view name = entry->d_name;
            if (name == "." || name == "..") continue;
            if (sameIgnoringCase(name, wanted) && (found.empty() || name < found)) found = name;
          }
          ::closedir(dir);
        }
        if (found.empty()) {
          searching = false;
          if (i + 1 == parts.size()) last = {true, false, false};
        } else {
          candidate = joinHost(path, found);
          // A directory found by a scan is the one most worth remembering.
          directory = i + 1 < parts.size() && ::lstat(candidate.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        }
      }
      if (examined && i + 1 == parts.size()) last = {true, true, directory};
      if (directory && i + 1 < parts.size()) {
        ResolvedDirectories& resolved = resolvedDirectories();
        std::lock_guard lock(resolved.mutex);
        resolved.hostOf[directoryName(i + 1)] = candidate;
      }
    }
    path = std::move(candidate);
  }
  hostPath = std::move(path);
  return dosOk;
}

}  // namespace platform
