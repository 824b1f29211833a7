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

// The program directory, where the shipped files are (calendars, printer drivers,
// MV4.HLQ, MV4.HLP), as a DOS name with a trailing "\": MV4DIR when set (a host
// path or a DOS name); else the directory of the running program (/proc/self/exe),
// or, for a program installed into a "bin" directory without its hint file beside
// it, the installed layout's "../share/molvenda" (/usr/bin/molvenda reads
// /usr/share/molvenda). When it lies outside every mapped drive, a spare drive
// letter is mapped to it.
DosError programDirectory(std::string& dosDirectory);
// The same as a host path (without trailing "/").
std::string programHostDirectory();
// The running program's own file as a host path (links resolved), empty when unknown.
std::string programHostFile();
// The file to take for the running program's own (nothing: the real one), so that
// the places of an installed program can be tried.
void setReportedProgramHostFile(std::optional<std::string> file);

// The program directory for a program file in binaryDirectory (a host path without
// trailing "/"): the rule above without MV4DIR.
std::string programDirectoryBeside(const std::string& binaryDirectory);

// True when the program directory is that of an installation into the system (the
// "../share/molvenda" of the rule above): it holds only what was shipped and takes
// no file of the user's, even when the user (root) may write there.
bool programDirectoryIsInstalled();
// True when the program directory does not exist (a removed or broken installation,
// an MV4DIR naming nothing).
bool programDirectoryIsMissing();

}  // namespace platform
