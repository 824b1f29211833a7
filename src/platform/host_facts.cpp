/*
 * Fills a HostFacts from uname, sysconf and a few system text files. Each parser walks its text
 * through forEachField with a callback that stores the wanted fields and returns false to stop
 * early. hostFacts calls uname first, because its values stand in for a system or processor name
 * that the later parsers do not find. A file that cannot be read gives an empty text, which
 * changes nothing.
 */
#include "platform/host_facts.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

// Reads to the end of the stream rather than by file size, since files under /proc report a size
// of 0. A missing file gives an empty string.
std::string readText(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Calls take(name, value) for every "name<separator>value" line.
template <class Take>
void forEachField(std::string_view text, char separator, Take take) {
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack a newline; the rest then becomes empty and the loop ends.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    std::size_t at = line.find(separator);
    if (at == std::string_view::npos) continue;
    if (!take(trim(line.substr(0, at)), trim(line.substr(at + 1)))) return;
  }
}

// "16314384 kB" in bytes; 0 when it is no number.
std::uint64_t kilobytes(std::string_view value) {
  std::uint64_t n = 0;
  std::size_t i = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    if (n > UINT64_MAX / 10 / 1024) return 0;
    n = n * 10 + static_cast<std::uint64_t>(value[i] - '0');
  }
  // The digits end at the space, so "16314384 kB" gives 16314384 * 1024 = 16705929216; the unit
  // itself is not checked.
  return i == 0 ? 0 : n * 1024;
}

}  // namespace

void parseMemoryInfo(std::string_view meminfo, HostFacts& facts) {
  forEachField(meminfo, ':', [&](std::string_view name, std::string_view value) {
    if (name == "MemTotal") facts.memoryTotal = kilobytes(value);
    else if (name == "SwapTotal") facts.swapTotal = kilobytes(value);
    else if (name == "SwapFree") facts.swapFree = kilobytes(value);
    return true;
  });
}

void parseProcessStatus(std::string_view status, HostFacts& facts) {
  forEachField(status, ':', [&](std::string_view name, std::string_view value) {
    if (name == "VmRSS") facts.residentBytes = kilobytes(value);
    else if (name == "VmSwap") facts.swappedBytes = kilobytes(value);
    return true;
  });
}

void parseProcessorInfo(std::string_view cpuinfo, HostFacts& facts) {
  forEachField(cpuinfo, ':', [&](std::string_view name, std::string_view value) {
    // x86 says "model name"; other machines name the processor in other fields.
    if ((name == "model name" || name == "Model" || name == "cpu model" || name == "Hardware") && !value.empty()) {
      // The value is a view into the caller's text, so it is copied. Stopping here keeps a later
      // processor's entry from replacing it.
      facts.processor = std::string(value);
      return false;
    }
    return true;
  });
}

void parseOsRelease(std::string_view osRelease, HostFacts& facts) {
  forEachField(osRelease, '=', [&](std::string_view name, std::string_view value) {
    if (name != "PRETTY_NAME") return true;
    // Two characters at least, so that front() is not asked of an empty value and a lone quote is
    // not taken for a pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    facts.operatingSystem = std::string(value);
    return false;
  });
}

HostFacts hostFacts() {
  HostFacts facts;
  struct utsname names {};
  if (::uname(&names) == 0) {
    facts.kernel = std::string(names.sysname) + " " + names.release;
    facts.machine = names.machine;
    facts.operatingSystem = names.sysname;
  }
  std::string osRelease = readText("/etc/os-release");
  if (osRelease.empty()) osRelease = readText("/usr/lib/os-release");
  parseOsRelease(osRelease, facts);
  parseProcessorInfo(readText("/proc/cpuinfo"), facts);
  if (facts.processor.empty()) facts.processor = facts.machine;
  long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  // sysconf gives -1 on failure, which becomes 0 for unknown.
  facts.processorCount = online > 0 ? static_cast<int>(online) : 0;
  parseMemoryInfo(readText("/proc/meminfo"), facts);
  parseProcessStatus(readText("/proc/self/status"), facts);
  return facts;
}

}  // namespace platform
