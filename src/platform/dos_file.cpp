/*
 * Gives DOS-style file access on top of host file descriptors. Each function that takes a name
 * turns it into a host path first, and errno values come back as DosError codes. A DosFile owns
 * one descriptor, with -1 meaning closed; reads and writes name their position, so there is no
 * current file position to keep. Steps that change something on disk first ask faults::at, which
 * can make them fail on purpose; files in memory are left out of that. Whole files are written to
 * a temporary file beside the target, which then takes the target's name.
 */
#include "platform/dos_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <exception>
#include <utility>

#include "platform/dos_names.h"
#include "platform/fault_injection.h"

namespace platform {
namespace {

DosError resolve(std::string_view dosName, std::string& host) { return hostPathOf(dosName, host); }

// Files and character devices open; directories, pipes and sockets do not (a pipe
// without a writer would make the open wait for ever, hence the opening without
// waiting; afterwards reads and writes wait as usual: none of the flags F_SETFL
// changes is asked for here, so setting none of them clears just that one).
DosError openHost(const std::string& host, int flags, int& fd) {
  // O_CLOEXEC keeps the descriptor out of programs started later, and O_NOCTTY keeps a terminal
  // opened by name from becoming the controlling one. The mode 0666 counts only for a file created
  // here and is reduced by the umask.
  fd = ::open(host.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
  if (fd < 0) return dosErrorOfPath(errno, host);
  struct stat st {};
  // The type is asked of the open descriptor and not of the path, so it is the type of the very
  // file that was opened.
  if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISCHR(st.st_mode))) {
    ::close(fd);
    fd = -1;
    return dosAccessDenied;
  }
  ::fcntl(fd, F_SETFL, 0);
  return dosOk;
}

FileTime fileTimeOf(const struct timespec& t) {
  return {static_cast<std::int64_t>(t.tv_sec), static_cast<std::int32_t>(t.tv_nsec)};
}

DosError timeOfStat(const struct stat& st, FileTime& time) {
  time = fileTimeOf(st.st_mtim);
  return dosOk;
}

}  // namespace

// The descriptor moves over and the source is left with -1, so its destructor closes nothing and
// the file has one owner.
DosFile::DosFile(DosFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      dosName_(std::move(other.dosName_)),
      guardWrites_(std::exchange(other.guardWrites_, false)),
      inMemory_(std::exchange(other.inMemory_, false)) {}

DosFile& DosFile::operator=(DosFile&& other) noexcept {
  // Without this test, assigning a file to itself would close it.
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    dosName_ = std::move(other.dosName_);
    guardWrites_ = std::exchange(other.guardWrites_, false);
    inMemory_ = std::exchange(other.inMemory_, false);
  }
  return *this;
}

DosFile::~DosFile() { close(); }

// The old file is closed before anything else, so after a failed open the object is closed and
// does not still hold the earlier file. The members are set only once openHost has succeeded.
DosError DosFile::openWith(std::string_view dosName, int flags) {
  close();
  std::string host;
  if (DosError e = resolve(dosName, host); e != dosOk) return e;
  if ((flags & O_CREAT) != 0)
    if (const faults::Verdict v = faults::at(faults::Step::create, dosName); v.error != 0) [[unlikely]]
      return dosErrorOf(v.error, IoDirection::writing);
  int fd = -1;
  if (DosError e = openHost(host, flags, fd); e != dosOk) return e;
  fd_ = fd;
  dosName_ = std::string(dosName);
  return dosOk;
}

DosError DosFile::open(std::string_view dosName, Access access) {
  return openWith(dosName, access == Access::readOnly ? O_RDONLY : O_RDWR);
}

// O_TRUNC empties a file that is already there.
DosError DosFile::create(std::string_view dosName) { return openWith(dosName, O_RDWR | O_CREAT | O_TRUNC); }

// O_EXCL makes the open fail when the name exists, and the host checks and creates in one step, so
// two programs cannot both succeed.
DosError DosFile::createNew(std::string_view dosName) { return openWith(dosName, O_RDWR | O_CREAT | O_EXCL); }

