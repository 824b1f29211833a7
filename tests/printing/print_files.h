// Small helpers of the printing tests: byte strings written as numbers, and the
// whole content of a host file.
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
