// A temporary directory mapped as a drive of its own for the whole fuzzing run, so
// that the inputs are real files with DOS names.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/dos_names.h"

struct FuzzDrive {
  FuzzDrive() {
    std::string pattern = (std::filesystem::temp_directory_path() / "molvenda-fuzz-XXXXXX").string();
    host = ::mkdtemp(pattern.data());
    letter = platform::spareDriveLetter();
    platform::mapDrive(letter, host);
  }
  // "D:\NAME"
  std::string dos(const char* name) const { return std::string(1, letter) + ":\\" + name; }
  std::string host;
  char letter = 0;
};