// The name is only kept as a label: it is not resolved, and no directory entry is made. The
// content is gone when the last descriptor of the file is closed.
DosError DosFile::createInMemory(std::string_view dosName) {
  close();
  int fd = ::memfd_create("molvenda", MFD_CLOEXEC);
  if (fd < 0) {
    // Without memory files: a file in the temporary directory that has no name.
    const char* tmp = std::getenv("TMPDIR");
    // A relative or empty TMPDIR is passed over for "/tmp".
    std::string dir = tmp != nullptr && *tmp == '/' ? tmp : "/tmp";
    fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) return dosErrorOf(errno, IoDirection::writing);
  }
  fd_ = fd;
  dosName_ = std::string(dosName);
  inMemory_ = true;
  return dosOk;
}

namespace {

// A lock of the open file on [pos, pos + n): true when held (or when the system has
// no such locks, which then cannot be waited for either); false after about a second
// of others holding the range.
bool lockRange(int fd, short type, std::uint64_t pos, std::size_t n) {
  // Zeroing the struct matters: the F_OFD_ commands demand l_pid to be 0. These locks belong to
  // the open file and not to the process, so two separate opens within one program keep each other
  // out as well.
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = static_cast<off_t>(pos);
  // A length of 0 would mean everything up to the end of the file and beyond, so the callers deal
  // with n == 0 before they lock.
  range.l_len = static_cast<off_t>(n);
  // The steady clock is used so that a change of the system time neither shortens nor lengthens
  // the wait.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  for (;;) {
    if (::fcntl(fd, F_OFD_SETLK, &range) == 0) return true;
    // An interrupted call says nothing about the lock, so it is simply made again.
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EACCES) return true;  // no range locks here
    if (std::chrono::steady_clock::now() > giveUp) return false;
    ::usleep(100);
  }
}

void unlockRange(int fd, std::uint64_t pos, std::size_t n) {
  struct flock range {};
  range.l_type = F_UNLCK;
  range.l_whence = SEEK_SET;
  range.l_start = static_cast<off_t>(pos);
  range.l_len = static_cast<off_t>(n);
  while (::fcntl(fd, F_OFD_SETLK, &range) != 0 && errno == EINTR) {
  }
}

}  // namespace

void DosFile::guardWrites() { guardWrites_ = true; }

// Holds a shared lock on just the bytes read, so a guarded writer cannot change them halfway
// through. Other readers may hold the same range at the same time. If the lock is not had in time,
// nothing is read and the caller gets dosSharingViolation.
DosError DosFile::readGuardedAt(std::uint64_t pos, void* buffer, std::size_t n, std::size_t* got) {
  if (got != nullptr) *got = 0;
  if (fd_ < 0) return dosInvalidHandle;
  if (n == 0) return dosOk;
  if (!lockRange(fd_, F_RDLCK, pos, n)) return dosSharingViolation;
  DosError e = readAt(pos, buffer, n, got);
  unlockRange(fd_, pos, n);
  return e;
}

// Reads until n bytes are there or the file ends. Reaching the end is no error: 20 bytes asked for
// at position 90 of a 100-byte file give dosOk and *got = 10. After a host error *got stays 0,
// even if part of the buffer has been filled.
DosError DosFile::readAt(std::uint64_t pos, void* buffer, std::size_t n, std::size_t* got) {
  if (got != nullptr) *got = 0;
  if (fd_ < 0) return dosInvalidHandle;
  std::size_t done = 0;
  auto* bytes = static_cast<unsigned char*>(buffer);
  while (done < n) {
    ssize_t r = ::pread(fd_, bytes + done, n - done, static_cast<off_t>(pos + done));
    if (r < 0) {
      if (errno == EINTR) continue;
      return dosErrorOf(errno, IoDirection::reading);
    }
    if (r == 0) break;
    done += static_cast<std::size_t>(r);
  }
  if (got != nullptr) *got = done;
  return dosOk;
}

