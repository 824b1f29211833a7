/*
 * Asks statvfs for the free and total bytes behind a drive or DOS name, going up to the parent as
 * long as the path does not exist.
 */
#include "platform/disk_space.h"

#include <sys/statvfs.h>

#include <cerrno>
#include <string>

#include "platform/dos_names.h"

namespace platform {
namespace {

DosError spaceOfHost(std::string path, DiskSpace& space) {
  struct statvfs fs {};
  while (::statvfs(path.c_str(), &fs) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) return dosErrorOf(errno);
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || path == "/") return dosPathNotFound;
    // "/a/b" becomes "/a" and then "/"; if even the root is not found, the loop ends with
    // dosPathNotFound.
    path = slash == 0 ? "/" : path.substr(0, slash);
  }
  // statvfs counts blocks in units of f_frsize; widening first keeps the product in 64 bits.
  space.freeBytes = static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
  space.totalBytes = static_cast<std::uint64_t>(fs.f_blocks) * fs.f_frsize;
  return dosOk;
}

}  // namespace

DosError diskSpaceOfDrive(char drive, DiskSpace& space) {
  if (drive == 0) drive = currentDrive();
  std::optional<std::string> root = driveRoot(drive);
  if (!root) return dosInvalidDrive;
  return spaceOfHost(*root, space);
}

DosError diskSpaceAt(std::string_view dosName, DiskSpace& space) {
  std::string host;
  if (DosError e = hostPathOf(dosName, host); e != dosOk) return e;
  return spaceOfHost(host, space);
}

}  // namespace platform
