// DOS names on the host file system.
//
// Drives: C: is the host root "/" unless MV4_DRIVE_C names another host directory;
// likewise MV4_DRIVE_A ... MV4_DRIVE_Z. mapDrive() changes the map inside the process
// (tests map their temporary directories as drives of their own). An unmapped drive is
// an invalid drive.
// Names: "\" and "/" both separate components. Each component is matched against the
// host directory without regard to case (host names seen in code page 437 and
// upper-cased); an exact match wins, then the spelling with lower-case ASCII letters,
// then the first of the others in byte order. A component that does not exist is used as
// written, so a file created under a new name gets exactly that name.
// The current drive and directory are the host's current directory seen through the
// drive map.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/dos_file.h"

namespace platform {

inline constexpr DosError dosGeneralFailure = 31;    // a host error with no DOS form
inline constexpr DosError dosFileExists = 80;
inline constexpr DosError dosNameTooLong = 206;      // the host refused the name's length

// The longest absolute DOS name accepted (a DOS string holds 255 characters).
inline constexpr std::size_t maxDosNameLength = 255;

enum class IoDirection { none, reading, writing };
// The DOS code of a host errno value.
DosError dosErrorOf(int hostErrno, IoDirection direction = IoDirection::none);
// The same, telling a missing file (2) from a missing directory on the way (3) by
// looking at the host path that failed.
DosError dosErrorOfPath(int hostErrno, const std::string& hostPath,
                        IoDirection direction = IoDirection::none);

// Maps a drive letter to an existing host directory (made canonical); an empty
// directory unmaps the drive. Returns dosInvalidDrive for a letter outside A-Z and
// dosPathNotFound when the directory does not exist.
DosError mapDrive(char letter, std::string_view hostDirectory);
void unmapDrive(char letter);
// The host directory of a drive, or nothing when the drive is unmapped.
std::optional<std::string> driveRoot(char letter);
// The first letter from D: on that no drive uses, or 0 when all are taken.
char spareDriveLetter();

// The current drive letter ('C') and directory ("C:\WORK\MAIN", "C:\" at the root).
// When the host's current directory lies outside every mapped drive, a spare letter
// is mapped to it.
char currentDrive();
DosError currentDirectory(std::string& dosDirectory);

// Makes a DOS name absolute: drive letter, colon, "\"-separated components, "." and
// ".." resolved; the case of the components is kept. "D:x" is relative to D:'s current
// directory (its root unless the host's current directory lies in it).
DosError makeAbsolute(std::string_view dosName, std::string& absolute);

// The host path of a DOS name (UTF-8), each existing component found case-insensitively.
DosError hostPathOf(std::string_view dosName, std::string& hostPath);
// What the look-up saw of the name's last component, so that a caller need not look
// again: `seen` when it was examined (exists or not), and then what it is.
struct HostEntry {
  bool seen = false;
  bool exists = false;
  bool directory = false;
};
DosError hostPathOf(std::string_view dosName, std::string& hostPath, HostEntry& last);
// Forgets the directories hostPathOf resolved before (after a directory was made,
// removed or renamed).
void forgetResolvedDirectories();

// The DOS name of a host path: the drive whose directory holds it most closely, then
// the components in code page 437, upper-cased. With mapSpare set, a path outside
// every drive gets a spare drive letter mapped to its directory; otherwise the result
// is dosInvalidDrive.
DosError dosNameOfHostPath(std::string_view hostPath, std::string& dosName, bool mapSpare = false);

// A host file name seen as CP437 bytes (UTF-8 names are converted, others kept as they are).
std::string hostNameToCp437(std::string_view hostName);
// A CP437 name component for the host (UTF-8).
std::string cp437ToHostName(std::string_view cp437);

}  // namespace platform