// For callers that need all n bytes: the short read that readAt accepts becomes dosReadFault here.
DosError DosFile::readExactAt(std::uint64_t pos, void* buffer, std::size_t n) {
  std::size_t got = 0;
  if (DosError e = readAt(pos, buffer, n, &got); e != dosOk) return e;
  return got == n ? dosOk : dosReadFault;
}

namespace {

// pwrite may take fewer bytes than offered, so the rest is offered again from pos + done. After an
// error, the bytes already written stay in the file.
DosError writeAll(int fd, std::uint64_t pos, const void* buffer, std::size_t n) {
  std::size_t done = 0;
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  while (done < n) {
    ssize_t w = ::pwrite(fd, bytes + done, n - done, static_cast<off_t>(pos + done));
    if (w < 0) {
      if (errno == EINTR) continue;
      return dosErrorOf(errno, IoDirection::writing);
    }
    // Without this a write that makes no progress would loop for ever.
    if (w == 0) return dosWriteFault;
    done += static_cast<std::size_t>(w);
  }
  return dosOk;
}

}  // namespace

namespace {

// A write at a fault point that is told to fail: part of the bytes, then the error
// (or the end of the process).
DosError faultyWrite(int fd, std::uint64_t pos, const void* buffer, std::size_t n, const faults::Verdict& v) {
  // Only a true part is written ahead: with n = 512, a v.bytes of 100 leaves the first 100 bytes
  // in the file, while 0 or 512 writes nothing at this step.
  if (v.bytes > 0 && v.bytes < n) writeAll(fd, pos, buffer, v.bytes);
  if (v.kill) faults::detail::killNow();
  // A verdict without an error ends in a full write from the start, over any part written above.
  return v.error != 0 ? dosErrorOf(v.error, IoDirection::writing) : writeAll(fd, pos, buffer, n);
}

}  // namespace

DosError DosFile::writeAt(std::uint64_t pos, const void* buffer, std::size_t n) {
  if (fd_ < 0) return dosInvalidHandle;
  // The armed flag is tested first, so ordinary writes are spared the fstat below.
  if (faults::detail::isArmed && !inMemory_) [[unlikely]] {
    struct stat st {};
    // A write counts as growing when it ends past the present size: 20 bytes at 90 in a 100-byte
    // file end at 110. If the size cannot be had, it counts as growing too.
    const bool grows = ::fstat(fd_, &st) != 0 || pos + n > static_cast<std::uint64_t>(st.st_size);
    if (const faults::Verdict v = faults::at(faults::Step::write, dosName_, n, {}, grows); !v.acts())
      return faultyWrite(fd_, pos, buffer, n, v);
  }
  if (!guardWrites_ || n == 0) return writeAll(fd_, pos, buffer, n);
  if (!lockRange(fd_, F_WRLCK, pos, n)) {
    // After a second of waiting in vain the write goes ahead without a lock. Guarding is then off
    // until guardWrites is called again, so later writes do not each wait a second.
    guardWrites_ = false;
    return writeAll(fd_, pos, buffer, n);
  }
  DosError e = writeAll(fd_, pos, buffer, n);
  unlockRange(fd_, pos, n);
  return e;
}

DosError DosFile::size(std::uint64_t& bytes) const {
  if (fd_ < 0) return dosInvalidHandle;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return dosErrorOf(errno, IoDirection::reading);
  bytes = static_cast<std::uint64_t>(st.st_size);
  return dosOk;
}

// Sets the size in either direction: a larger value extends the file, and the added part reads as
// zeros.
DosError DosFile::truncate(std::uint64_t bytes) {
  if (fd_ < 0) return dosInvalidHandle;
  if (!inMemory_)
    if (const faults::Verdict v = faults::at(faults::Step::truncate, dosName_); v.error != 0) [[unlikely]]
      return dosErrorOf(v.error, IoDirection::writing);
  if (::ftruncate(fd_, static_cast<off_t>(bytes)) != 0) return dosErrorOf(errno, IoDirection::writing);
  return dosOk;
}

