// Reading and writing host files directly in tests, to set up a case or look at what
// the program wrote, without going through the code under test.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

namespace support {

inline std::string readHostFile(const std::string& host) {
  std::string out;
  if (FILE* f = std::fopen(host.c_str(), "rb")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    std::fclose(f);
  }
  return out;
}

inline void writeHostFile(const std::string& host, const std::string& bytes) {
  FILE* f = std::fopen(host.c_str(), "wb");
  ASSERT_NE(f, nullptr) << "cannot write " << host;
  if (!bytes.empty()) {
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size()) << host;
  }
  ASSERT_EQ(std::fclose(f), 0) << host;
}

inline bool hostFileExists(const std::string& host) {
  struct stat st {};
  return ::stat(host.c_str(), &st) == 0;
}

}  // namespace support
