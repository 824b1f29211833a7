// Linked into every test program: the per-user configuration, data and state directories
// point where nothing is, so that a configuration or appointment file of the person
// running the tests never takes part. The configuration directory itself is there
// (empty), as for a user who has started the program before, so that the first
// start's question is asked only by the tests of it. Tests that need these
// directories set the variables themselves.
#include <sys/stat.h>

#include <cstdlib>

namespace {

const bool isolated = [] {
  constexpr const char* config = MOLVENDA_PROGRAM_DIR "/../no-user-directories/config";
  ::setenv("XDG_CONFIG_HOME", config, 1);
  ::setenv("XDG_DATA_HOME", MOLVENDA_PROGRAM_DIR "/../no-user-directories/data", 1);
  ::setenv("XDG_STATE_HOME", MOLVENDA_PROGRAM_DIR "/../no-user-directories/state", 1);
  ::mkdir(MOLVENDA_PROGRAM_DIR "/../no-user-directories", 0700);
  ::mkdir(config, 0700);
  ::mkdir(MOLVENDA_PROGRAM_DIR "/../no-user-directories/config/molvenda", 0700);
  return true;
}();

}  // namespace
