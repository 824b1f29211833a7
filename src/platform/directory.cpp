/*
 * Carries out directory commands on host directories and lists a directory the way DOS would. Each
 * command first turns its DOS name into a host path with hostPathOf and returns that error if
 * there is one. A search reads the whole directory in first, filters and sorts the entries into
 * its State, and next then hands out copies one by one. Files made or deleted between two calls of
 * next therefore do not change the result.
 */
#include "platform/directory.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/dos_names.h"
#include "platform/fault_injection.h"
#include "platform/upper_case.h"

namespace platform {

DosError changeDirectory(std::string_view dosName) {
  std::string host;
  if (DosError e = hostPathOf(dosName, host); e != dosOk) return e;
  // ENOENT is singled out so that a missing directory gives dosPathNotFound, whatever dosErrorOf
  // makes of that errno.
  if (::chdir(host.c_str()) != 0) return errno == ENOENT ? dosPathNotFound : dosErrorOf(errno);
  return dosOk;
}

DosError makeDirectory(std::string_view dosName) {
  std::string host;
  if (DosError e = hostPathOf(dosName, host); e != dosOk) return e;
  forgetResolvedDirectories();
  if (const faults::Verdict v = faults::at(faults::Step::makeDirectory, dosName); v.error != 0) [[unlikely]]
    return dosErrorOf(v.error, IoDirection::writing);
  if (::mkdir(host.c_str(), 0777) != 0) {
    if (errno == EEXIST) return dosAccessDenied;  // DOS says so for an existing name
    return errno == ENOENT ? dosPathNotFound : dosErrorOf(errno, IoDirection::writing);
  }
  return dosOk;
}

DosError removeDirectory(std::string_view dosName) {
  std::string host;
  if (DosError e = hostPathOf(dosName, host); e != dosOk) return e;
  forgetResolvedDirectories();
  if (::rmdir(host.c_str()) != 0) return errno == ENOENT ? dosPathNotFound : dosErrorOf(errno);
  return dosOk;
}

namespace {

// Compares the name from n on with the pattern from p on, moving both forward together. It calls
// itself only where a wildcard leaves a choice, and the first way through that fits ends the
// search.
bool matchFrom(std::string_view name, std::size_t n, std::string_view pattern, std::size_t p) {
  while (p < pattern.size()) {
    char pc = pattern[p];
    if (pc == '*') {
      while (p < pattern.size() && pattern[p] == '*') ++p;
      if (p == pattern.size()) return true;
      // The star takes nothing first, then one character more each time: for "AXB" and "A*B" the
      // rest "XB" fails and "B" fits.
      for (std::size_t k = n; k <= name.size(); ++k)
        if (matchFrom(name, k, pattern, p)) return true;
      return false;
    }
    if (pc == '?' && (n == name.size() || name[n] == '.')) {
      // As on DOS, "?" at the end of the name or of its extension may match nothing:
      // "PRIVAT??.TQ7" finds PRIVAT.TQ7 and "*.TQ?" finds X.TQ.
      std::size_t q = p;
      while (q < pattern.size() && pattern[q] == '?') ++q;
      if (q == pattern.size() ? n == name.size() : pattern[q] == '.' || pattern[q] == '*') {
        if (matchFrom(name, n, pattern, q)) return true;
        // At the end of the name there is no character left for "?" to take; otherwise the code
        // goes on and "?" takes the dot itself.
        if (n == name.size()) return false;
      }
    }
    if (n == name.size()) {
      // A trailing ".*" (or ".") also matches a name without extension.
      return pattern.substr(p) == ".*" || pattern.substr(p) == ".";
    }
    if (pc != '?' && upperCaseChar(static_cast<unsigned char>(pc)) != upperCaseChar(static_cast<unsigned char>(name[n])))
      return false;
    ++p;
    ++n;
  }
  return n == name.size();
}

}  // namespace

bool matchesWildcard(std::string_view name, std::string_view pattern) {
  if (pattern.empty()) return false;
  return matchFrom(name, 0, pattern, 0);
}

struct DirectorySearch::State {
  std::vector<FoundFile> entries;
  std::size_t next = 0;
};

DirectorySearch::DirectorySearch() : state_(std::make_unique<State>()) {}
DirectorySearch::~DirectorySearch() = default;

DosError DirectorySearch::first(std::string_view dosPattern, unsigned attributes, FoundFile& found) {
  // The old result goes before anything can fail, so next after a failed first finds an empty list
  // and gives dosNoMoreFiles.
  state_->entries.clear();
  state_->next = 0;
  std::string absolute;
  std::string patternName(dosPattern);
  if (patternName.empty() || patternName.back() == '\\' || patternName.back() == '/' || patternName.back() == ':')
    patternName += "*.*";
  if (DosError e = makeAbsolute(patternName, absolute); e != dosOk) return e;
  std::size_t slash = absolute.rfind('\\');
  // The root keeps its backslash: "C:\*.TQ7" has it at 2 and gives "C:\", while "C:\A\*.TQ7" gives
  // "C:\A".
  std::string dirName = absolute.substr(0, slash == 2 ? 3 : slash);
  std::string pattern = absolute.substr(slash + 1);
  if (pattern.empty()) pattern = "*.*";
  std::string hostDir;
  if (DosError e = hostPathOf(dirName, hostDir); e != dosOk) return e;
  DIR* dir = ::opendir(hostDir.c_str());
  if (dir == nullptr) return errno == ENOENT || errno == ENOTDIR ? dosPathNotFound : dosErrorOf(errno);
  bool isRoot = dirName.size() == 3;
  std::vector<FoundFile> list;
  while (dirent* entry = ::readdir(dir)) {
    std::string hostName = entry->d_name;
    bool dots = hostName == "." || hostName == "..";
    if (dots && isRoot) continue;
    struct stat st {};
    std::string path = hostDir == "/" ? "/" + hostName : hostDir + "/" + hostName;
    if (::stat(path.c_str(), &st) != 0) continue;  // a dangling link is no file
    FoundFile f;
    f.name = dots ? hostName : upperCase(hostNameToCp437(hostName));
    if (S_ISDIR(st.st_mode)) f.attributes |= attrDirectory;
    else if (!S_ISREG(st.st_mode)) f.attributes |= attrSystem;  // devices, pipes, sockets
    else f.attributes |= attrArchive;
    if (!dots && hostName[0] == '.') f.attributes |= attrHidden;
    if ((st.st_mode & S_IWUSR) == 0) f.attributes |= attrReadOnly;
    // Each of these three attributes an entry has must be asked for, so a hidden directory needs
    // both attrHidden and attrDirectory. Read-only and archive never keep an entry out.
    unsigned special = f.attributes & (attrDirectory | attrHidden | attrSystem);
    if ((special & ~attributes) != 0) continue;
    if (!dots && !matchesWildcard(f.name, pattern)) continue;
    if (dots && !matchesWildcard(f.name, pattern) && pattern != "*.*" && pattern != "*") continue;
    f.size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint64_t>(st.st_size);
    f.time.seconds = st.st_mtim.tv_sec;
    f.time.nanoseconds = static_cast<std::int32_t>(st.st_mtim.tv_nsec);
    list.push_back(std::move(f));
  }
  ::closedir(dir);
  std::sort(list.begin(), list.end(), [](const FoundFile& a, const FoundFile& b) { return a.name < b.name; });
  state_->entries = std::move(list);
  if (state_->entries.empty()) return dosFileNotFound;
  return next(found);
}

DosError DirectorySearch::next(FoundFile& found) {
  if (state_->next >= state_->entries.size()) return dosNoMoreFiles;
  found = state_->entries[state_->next++];
  return dosOk;
}

}  // namespace platform