DosError DosFile::flush() {
  if (fd_ < 0) return dosInvalidHandle;
  if (!inMemory_)
    if (const faults::Verdict v = faults::at(faults::Step::sync, dosName_); v.error != 0) [[unlikely]]
      return dosErrorOf(v.error, IoDirection::writing);
  // fsync gives EINVAL or EROFS for files that cannot be synced, such as some devices; that is not
  // counted as a failure.
  if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) return dosErrorOf(errno, IoDirection::writing);
  return dosOk;
}

DosError DosFile::getTime(FileTime& time) const {
  if (fd_ < 0) return dosInvalidHandle;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return dosErrorOf(errno, IoDirection::reading);
  return timeOfStat(st, time);
}

// Device and inode tell which file it is, the other fields which state it is in. One fstat
// supplies them all, so they belong to the same moment.
DosError DosFile::identity(FileIdentity& identity) const {
  if (fd_ < 0) return dosInvalidHandle;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return dosErrorOf(errno, IoDirection::reading);
  identity.device = static_cast<std::uint64_t>(st.st_dev);
  identity.inode = static_cast<std::uint64_t>(st.st_ino);
  identity.size = static_cast<std::uint64_t>(st.st_size);
  identity.modified = fileTimeOf(st.st_mtim);
  identity.changed = fileTimeOf(st.st_ctim);
  return dosOk;
}

DosError DosFile::setTime(const FileTime& time) {
  if (fd_ < 0) return dosInvalidHandle;
  if (!inMemory_)
    if (const faults::Verdict v = faults::at(faults::Step::setTime, dosName_); v.error != 0) [[unlikely]]
      return dosErrorOf(v.error, IoDirection::writing);
  struct timespec times[2];
  times[0].tv_sec = 0;
  // UTIME_OMIT leaves the access time as it is; only entry 1, the modification time, is set.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(time.seconds);
  times[1].tv_nsec = time.nanoseconds;
  if (::futimens(fd_, times) != 0) return dosErrorOf(errno, IoDirection::writing);
  return dosOk;
}

DosError DosFile::close() {
  if (fd_ < 0) return dosOk;
  // The member is cleared before the host call, so whatever that returns, a second close or the
  // destructor does not close a number that may by then belong to another file.
  int fd = std::exchange(fd_, -1);
  dosName_.clear();
  guardWrites_ = false;
  inMemory_ = false;
  // The host may report a delayed write error only now. After EINTR Linux has already released the
  // descriptor, so the call is not repeated.
  if (::close(fd) != 0 && errno != EINTR) return dosErrorOf(errno, IoDirection::writing);
  return dosOk;
}

