// An advisory lock (flock) on an appointment file's data file, held while a program
// has the file loaded, so that a second program cannot write the same B-tree.
#pragma once

#include <string>
#include <string_view>

namespace storage {

class FileLock {
 public:
  FileLock() = default;
  ~FileLock() { release(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  enum class Result { locked, busy, failed };
  // Locks the existing file of that DOS name; `busy` when another open file holds it.
  Result acquire(std::string_view dosName);
  void release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace storage
