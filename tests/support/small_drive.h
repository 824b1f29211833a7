// A drive on a small file system of its own (a tmpfs of a given size), for tests of
// full disks and of moves between file systems. Mounting needs root; when the mount
// fails, available() is false and reason() says why, so the test can GTEST_SKIP.
//
//     support::SmallDrive small(64 * 1024);
//     if (!small.available()) GTEST_SKIP() << small.reason();
//     small.dos("X.BAK");   // "E:\X.BAK"
#pragma once

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/dos_names.h"

namespace support {

class SmallDrive {
 public:
  explicit SmallDrive(std::size_t bytes) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/molvenda-small-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
      reason_ = "cannot create a temporary directory";
      return;
    }
    hostRoot_ = std::filesystem::canonical(pattern).string();
    std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
    if (::mount("tmpfs", hostRoot_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
      reason_ = std::string("cannot mount a small tmpfs: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
    letter_ = platform::spareDriveLetter();
    if (letter_ == 0 || platform::mapDrive(letter_, hostRoot_) != platform::dosOk) {
      reason_ = "no spare drive letter";
      letter_ = 0;
    }
  }
  SmallDrive(const SmallDrive&) = delete;
  SmallDrive& operator=(const SmallDrive&) = delete;
  ~SmallDrive() {
    if (letter_ != 0) platform::unmapDrive(letter_);
    if (mounted_) ::umount2(hostRoot_.c_str(), MNT_DETACH);
    if (!hostRoot_.empty()) ::rmdir(hostRoot_.c_str());
  }

  bool available() const { return mounted_ && letter_ != 0; }
  const std::string& reason() const { return reason_; }
  char letter() const { return letter_; }
  std::string root() const { return std::string(1, letter_) + ":\\"; }
  std::string dos(std::string_view relative) const { return root() + std::string(relative); }
  const std::string& hostRoot() const { return hostRoot_; }
  std::string host(std::string_view relative) const { return hostRoot_ + "/" + std::string(relative); }

 private:
  std::string hostRoot_;
  std::string reason_;
  bool mounted_ = false;
  char letter_ = 0;
};

}  // namespace support
