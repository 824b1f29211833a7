#include "storage/file_lock.h"

namespace storage {

namespace {

FileLock::Result resultOf(platform::DosError e) {
  if (e == platform::dosOk) return FileLock::Result::locked;
  return e == platform::dosSharingViolation ? FileLock::Result::busy : FileLock::Result::failed;
}

}  // namespace

FileLock::~FileLock() { release(); }

FileLock::Result FileLock::acquire(std::string_view dosName) {
  release();
  Result r = resultOf(lock_.acquire(dosName));
  if (r != Result::busy) deferral_.emplace();  // also where the system has no locks: it writes
  return r;
}

FileLock::Result FileLock::acquireShared(std::string_view dosName) {
  release();
  return resultOf(lock_.acquire(dosName, platform::FileLock::Mode::shared));
}

void FileLock::release() {
  lock_.release();
  deferral_.reset();  // may end the program now, the lock given back
}

}  // namespace storage
