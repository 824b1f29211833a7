// A fresh temporary directory mapped as a drive of its own for a benchmark run,
// removed afterwards.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/dos_names.h"

// Ties a temporary directory and a drive letter to the lifetime of one object: the constructor
// maps the directory, the destructor unmaps it before deleting the tree. If mkdtemp fails or no
// letter is spare, ok() is false, so callers check it before using dos().
class BenchDrive {
 public:
  BenchDrive() {
    std::string pattern = (std::filesystem::temp_directory_path() / "molvenda-bench-XXXXXX").string();
    // mkdtemp writes the final name into pattern itself, hence the copy after success.
    if (::mkdtemp(pattern.data()) != nullptr) host_ = pattern;
    letter_ = host_.empty() ? 0 : platform::spareDriveLetter();
    if (letter_ != 0) platform::mapDrive(letter_, host_);
  }
  ~BenchDrive() {
    if (letter_ != 0) platform::unmapDrive(letter_);
    std::error_code ec;
    if (!host_.empty()) std::filesystem::remove_all(host_, ec);
  }
  BenchDrive(const BenchDrive&) = delete;
  BenchDrive& operator=(const BenchDrive&) = delete;

  std::string dos(const std::string& name) const { return std::string(1, letter_) + ":\\" + name; }
  const std::string& host() const { return host_; }
  bool ok() const { return letter_ != 0 && !host_.empty(); }

 private:
  std::string host_;
  char letter_ = 0;
};
