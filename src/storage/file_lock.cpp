#include "storage/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos_names.h"

namespace storage {

FileLock::Result FileLock::acquire(std::string_view dosName) {
  release();
  std::string host;
  if (platform::hostPathOf(dosName, host) != platform::dosOk) return Result::failed;
  int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Result::failed;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int e = errno;
    ::close(fd);
    return e == EWOULDBLOCK ? Result::busy : Result::failed;
  }
  fd_ = fd;
  return Result::locked;
}

void FileLock::release() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace storage
