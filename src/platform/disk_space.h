// Free and total space of a drive.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/dos_file.h"

namespace platform {

struct DiskSpace {
  std::uint64_t freeBytes = 0;   // what an ordinary user may still write
  std::uint64_t totalBytes = 0;
};

// Drive letter 'A'-'Z' (either case), or 0 for the current drive.
DosError diskSpaceOfDrive(char drive, DiskSpace& space);
// The space of the file system that holds a DOS name's directory (or, when that does
// not exist, the nearest existing directory above it).
DosError diskSpaceAt(std::string_view dosName, DiskSpace& space);

}  // namespace platform
