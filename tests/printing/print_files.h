// Small helpers of the printing tests: byte strings written as numbers, the codes of
// the built-in driver, and the whole content of a host file.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>

namespace printing::testing_support {

inline std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

// Codes of the built-in driver (ESC/P), for byte streams written out by hand.
namespace escp {
inline const std::string bold = bytes({27, 69}), boldOff = bytes({27, 70});
inline const std::string italic = bytes({27, 52}), italicOff = bytes({27, 53});
inline const std::string underline = bytes({27, 45, 1}), underlineOff = bytes({27, 45, 0});
inline const std::string formFeed = bytes({12}), reset = bytes({27, 64});
}  // namespace escp

// The file's bytes; empty when it is not there.
inline std::string readFile(const std::string& hostPath) {
  std::string out;
  if (std::FILE* f = std::fopen(hostPath.c_str(), "rb")) {
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, got);
    std::fclose(f);
  }
  return out;
}

}  // namespace printing::testing_support
