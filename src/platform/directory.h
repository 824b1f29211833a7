// Directories by DOS name: change, make, remove, and the search with DOS wildcards.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dos_file.h"

namespace platform {

// DOS file attributes.
inline constexpr unsigned attrReadOnly = 0x01;
inline constexpr unsigned attrHidden = 0x02;
inline constexpr unsigned attrSystem = 0x04;
inline constexpr unsigned attrDirectory = 0x10;
inline constexpr unsigned attrArchive = 0x20;
// What a search returns by default: plain files (read-only and archive ones included).
inline constexpr unsigned attrNormalFiles = 0;
inline constexpr unsigned attrAnyFile = attrReadOnly | attrHidden | attrSystem | attrDirectory | attrArchive;

// Changes the host's current directory (and so the current drive).
DosError changeDirectory(std::string_view dosName);
DosError makeDirectory(std::string_view dosName);
DosError removeDirectory(std::string_view dosName);

// True when a name (CP437) matches a DOS wildcard pattern: "*" any run, "?" one
// character, letters without regard to case; "*.*" matches every name and a
// trailing ".*" also matches a name without extension.
bool matchesWildcard(std::string_view name, std::string_view pattern);

struct FoundFile {
  std::string name;  // the DOS name (CP437, upper case), without directory
  unsigned attributes = 0;
  std::uint64_t size = 0;
  FileTime time;
};

// Find first / find next over one directory:
//     DirectorySearch search;
//     for (DosError e = search.first("D:\\TERMINE\\*.TQ7", attrNormalFiles, f); e == dosOk; e = search.next(f)) ...
// Plain files are always returned; directories, hidden files (host names starting
// with ".") and system files only when their attribute is asked for. "." and ".."
// come first in a directory other than the root when directories are asked for.
// Entries come sorted by name. The end is dosNoMoreFiles; a pattern that matches
// nothing gives dosFileNotFound, a missing directory dosPathNotFound.
class DirectorySearch {
 public:
  DirectorySearch();
  ~DirectorySearch();
  DirectorySearch(const DirectorySearch&) = delete;
  DirectorySearch& operator=(const DirectorySearch&) = delete;

  DosError first(std::string_view dosPattern, unsigned attributes, FoundFile& found);
  DosError next(FoundFile& found);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
