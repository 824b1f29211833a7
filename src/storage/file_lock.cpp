#include "storage/file_lock.h"

namespace storage {

FileLock::Result FileLock::acquire(std::string_view dosName) {
  platform::DosError e = lock_.acquire(dosName);
  if (e == platform::dosOk) return Result::locked;
  return e == platform::dosSharingViolation ? Result::busy : Result::failed;
}

}  // namespace storage
