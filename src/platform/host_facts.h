// What the system information tells about the machine the program runs on, read
// from the kernel (uname, /proc) and /etc/os-release. Unknown facts stay empty or 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct HostFacts {
  std::string operatingSystem;  // PRETTY_NAME of /etc/os-release, else the kernel's name
  std::string kernel;           // "Linux 6.1.0-18-amd64"
  std::string machine;          // "x86_64"
  std::string processor;        // the model name of the first processor
  int processorCount = 0;       // processors online
  std::uint64_t memoryTotal = 0, swapTotal = 0, swapFree = 0;  // bytes
  std::uint64_t residentBytes = 0, swappedBytes = 0;           // of this process
};

HostFacts hostFacts();

// The pieces, for texts read elsewhere: each fills what its text holds.
void parseMemoryInfo(std::string_view meminfo, HostFacts& facts);        // /proc/meminfo
void parseProcessStatus(std::string_view status, HostFacts& facts);      // /proc/self/status
void parseProcessorInfo(std::string_view cpuinfo, HostFacts& facts);     // /proc/cpuinfo
void parseOsRelease(std::string_view osRelease, HostFacts& facts);       // /etc/os-release

}  // namespace platform
