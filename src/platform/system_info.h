// What the program asks of the system: the DOS version, free memory, its own directory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/dos_file.h"

namespace platform {

struct DosVersion {
  int major = 5;
  int minor = 0;
  friend bool operator==(const DosVersion&, const DosVersion&) = default;
};

// 5.0, or what setReportedDosVersion chose (so that the check for old versions can be tried).
DosVersion dosVersion();
void setReportedDosVersion(std::optional<DosVersion> version);

// Memory the process may still use: MemAvailable of /proc/meminfo, bounded by the
// process's address-space and data limits.
std::uint64_t availableMemory();

// The directory of the running program as a DOS name with a trailing "\": the
// directory of /proc/self/exe, or MV4DIR when set (a host path or a DOS name).
// When it lies outside every mapped drive, a spare drive letter is mapped to it.
DosError programDirectory(std::string& dosDirectory);
// The same as a host path (without trailing "/").
std::string programHostDirectory();
// The running program's own file as a host path (links resolved), empty when unknown.
std::string programHostFile();

}  // namespace platform
