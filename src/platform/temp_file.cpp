/*
 * Creates a file under a random name in a DOS directory, drawing a new name for as long as the
 * last one was taken, and hands it back open.
 */
#include "platform/temp_file.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <random>

#include "platform/dos_names.h"

namespace platform {

DosError createUniqueFile(std::string_view dosDirectory, DosFile& file, std::string& dosName) {
  std::string dir;
  if (DosError e = makeAbsolute(dosDirectory.empty() ? std::string_view(".") : dosDirectory, dir); e != dosOk)
    return e;
  if (dir.back() != '\\') dir += '\\';
  static std::mt19937 random(static_cast<unsigned>(::getpid()) ^ static_cast<unsigned>(std::time(nullptr)));
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[9];
    std::snprintf(name, sizeof name, "%08X", static_cast<unsigned>(random()));
    std::string candidate = dir + name;
    DosError e = file.createNew(candidate);
    if (e == dosOk) {
      dosName = candidate;
      return dosOk;
    }
    // Only a name already taken leads to another draw; other errors go to the caller at once.
    // After 100 taken names the answer is dosAccessDenied.
    if (e != dosFileExists) return e;
  }
  return dosAccessDenied;
}

}  // namespace platform
