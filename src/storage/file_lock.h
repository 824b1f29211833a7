// An advisory lock (flock) on an appointment file's data file, held while a program
// has the file loaded, so that a second program cannot write the same B-tree.
// The lock itself is the system layer's (platform/file_lock.h); this keeps the three
// outcomes the appointment file acts on.
#pragma once

#include <string_view>

#include "platform/file_lock.h"

namespace storage {

class FileLock {
 public:
  FileLock() = default;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  enum class Result { locked, busy, failed };
  // Locks the existing file of that DOS name; `busy` when another open file holds it.
  Result acquire(std::string_view dosName);
  void release() { lock_.release(); }
  bool held() const { return lock_.held(); }

 private:
  platform::FileLock lock_;
};

}  // namespace storage
