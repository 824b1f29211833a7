// An advisory lock on a file, held while a program writes it, so that a second
// program (or a second opening in this one) cannot write the same file.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos_file.h"

namespace platform {

class FileLock {
 public:
  FileLock() = default;
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

  // exclusive: one holder (a writer); shared: any number of holders (readers), none
  // while an exclusive holder has it.
  enum class Mode { exclusive, shared };

  // Takes the lock on an existing file without waiting; dosSharingViolation when
  // another holder's lock stands in the way.
  DosError acquire(std::string_view dosName, Mode mode = Mode::exclusive);
  void release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace platform
