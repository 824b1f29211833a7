/*
 * Holds an flock lock on a file given by its DOS name for as long as the object keeps the
 * descriptor open. Acquiring drops any lock held before, and moving hands the descriptor on.
 */
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/dos_names.h"

namespace platform {

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FileLock::~FileLock() { release(); }

DosError FileLock::acquire(std::string_view dosName, Mode mode) {
  release();
  std::string host;
  if (DosError e = hostPathOf(dosName, host); e != dosOk) return e;
  int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);  // never waits on a pipe
  if (fd < 0) return dosErrorOfPath(errno, host);
  // LOCK_NB makes a lock held elsewhere fail at once, reported as a sharing violation.
  while (::flock(fd, (mode == Mode::shared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    // Saved because close may change errno.
    int err = errno;
    ::close(fd);
    return err == EWOULDBLOCK ? dosSharingViolation : dosErrorOf(err);
  }
  fd_ = fd;
  return dosOk;
}

void FileLock::release() {
  // Makes a second release, or one after a move, do nothing.
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace platform
