#include "platform/system_info.h"

#include <sys/resource.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/dos_names.h"
#include "platform/environment.h"

namespace platform {
namespace {
std::optional<DosVersion> reportedVersion;
}

DosVersion dosVersion() { return reportedVersion ? *reportedVersion : DosVersion{}; }
void setReportedDosVersion(std::optional<DosVersion> version) { reportedVersion = version; }

std::uint64_t availableMemory() {
  std::uint64_t available = UINT64_MAX;
  if (FILE* f = std::fopen("/proc/meminfo", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f) != nullptr) {
      unsigned long long kb = 0;
      if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1) {
        available = static_cast<std::uint64_t>(kb) * 1024;
        break;
      }
    }
    std::fclose(f);
  }
  for (int resource : {RLIMIT_AS, RLIMIT_DATA}) {
    struct rlimit limit {};
    if (::getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
      available = std::min<std::uint64_t>(available, limit.rlim_cur);
  }
  if (available == UINT64_MAX) available = 640 * 1024;  // nothing known: what DOS had
  return available;
}

std::string programHostFile() {
  char buffer[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return std::string();
  return std::string(buffer, static_cast<std::size_t>(n));
}

std::string programHostDirectory() {
  if (const char* dir = std::getenv("MV4DIR"); dir != nullptr && *dir != '\0') {
    std::string value = hostPathOfSetting(dir);
    while (value.size() > 1 && value.back() == '/') value.pop_back();
    return value;
  }
  std::string exe = programHostFile();
  std::size_t slash = exe.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : exe.substr(0, slash);
}

DosError programDirectory(std::string& dosDirectory) {
  std::string dir;
  if (DosError e = dosNameOfHostPath(programHostDirectory(), dir, true); e != dosOk) return e;
  if (dir.back() != '\\') dir += '\\';
  dosDirectory = dir;
  return dosOk;
}

}  // namespace platform
