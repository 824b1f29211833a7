// An advisory lock (flock) on an appointment file's data file, held while a program
// has the file loaded, so that a second program cannot write the same B-tree.
// The writer's lock is the system layer's (platform/file_lock.h); this keeps the three
// outcomes the appointment file acts on. A reader takes a shared lock instead: any
// number of readers at once, none while a writer holds the file (a B-tree in the
// middle of a run of writes is not safe to read), and no writer while a reader reads.
// While the writer's lock is held, a signal to end (SIGHUP, SIGTERM, ...) waits for
// the files to be closed (platform/termination.h): the program ends when the last
// such lock is released, or earlier where it winds up by itself.
#pragma once

#include <optional>
#include <string_view>

#include "platform/file_lock.h"
#include "platform/termination.h"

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
  // Taken with acquire (and not given back): this program may write the file.
  bool exclusive() const { return deferral_.has_value(); }

 private:
  platform::FileLock lock_;
  std::optional<platform::TerminationDeferral> deferral_;
};

}  // namespace storage
