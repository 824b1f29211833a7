// A temporary host directory mapped as a DOS drive of its own, for tests.
//
//     support::TempDrive drive;                  // e.g. D: -> /tmp/molvenda-drive-XXXXXX
//     std::string name = drive.dos("PRIVAT.TQ7"); // "D:\PRIVAT.TQ7"
//     drive.host("PRIVAT.TQ7");                   // "/tmp/molvenda-drive-XXXXXX/PRIVAT.TQ7"
//
// The directory is made under `base` (default: $TMPDIR or /tmp; pass "/dev/shm" for a
// second file system), mapped to the first unused letter from D:, and removed with
// everything in it when the object goes; the drive is unmapped then. C: is left alone.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/dos_names.h"

namespace support {

class TempDrive {
 public:
  explicit TempDrive(std::string_view base = {}) {
    std::string dir(base);
    if (dir.empty()) {
      const char* tmp = std::getenv("TMPDIR");
      dir = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    }
    std::string pattern = dir + "/molvenda-drive-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "cannot create a temporary directory under " << dir;
      return;
    }
    hostRoot_ = std::filesystem::canonical(pattern).string();
    letter_ = platform::spareDriveLetter();
    if (letter_ == 0 || platform::mapDrive(letter_, hostRoot_) != platform::dosOk) {
      ADD_FAILURE() << "no spare drive letter for " << hostRoot_;
      letter_ = 0;
    }
  }

  // Maps the directory as the given letter instead (also C:); the previous mapping
  // of that letter comes back when the object goes.
  TempDrive(char letter, std::string_view base) : TempDrive(base) {
    if (letter_ != 0) platform::unmapDrive(letter_);
    previous_ = platform::driveRoot(letter);
    letter_ = letter;
    restorePrevious_ = true;
    if (platform::mapDrive(letter_, hostRoot_) != platform::dosOk) ADD_FAILURE() << "cannot map " << letter;
  }

  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;

  ~TempDrive() {
    if (letter_ != 0) {
      if (restorePrevious_ && previous_)
        platform::mapDrive(letter_, *previous_);
      else
        platform::unmapDrive(letter_);
    }
    if (!hostRoot_.empty()) {
      std::error_code ec;
      // Directories a test made unreadable must be opened again before removal.
      for (auto it = std::filesystem::recursive_directory_iterator(
               hostRoot_, std::filesystem::directory_options::skip_permission_denied, ec);
           !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (std::error_code sec; it->symlink_status(sec).type() == std::filesystem::file_type::directory)  // not via links
          std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                       std::filesystem::perm_options::add,
                                       sec);
      std::filesystem::remove_all(hostRoot_, ec);
    }
  }

  char letter() const { return letter_; }
  // "D:\"
  std::string root() const { return std::string(1, letter_) + ":\\"; }
  // The DOS name of a name on this drive: dos("TERMINE\\PRIVAT.TQ7") = "D:\TERMINE\PRIVAT.TQ7".
  std::string dos(std::string_view relative) const { return root() + std::string(relative); }
  const std::string& hostRoot() const { return hostRoot_; }
  // The host path of a name below the directory ("/" separated, as the host writes it).
  std::string host(std::string_view relative) const { return hostRoot_ + "/" + std::string(relative); }

 private:
  std::string hostRoot_;
  char letter_ = 0;
  bool restorePrevious_ = false;
  std::optional<std::string> previous_;
};

// Changes the host's current directory for the lifetime of the object.
class ScopedCurrentDirectory {
 public:
  explicit ScopedCurrentDirectory(const std::string& hostDirectory) {
    std::error_code ec;
    previous_ = std::filesystem::current_path(ec);
    std::filesystem::current_path(hostDirectory, ec);
    if (ec) ADD_FAILURE() << "cannot change to " << hostDirectory;
  }
  ScopedCurrentDirectory(const ScopedCurrentDirectory&) = delete;
  ScopedCurrentDirectory& operator=(const ScopedCurrentDirectory&) = delete;
  ~ScopedCurrentDirectory() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
  }

 private:
  std::filesystem::path previous_;
};

}  // namespace support
