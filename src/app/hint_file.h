// MV4.HLQ, the one-line hints of the status line, read record by record.
//
// Layout: records of 81 bytes, one after another, no header.
//   offset 0, size 1:  length L of the hint, 0 to 80
//   offset 1, size 80: the hint text in code page 437; only the first L bytes count
// Record n holds the hint of the help contexts 1000 + n, 2000 + n, ...
// (the file itself is built by data/hints/hlq_generator from hints.txt).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos_file.h"

namespace app {

class HintFile {
 public:
  static constexpr std::size_t recordSize = 81;

  // Looks for "MV4.HLQ" in the current directory, then in the program directory.
  void openShipped(std::string_view programDirectory);
  // Opens the named file; false when it cannot be opened.
  bool open(std::string_view dosName);
  bool isOpen() const { return file_.isOpen(); }

  // The hint of a context above 1000, or empty. A failed read closes the file, and no
  // hints are given for the rest of the run.
  std::string hint(std::uint16_t context);

 private:
  platform::DosFile file_;
};

}  // namespace app
