// An advisory lock (flock) on an appointment file's data file, held while a program
// has the file loaded, so that a second program cannot write the same B-tree.
// The writer's lock is the system layer's (platform/file_lock.h); this keeps the three
// outcomes the appointment file acts on. A reader takes a shared lock instead: any
// number of readers at once, none while a writer holds the file (a B-tree in the
// middle of a run of writes is not safe to read), and no writer while a reader reads.
#pragma once

#include <string_view>

#include "platform/file_lock.h"

namespace storage {

class FileLock {
 public:
  FileLock() = default;
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  enum class Result { locked, busy, failed };
  // Locks the existing file of that DOS name; `busy` when another open file holds it.
  Result acquire(std::string_view dosName);
  // The reader's lock: `busy` only while a writer holds the file.
  Result acquireShared(std::string_view dosName);
  void release();
  bool held() const { return lock_.held(); }

 private:
  platform::FileLock lock_;
};

}  // namespace storage
