#include "storage/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dos_names.h"

namespace storage {

FileLock::~FileLock() { release(); }

FileLock::Result FileLock::acquire(std::string_view dosName) {
  release();
  platform::DosError e = lock_.acquire(dosName);
  if (e == platform::dosOk) return Result::locked;
  return e == platform::dosSharingViolation ? Result::busy : Result::failed;
}

FileLock::Result FileLock::acquireShared(std::string_view dosName) {
  release();
  std::string host;
  if (platform::hostPathOf(dosName, host) != platform::dosOk) return Result::failed;
  int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);  // never waits on a pipe
  if (fd < 0) return Result::failed;
  while (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return busy ? Result::busy : Result::failed;
  }
  sharedFd_ = fd;
  return Result::locked;
}

void FileLock::release() {
  lock_.release();
  if (sharedFd_ < 0) return;
  ::flock(sharedFd_, LOCK_UN);
  ::close(sharedFd_);
  sharedFd_ = -1;
}

}  // namespace storage
