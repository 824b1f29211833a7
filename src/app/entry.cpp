#include "app/entry.h"

#include <cstdio>
#include <string>

#include "platform/cp437.h"

namespace app {

int runMolvenda(int /*argc*/, char** /*argv*/) {
  // The application object and its start-up grow here; until then the entry
  // only shows who it is.
  std::string banner = platform::cp437ToUtf8("Molvenda V5.01 - Terminverwaltung"_cp);
  std::puts(banner.c_str());
  return 0;
}

}  // namespace app