DosError deleteFile(std::string_view dosName) {
  std::string host;
  if (DosError e = resolve(dosName, host); e != dosOk) return e;
  struct stat st {};
  // lstat looks at a link itself, so a link to a directory is not refused here and unlink removes
  // just the link.
  if (::lstat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return dosAccessDenied;
  if (const faults::Verdict v = faults::at(faults::Step::remove, dosName); v.error != 0) [[unlikely]]
    return dosErrorOf(v.error, IoDirection::writing);
  if (::unlink(host.c_str()) != 0) return dosErrorOfPath(errno, host);
  return dosOk;
}

DosError renameFile(std::string_view from, std::string_view to) {
  std::string hostFrom, hostTo;
  if (DosError e = resolve(from, hostFrom); e != dosOk) return e;
  if (DosError e = resolve(to, hostTo); e != dosOk) return e;
  struct stat st {};
  if (::lstat(hostFrom.c_str(), &st) != 0) return dosErrorOfPath(errno, hostFrom);
  // As on DOS, a rename never replaces an existing file (unless it is the same one
  // written in another case).
  struct stat target {};
  // In "abc.txt" to "ABC.TXT" both names may lead to one file; equal device and inode numbers show
  // that, and the rename is let through.
  if (::lstat(hostTo.c_str(), &target) == 0 && !(target.st_dev == st.st_dev && target.st_ino == st.st_ino))
    return dosAccessDenied;
  forgetResolvedDirectories();  // a directory may be the one renamed
  if (const faults::Verdict v = faults::at(faults::Step::rename, from, 0, to); v.error != 0) [[unlikely]]
    return dosErrorOf(v.error, IoDirection::writing);
  if (::rename(hostFrom.c_str(), hostTo.c_str()) != 0) return dosErrorOfPath(errno, hostTo);
  return dosOk;
}

// Unlike renameFile, this lets an existing target be replaced. The host's rename swaps the name in
// one step, so other programs find either the old file or the new one under it.
DosError replaceFile(std::string_view from, std::string_view to) {
  std::string hostFrom, hostTo;
  if (DosError e = resolve(from, hostFrom); e != dosOk) return e;
  if (DosError e = resolve(to, hostTo); e != dosOk) return e;
  if (const faults::Verdict v = faults::at(faults::Step::rename, from, 0, to); v.error != 0) [[unlikely]]
    return dosErrorOf(v.error, IoDirection::writing);
  if (::rename(hostFrom.c_str(), hostTo.c_str()) != 0) return dosErrorOfPath(errno, hostTo, IoDirection::writing);
  return dosOk;
}

DosError getFileTime(std::string_view dosName, FileTime& time) {
  std::string host;
  if (DosError e = resolve(dosName, host); e != dosOk) return e;
  struct stat st {};
  // stat follows links, so the time is that of the file the link leads to.
  if (::stat(host.c_str(), &st) != 0) return dosErrorOfPath(errno, host);
  return timeOfStat(st, time);
}

DosError setFileTime(std::string_view dosName, const FileTime& time) {
  std::string host;
  if (DosError e = resolve(dosName, host); e != dosOk) return e;
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(time.seconds);
  times[1].tv_nsec = time.nanoseconds;
  if (const faults::Verdict v = faults::at(faults::Step::setTime, dosName); v.error != 0) [[unlikely]]
    return dosErrorOf(v.error, IoDirection::writing);
  if (::utimensat(AT_FDCWD, host.c_str(), times, 0) != 0) return dosErrorOfPath(errno, host, IoDirection::writing);
  return dosOk;
}

DosError getFileSize(std::string_view dosName, std::uint64_t& bytes) {
  std::string host;
  if (DosError e = resolve(dosName, host); e != dosOk) return e;
  struct stat st {};
  if (::stat(host.c_str(), &st) != 0) return dosErrorOfPath(errno, host);
  // A directory has a size on the host too, but here it is refused and bytes is left alone.
  if (S_ISDIR(st.st_mode)) return dosAccessDenied;
  bytes = static_cast<std::uint64_t>(st.st_size);
  return dosOk;
}

// Also false for a name that does not exist or cannot be resolved; a directory the user may write
// gives true.
bool isWritable(std::string_view dosName) {
  std::string host;
  return hostPathOf(dosName, host) == dosOk && ::access(host.c_str(), W_OK) == 0;
}

bool isExistingFile(std::string_view dosName) {
  std::string host;
  HostEntry last;
  if (hostPathOf(dosName, host, last) != dosOk) return false;
  if (last.seen) return last.exists && !last.directory;  // the look-up saw it already
  struct stat st {};
  return ::stat(host.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool isExistingDirectory(std::string_view dosName) {
  std::string host;
  if (resolve(dosName, host) != dosOk) return false;
  struct stat st {};
  return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The content is collected in a local vector and moved to the caller only after a successful read,
// so on a failed open, size or read the caller's bytes stay as they were.
DosError readWholeFile(std::string_view dosName, std::vector<std::uint8_t>& bytes) {
  DosFile file;
  if (DosError e = file.open(dosName, DosFile::Access::readOnly); e != dosOk) return e;
  std::uint64_t n = 0;
  if (DosError e = file.size(n); e != dosOk) return e;
  // A damaged name may point at a huge file: that must not end the program.
  std::vector<std::uint8_t> data;
  try {
    if (n > data.max_size()) return dosNotEnoughMemory;
    data.resize(static_cast<std::size_t>(n));
  } catch (const std::exception&) {
    return dosNotEnoughMemory;
  }
  std::size_t got = 0;
  if (DosError e = file.readAt(0, data.data(), data.size(), &got); e != dosOk) return e;
  // The file may have become shorter since its size was asked; the vector is cut to what was
  // really read.
  data.resize(got);
  bytes = std::move(data);
  return file.close();
}

DosError writeWholeFile(std::string_view dosName, const std::vector<std::uint8_t>& bytes) {
  std::string host;
  if (DosError e = resolve(dosName, host); e != dosOk) return e;
  // A linked file is written where the link points, so the link stays a link.
  if (char real[PATH_MAX]; ::realpath(host.c_str(), real) != nullptr) host = real;
  // A file the user may not write stays as it is (the rename below would replace it
  // all the same), and the new file keeps the permissions of the old one.
  struct stat old {};
  bool existed = ::stat(host.c_str(), &old) == 0;
  if (existed && ::faccessat(AT_FDCWD, host.c_str(), W_OK, AT_EACCESS) != 0)
    return dosErrorOfPath(errno, host, IoDirection::writing);
  // The temporary file lies in the same directory as the target, because rename cannot move a file
  // from one file system to another.
  std::string temp = host + ".~mv";
  if (const faults::Verdict v = faults::at(faults::Step::create, temp); v.error != 0) [[unlikely]]
    return dosErrorOf(v.error, IoDirection::writing);
  int fd = -1;
  if (DosError e = openHost(temp, O_RDWR | O_CREAT | O_TRUNC, fd); e != dosOk) return e;
  // Set explicitly because the umask has reduced the mode given at creation; the mask 07777 drops
  // the file type bits from st_mode.
  if (existed) ::fchmod(fd, old.st_mode & 07777);
  DosError result = dosOk;
  std::size_t length = bytes.size();
  if (const faults::Verdict v = faults::at(faults::Step::write, temp, length); !v.acts()) [[unlikely]] {
    // The write below is cut to this length, so a planned failure leaves a partly written
    // temporary file, never a partly written target.
    length = std::min(length, v.bytes);
    if (v.error != 0) result = dosErrorOf(v.error, IoDirection::writing);
    if (v.kill) {
      writeAll(fd, 0, bytes.data(), length);
      faults::detail::killNow();
    }
  }
  // The write is made even when a planned error is already set; the earlier error is the one that
  // is kept.
  if (DosError e = writeAll(fd, 0, bytes.data(), length); result == dosOk) result = e;
  if (result == dosOk)
    if (const faults::Verdict v = faults::at(faults::Step::sync, temp); v.error != 0) [[unlikely]]
      result = dosErrorOf(v.error, IoDirection::writing);
  // The data must be on disk before the rename. Otherwise a power failure could leave the target's
  // name on a file whose content never arrived.
  if (result == dosOk && ::fsync(fd) != 0 && errno != EINVAL) result = dosErrorOf(errno, IoDirection::writing);
  // The descriptor is closed whatever happened before, and a close error counts only if there is
  // no earlier one.
  if (::close(fd) != 0 && result == dosOk && errno != EINTR) result = dosErrorOf(errno, IoDirection::writing);
  if (result == dosOk)
    if (const faults::Verdict v = faults::at(faults::Step::rename, temp, 0, dosName); v.error != 0) [[unlikely]]
      result = dosErrorOf(v.error, IoDirection::writing);
  if (result == dosOk && ::rename(temp.c_str(), host.c_str()) != 0) result = dosErrorOfPath(errno, host, IoDirection::writing);
  // After a failure the temporary file is removed, and the target still has its old content, since
  // only the rename touches it.
  if (result != dosOk) ::unlink(temp.c_str());
  return result;
}

}  // namespace platform
