// The places of a program installed into the system: /usr/bin/molvenda reads its
// shipped files from /usr/share/molvenda, and writes none of the user's files there,
// not even as root, who may write anywhere.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/program_files.h"
#include "platform/system_info.h"
#include "support/host_files.h"
#include "support/scoped_env.h"
#include "support/temp_drive.h"

namespace platform {
namespace {

using support::ScopedEnv;

TEST(ProgramDirectoryBeside, TheBinaryOrTheInstalledLayout) {
  support::TempDrive root;
  for (const char* dir : {"program", "bin", "local", "local/bin", "other", "other/bin", "usr", "usr/bin"})
    ASSERT_EQ(::mkdir(root.host(dir).c_str(), 0755), 0);
  support::writeHostFile(root.host("program/MV4.HLQ"), "");
  support::writeHostFile(root.host("local/bin/MV4.HLQ"), "");
  struct Case {
    const char* binary;
    const char* expected;
  };
  const Case cases[] = {
      {"program", "program"},              // the build tree, a per-user installation
      {"usr/bin", "usr/share/molvenda"},   // installed; whether the directory is there or not
      {"other/bin", "other/share/molvenda"},
      {"local/bin", "local/bin"},          // a "bin" that holds the program's files itself
      {"bin", "share/molvenda"},
      {"other", "other"},
  };
  for (const Case& c : cases) EXPECT_EQ(programDirectoryBeside(root.host(c.binary)), root.host(c.expected)) << c.binary;
  EXPECT_EQ(programDirectoryBeside("/bin"), "/share/molvenda");
  EXPECT_EQ(programDirectoryBeside("/"), "/");
}

// A prefix with bin/molvenda and share/molvenda, the current directory and HOME.
class InstalledProgramTest : public ::testing::Test {
 protected:
  support::TempDrive prefix;
  support::TempDrive home;
  support::TempDrive work;
  support::ScopedCurrentDirectory cd{work.hostRoot()};
  ScopedEnv noProgramDirectory{"MV4DIR", nullptr};
  ScopedEnv homeVariable{"HOME", home.hostRoot()};
  ScopedEnv noConfigVariable{"XDG_CONFIG_HOME", nullptr};
  ScopedEnv noDataVariable{"XDG_DATA_HOME", nullptr};

  void SetUp() override {
    for (const char* dir : {"bin", "share", "share/molvenda"}) ASSERT_EQ(::mkdir(prefix.host(dir).c_str(), 0755), 0);
    support::writeHostFile(prefix.host("share/molvenda/DEUTSCH.CX3"), "shipped");
    setReportedProgramHostFile(prefix.host("bin/molvenda"));
  }
  void TearDown() override { setReportedProgramHostFile(std::nullopt); }
};

TEST_F(InstalledProgramTest, ShippedFilesAreReadFromShare) {
  EXPECT_EQ(programHostDirectory(), prefix.host("share/molvenda"));
  std::string dos;
  ASSERT_EQ(programDirectory(dos), dosOk);
  EXPECT_EQ(dos, prefix.dos("SHARE\\MOLVENDA\\"));
  EXPECT_TRUE(programDirectoryIsInstalled());
  EXPECT_FALSE(programDirectoryIsMissing());
  // MV4DIR names a program directory of the user's choice, never an installed one.
  ScopedEnv chosen("MV4DIR", prefix.host("share/molvenda"));
  EXPECT_FALSE(programDirectoryIsInstalled());
}

TEST_F(InstalledProgramTest, AMissingShareDirectoryIsSaid) {
  ASSERT_EQ(::unlink(prefix.host("share/molvenda/DEUTSCH.CX3").c_str()), 0);
  ASSERT_EQ(::rmdir(prefix.host("share/molvenda").c_str()), 0);
  EXPECT_EQ(programHostDirectory(), prefix.host("share/molvenda"));
  EXPECT_TRUE(programDirectoryIsMissing());
  ScopedEnv nowhere("MV4DIR", work.host("nowhere"));
  EXPECT_TRUE(programDirectoryIsMissing());
}

// The installed directory may be writable (root, or a careless chmod): the settings
// go to the per-user configuration directory all the same.
TEST_F(InstalledProgramTest, SettingsFilesGoToTheUser) {
  ASSERT_EQ(::chmod(prefix.host("share/molvenda").c_str(), 0777), 0);
  EXPECT_EQ(settingsFileLocation("MV4.DSK"), home.dos(".CONFIG\\MOLVENDA\\MV4.DSK"));
  EXPECT_TRUE(support::hostFileExists(home.host(".config/molvenda"))) << "made on the way";
  // Where the per-user directory cannot be made, still nothing in the installation:
  // the name there, where writing fails.
  support::writeHostFile(home.host("plain"), "x");
  ScopedEnv config("XDG_CONFIG_HOME", home.host("plain"));
  EXPECT_EQ(settingsFileLocation("MV4.COL"), home.dos("PLAIN\\MOLVENDA\\MV4.COL"));
}

TEST_F(InstalledProgramTest, AChangedShippedFileIsWrittenAsTheUsersOwn) {
  const std::string shipped = prefix.dos("SHARE\\MOLVENDA\\DEUTSCH.CX3");
  struct Case {
    std::string name;
    std::string expected;
  };
  const Case cases[] = {
      {shipped, home.dos(".LOCAL\\SHARE\\MOLVENDA\\DEUTSCH.CX3")},
      {prefix.dos("share\\molvenda\\Neu.CX3"), home.dos(".LOCAL\\SHARE\\MOLVENDA\\Neu.CX3")},  // any case
      {work.dos("DEUTSCH.CX3"), work.dos("DEUTSCH.CX3")},                     // elsewhere: as named
      {prefix.dos("SHARE\\MOLVENDA\\DEMO\\DEMO.TQ7"), prefix.dos("SHARE\\MOLVENDA\\DEMO\\DEMO.TQ7")},
  };
  for (const Case& c : cases) EXPECT_EQ(writableLocation(c.name), c.expected) << c.name;
  // No per-user data directory to be had: not to be written at all.
  support::writeHostFile(home.host("plain"), "x");
  ScopedEnv data("XDG_DATA_HOME", home.host("plain"));
  EXPECT_EQ(writableLocation(shipped), "");
  EXPECT_EQ(writableLocation(work.dos("X.CX3")), work.dos("X.CX3"));
}

TEST(NotInstalledProgram, WritesWhereItIsTold) {
  support::TempDrive program;
  ScopedEnv dir("MV4DIR", program.hostRoot());
  EXPECT_FALSE(programDirectoryIsInstalled());
  EXPECT_EQ(writableLocation(program.dos("DEUTSCH.CX3")), program.dos("DEUTSCH.CX3"));
}

}  // namespace
}  // namespace platform
