// The per-user directories: which variable wins, what is ignored, and what making
// them does when something is in the way.
#include "platform/user_directories.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/host_files.h"
#include "support/scoped_env.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using support::ScopedEnv;

class UserDirectoriesTest : public ::testing::Test {
 protected:
  // The process id keeps test programs running at the same time out of each other's directory.
  fs::path home = fs::temp_directory_path() / ("mv4-home-" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(home); }
  // Removing the whole tree lets each test begin with an empty home, which the test of missing
  // parts relies on.
  void TearDown() override { fs::remove_all(home); }
};

TEST_F(UserDirectoriesTest, TheVariableWinsOverHomeAndARelativeOneIsIgnored) {
  ScopedEnv h("HOME", home.string());
  struct Case {
    UserDirectory which;
    const char* variable;
    // The fallback used when the variable is unset, empty or relative, written as it is appended
    // to HOME.
    const char* belowHome;
  };
  for (const Case& c : {Case{UserDirectory::config, "XDG_CONFIG_HOME", "/.config/molvenda"},
                        Case{UserDirectory::data, "XDG_DATA_HOME", "/.local/share/molvenda"},
                        Case{UserDirectory::cache, "XDG_CACHE_HOME", "/.cache/molvenda"},
                        Case{UserDirectory::state, "XDG_STATE_HOME", "/.local/state/molvenda"}}) {
    {
      ScopedEnv unset(c.variable, nullptr);
      EXPECT_EQ(userDirectory(c.which), home.string() + c.belowHome);
    }
    {
      // An absolute value replaces the whole path below HOME, and only the program's own directory
      // is appended. userDirectory is asked for the name alone; making it is left to
      // ensureUserDirectory.
      ScopedEnv set(c.variable, "/srv/x");
      EXPECT_EQ(userDirectory(c.which), "/srv/x/molvenda");
    }
    for (const char* ignored : {"", "relative/dir"}) {
      ScopedEnv set(c.variable, ignored);
      EXPECT_EQ(userDirectory(c.which), home.string() + c.belowHome) << c.variable << "=" << ignored;
    }
  }
  // Laid over the HOME set at the top of the test. Without HOME and without the variable there is
  // no base to build on, and both functions answer with an empty string.
  ScopedEnv noHome("HOME", nullptr);
  ScopedEnv noVariable("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(userDirectory(UserDirectory::data), "");
  EXPECT_EQ(ensureUserDirectory(UserDirectory::data), "");
}

TEST_F(UserDirectoriesTest, EnsuringMakesTheMissingPartsPrivately) {
  ScopedEnv h("HOME", home.string());
  ScopedEnv x("XDG_CONFIG_HOME", nullptr);
  // The fresh home has no .config yet, so two levels have to be made in one call.
  const std::string made = ensureUserDirectory(UserDirectory::config);
  EXPECT_EQ(made, (home / ".config/molvenda").string());
  struct stat st {};
  ASSERT_EQ(::stat(made.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  // Owner access only. The mode is compared exactly, so any bit for group or others fails the
  // test.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(ensureUserDirectory(UserDirectory::config), made);  // already there
}

TEST_F(UserDirectoriesTest, AFileInThePlaceGivesNothing) {
  support::writeHostFile((home / "file").string(), "x");
  // The base itself is a file, so no directory can be made below it.
  ScopedEnv x("XDG_CONFIG_HOME", (home / "file").string());
  EXPECT_EQ(ensureUserDirectory(UserDirectory::config), "");
  support::writeHostFile((home / "molvenda").string(), "x");
  // Now the base is a proper directory, but a file has the final name. That the path exists is not
  // enough: it must be a directory to be returned.
  ScopedEnv y("XDG_CONFIG_HOME", home.string());
  EXPECT_EQ(ensureUserDirectory(UserDirectory::config), "");
}

}  // namespace
}  // namespace platform
