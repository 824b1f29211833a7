// Linked into every test program: the per-user configuration and data directories
// point where nothing is, so that a configuration or appointment file of the person
// running the tests never takes part. Tests that need these directories set the
// variables themselves.
#include <cstdlib>

namespace {

const bool isolated = [] {
  ::setenv("XDG_CONFIG_HOME", MOLVENDA_PROGRAM_DIR "/../no-user-directories/config", 1);
  ::setenv("XDG_DATA_HOME", MOLVENDA_PROGRAM_DIR "/../no-user-directories/data", 1);
  return true;
}();

}  // namespace
