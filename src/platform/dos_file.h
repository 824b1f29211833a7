// Files and directories by DOS name, with DOS error codes.
//
// Every name is a DOS name ("C:\TERMINE\PRIVAT.TQ7", "privat.tq7", "..\x", "/home/me/x");
// dos_names.h maps it to the host file. Every operation returns 0 or a DOS error code
// (2 file not found, 3 path not found, 4 too many open files, 5 access denied,
// 6 invalid handle, 15 invalid drive, 17 not the same device, 18 no more files,
// 100 read fault, 101 write fault / disk full, ...), the codes the file-error dialog
// shows.
//
// Every call that changes what is on disk passes a fault point first
// (fault_injection.h), so that tests can end the program or fail the call there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using DosError = int;
inline constexpr DosError dosOk = 0;
inline constexpr DosError dosFileNotFound = 2;
inline constexpr DosError dosPathNotFound = 3;
inline constexpr DosError dosTooManyOpenFiles = 4;
inline constexpr DosError dosAccessDenied = 5;
inline constexpr DosError dosInvalidHandle = 6;
inline constexpr DosError dosNotEnoughMemory = 8;
inline constexpr DosError dosInvalidDrive = 15;
inline constexpr DosError dosNotSameDevice = 17;
inline constexpr DosError dosNoMoreFiles = 18;
inline constexpr DosError dosSharingViolation = 32;  // someone else holds a lock
inline constexpr DosError dosReadFault = 100;
inline constexpr DosError dosWriteFault = 101;  // also "disk full" on a write

// A file's date and time stamp as the host keeps it (exact, with nanoseconds).
struct FileTime {
  std::int64_t seconds = 0;      // since 1970-01-01 UTC
  std::int32_t nanoseconds = 0;
  friend bool operator==(const FileTime&, const FileTime&) = default;
};

// Which file on the host an open file is, and in what state: the same identity twice
// means the same file (device, inode) with the same size and time stamps. The change
// time moves with every write and cannot be set back, so facts derived from a file
// stay valid while its identity does.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  FileTime modified;
  FileTime changed;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

class DosFile {
 public:
  DosFile() = default;
  DosFile(DosFile&& other) noexcept;
  DosFile& operator=(DosFile&& other) noexcept;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;
  ~DosFile();  // closes

  enum class Access { readOnly, readWrite };

  // Opens an existing file.
  DosError open(std::string_view dosName, Access access = Access::readWrite);
  // Creates a file, or truncates an existing one; opened read/write.
  DosError create(std::string_view dosName);
  // Creates a file that must not exist yet (80 when it does); opened read/write.
  DosError createNew(std::string_view dosName);
  // A file without a name on disk, held in memory and gone when it is closed (an index
  // built for one run only); the name is kept for messages.
  DosError createInMemory(std::string_view dosName);

  bool isOpen() const { return fd_ >= 0; }
  const std::string& dosName() const { return dosName_; }

  // Reads up to n bytes at pos; *got receives the count (short at the end of file).
  DosError readAt(std::uint64_t pos, void* buffer, std::size_t n, std::size_t* got);
  // Reads exactly n bytes at pos; a short read is dosReadFault.
  DosError readExactAt(std::uint64_t pos, void* buffer, std::size_t n);
  DosError writeAt(std::uint64_t pos, const void* buffer, std::size_t n);

  // Keeps the readers of other programs from seeing a record half written: from now
  // on every write waits while a readGuardedAt of another program holds its range, and
  // a readGuardedAt waits while a write is under way there (locks on byte ranges that
  // belong to the open file). A wait ends after about a second: a writer then writes
  // without waiting from then on (a reader stopped half way, or a file system whose
  // locks get in each other's way), a reader gives up with dosSharingViolation.
  void guardWrites();
  DosError readGuardedAt(std::uint64_t pos, void* buffer, std::size_t n, std::size_t* got);
  DosError size(std::uint64_t& bytes) const;
  DosError truncate(std::uint64_t bytes);
  DosError flush();  // data reaches the disk (fsync)
  DosError getTime(FileTime& time) const;
  DosError identity(FileIdentity& identity) const;
  DosError setTime(const FileTime& time);
  DosError close();

  int hostHandle() const { return fd_; }

 private:
  // Opens the host file of the name with the open(2) flags, closing the one held.
  DosError openWith(std::string_view dosName, int flags);

  int fd_ = -1;
  std::string dosName_;
  bool guardWrites_ = false;
  bool inMemory_ = false;  // passes no fault points (fault_injection.h)
};

DosError deleteFile(std::string_view dosName);
DosError renameFile(std::string_view from, std::string_view to);  // 17 across file systems
// Renames, replacing an existing `to` in one step (the name is never without a file);
// 17 across file systems.
DosError replaceFile(std::string_view from, std::string_view to);
DosError getFileTime(std::string_view dosName, FileTime& time);
DosError setFileTime(std::string_view dosName, const FileTime& time);
DosError getFileSize(std::string_view dosName, std::uint64_t& bytes);
bool isExistingFile(std::string_view dosName);
bool isExistingDirectory(std::string_view dosName);
// The user may write the file or directory (make and remove files in it).
bool isWritable(std::string_view dosName);

// Reads or writes a whole file (convenience for small files: configuration, calendars).
// A file too big for the memory gives dosNotEnoughMemory.
DosError readWholeFile(std::string_view dosName, std::vector<std::uint8_t>& bytes);
// Writes to a temporary file beside the target and renames it over the target,
// so a failure never leaves a half-written file under the real name. A linked
// target is written where the link points; a target the user may not write is
// access denied (5) and stays as it is; the new file keeps the old one's permissions.
DosError writeWholeFile(std::string_view dosName, const std::vector<std::uint8_t>& bytes);

}  // namespace platform
