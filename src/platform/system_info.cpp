/*
 * Answers what the program asks of its host: the DOS version, the memory left and where its own
 * files lie. The program directory is worked out as a host path, from MV4DIR or else from the path
 * of the running binary, and only programDirectory turns it into a DOS name. Two process-wide
 * overrides replace the DOS version and the binary's path while they are set. Paths are worked out
 * anew at each call, so a changed override or variable takes effect at once.
 */
#include "platform/system_info.h"

#include <sys/resource.h>
#include <sys/stat.h>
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
std::optional<std::string> reportedProgramFile;
}

DosVersion dosVersion() { return reportedVersion ? *reportedVersion : DosVersion{}; }
void setReportedDosVersion(std::optional<DosVersion> version) { reportedVersion = version; }

std::uint64_t availableMemory() {
  // UINT64_MAX means "nothing known yet", so the limits below can be applied with a plain minimum:
  // 8 GB available under a 2 GB address-space limit gives 2 GB.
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

void setReportedProgramHostFile(std::optional<std::string> file) { reportedProgramFile = std::move(file); }

std::string programHostFile() {
  if (reportedProgramFile) return *reportedProgramFile;
  char buffer[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  // readlink writes no terminating zero, so the string is built from the returned length.
  if (n <= 0) return std::string();
  return std::string(buffer, static_cast<std::size_t>(n));
}

namespace {

bool isHostDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

const char* programDirectorySetting() {
  const char* dir = std::getenv("MV4DIR");
  return dir != nullptr && *dir != '\0' ? dir : nullptr;
}

std::string binaryHostDirectory() {
  std::string exe = programHostFile();
  std::size_t slash = exe.rfind('/');
  // A path without a directory part, the empty one included, yields "/", as does a binary directly
  // in the root.
  return slash == 0 || slash == std::string::npos ? "/" : exe.substr(0, slash);
}

}  // namespace

std::string programDirectoryBeside(const std::string& binaryDirectory) {
  // The hint file marks a directory that holds the program's files itself: the build
  // tree, the per-user installation, a copy of the DOS directory.
  const std::size_t slash = binaryDirectory.rfind('/');
  const bool inBin = slash != std::string::npos && binaryDirectory.compare(slash + 1, std::string::npos, "bin") == 0;
  struct stat st {};
  // "/opt/x/bin" without MV4.HLQ gives "/opt/x/share/molvenda"; with the file there, or for a
  // directory not called "bin", the argument comes back unchanged. programDirectoryIsInstalled
  // relies on that.
  if (!inBin || ::stat((binaryDirectory + "/MV4.HLQ").c_str(), &st) == 0) return binaryDirectory;
  return binaryDirectory.substr(0, slash) + "/share/molvenda";
}

std::string programHostDirectory() {
  if (const char* dir = programDirectorySetting()) {
    std::string value = hostPathOfSetting(dir);
    while (value.size() > 1 && value.back() == '/') value.pop_back();
    return value;
  }
  return programDirectoryBeside(binaryHostDirectory());
}

bool programDirectoryIsInstalled() {
  if (programDirectorySetting() != nullptr) return false;
  const std::string binary = binaryHostDirectory();
  return programDirectoryBeside(binary) != binary;
}

bool programDirectoryIsMissing() { return !isHostDirectory(programHostDirectory()); }

DosError programDirectory(std::string& dosDirectory) {
  std::string dir;
  if (DosError e = dosNameOfHostPath(programHostDirectory(), dir, true); e != dosOk) return e;
  if (dir.back() != '\\') dir += '\\';
  // Set only on success; after an error the caller's string is untouched.
  dosDirectory = dir;
  return dosOk;
}

}  // namespace platform
