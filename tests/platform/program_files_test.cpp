// Where the program's own files are found and written: MV4.CFG in each of its three
// places and in none, places that are broken in one way or another, settings files
// beside a writable and a read-only program directory, and per-user directories
// outside every drive.
#include "platform/program_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/dos_file.h"
#include "platform/dos_names.h"
#include "support/host_files.h"
#include "support/scoped_env.h"
#include "support/temp_drive.h"

namespace platform {
namespace {

using support::ScopedEnv;

class ProgramFilesTest : public ::testing::Test {
 protected:
  support::TempDrive work;  // the current directory
  support::TempDrive prog;  // the program directory
  support::TempDrive home;  // HOME; the configuration and data directories below it
  support::ScopedCurrentDirectory cd{work.hostRoot()};
  ScopedEnv programDirectory{"MV4DIR", prog.hostRoot()};
  ScopedEnv homeVariable{"HOME", home.hostRoot()};
  ScopedEnv noConfigVariable{"XDG_CONFIG_HOME", nullptr};
  ScopedEnv noDataVariable{"XDG_DATA_HOME", nullptr};

  const std::string userConfig = home.host(".config/molvenda");
  const std::string userConfigDos = home.dos(".CONFIG\\MOLVENDA\\");

  void makeUserConfig() {
    ASSERT_EQ(::mkdir(home.host(".config").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(userConfig.c_str(), 0700), 0);
  }
};

TEST_F(ProgramFilesTest, ConfigurationFromTheFirstPlaceThatHasOne) {
  makeUserConfig();
  struct Case {
    bool inCurrent, inUser, inProgram;
    std::string expected;
  };
  const Case cases[] = {
      {true, true, true, work.dos("MV4.CFG")},
      {true, false, false, work.dos("MV4.CFG")},
      {false, true, true, userConfigDos + "MV4.CFG"},
      {false, true, false, userConfigDos + "MV4.CFG"},
      {false, false, true, prog.dos("MV4.CFG")},
      {false, false, false, ""},
  };
  for (const Case& c : cases) {
    for (const auto& [present, host] : {std::pair{c.inCurrent, work.host("MV4.CFG")},
                                        std::pair{c.inUser, userConfig + "/MV4.CFG"},
                                        std::pair{c.inProgram, prog.host("MV4.CFG")}}) {
      if (present)
        support::writeHostFile(host, "LadeKalender=DEUTSCH\r\n");
      else
        ::unlink(host.c_str());
    }
    EXPECT_EQ(startupConfigFile(), c.expected) << c.inCurrent << c.inUser << c.inProgram;
  }
}

TEST_F(ProgramFilesTest, ConfigurationNamesAreMatchedWithoutRegardToCase) {
  makeUserConfig();
  support::writeHostFile(userConfig + "/mv4.cfg", "");
  EXPECT_EQ(startupConfigFile(), userConfigDos + "MV4.CFG");
  support::writeHostFile(work.host("Mv4.Cfg"), "");
  EXPECT_EQ(startupConfigFile(), work.dos("MV4.CFG"));
}

TEST_F(ProgramFilesTest, BrokenPlacesArePassedOver) {
  support::writeHostFile(prog.host("MV4.CFG"), "");
  // MV4.CFG a directory, in the current and in the per-user directory.
  ASSERT_EQ(::mkdir(work.host("MV4.CFG").c_str(), 0700), 0);
  makeUserConfig();
  ASSERT_EQ(::mkdir((userConfig + "/MV4.CFG").c_str(), 0700), 0);
  EXPECT_EQ(startupConfigFile(), prog.dos("MV4.CFG"));
  // The variable names a file, or a directory without a molvenda directory in it.
  support::writeHostFile(home.host("plain"), "x");
  for (const std::string& variable : {home.host("plain"), home.host("nowhere"), work.hostRoot()}) {
    ScopedEnv config("XDG_CONFIG_HOME", variable);
    EXPECT_EQ(startupConfigFile(), prog.dos("MV4.CFG")) << variable;
  }
  // HOME unset and no variable: nothing to look at there.
  ScopedEnv noHome("HOME", nullptr);
  EXPECT_EQ(startupConfigFile(), prog.dos("MV4.CFG"));
}

// Root passes every permission check, so this runs in a child that has given up root;
// each failed check shows in the exit code.
TEST_F(ProgramFilesTest, AnUnreadableConfigurationDirectoryIsPassedOver) {
  support::writeHostFile(prog.host("MV4.CFG"), "");
  makeUserConfig();
  support::writeHostFile(userConfig + "/MV4.CFG", "");
  for (const std::string& d : {home.hostRoot(), home.host(".config"), prog.hostRoot(), work.hostRoot()})
    ASSERT_EQ(::chmod(d.c_str(), 0755), 0);
  ASSERT_EQ(::chmod(userConfig.c_str(), 0), 0);
  EXPECT_EXIT(
      {
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
        ::_exit(startupConfigFile() == prog.dos("MV4.CFG") ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(ProgramFilesTest, AConfigurationDirectoryOutsideEveryDriveGetsALetter) {
  makeUserConfig();
  support::writeHostFile(userConfig + "/MV4.CFG", "");
  const std::string hostHome = home.hostRoot();
  const char letter = home.letter();
  unmapDrive(letter);  // HOME now lies outside every drive (C: is another directory)
  support::TempDrive c('C', {});
  const std::string found = startupConfigFile();
  ASSERT_EQ(found.size(), std::string("X:\\MV4.CFG").size()) << found;
  EXPECT_EQ(found.substr(1), ":\\MV4.CFG");
  EXPECT_EQ(driveRoot(found[0]), hostHome + "/.config/molvenda") << "the letter is mapped to the directory itself";
  EXPECT_TRUE(isExistingFile(found));
  unmapDrive(found[0]);
  ASSERT_EQ(mapDrive(letter, hostHome), dosOk);
}

TEST_F(ProgramFilesTest, SettingsFilesBesideAWritableProgramDirectory) {
  EXPECT_EQ(settingsFileLocation("MV4.DSK"), prog.dos("MV4.DSK"));
  EXPECT_EQ(settingsFileLocation("MV4.COL"), prog.dos("MV4.COL"));
  EXPECT_FALSE(support::hostFileExists(userConfig)) << "nothing made in the per-user directory";
}

// The program directory read-only: the settings go to the per-user directory, made
// on the way, and what is written there is read back from the same name. In a child
// without root, with a configuration directory of that user's own.
TEST_F(ProgramFilesTest, SettingsFilesOfAReadOnlyProgramDirectoryGoToTheUser) {
  support::TempDrive userHome;
  ASSERT_EQ(::chmod(userHome.hostRoot().c_str(), 0755), 0);
  if (::getuid() == 0) {
    ASSERT_EQ(::chown(userHome.hostRoot().c_str(), 65534, 65534), 0);
  }
  ScopedEnv config("XDG_CONFIG_HOME", userHome.hostRoot());
  ASSERT_EQ(::chmod(prog.hostRoot().c_str(), 0555), 0);
  ASSERT_EQ(::chmod(work.hostRoot().c_str(), 0755), 0);
  const std::string expected = userHome.dos("MOLVENDA\\MV4.DSK");
  EXPECT_EXIT(
      {
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
        int failed = 0;
        const std::string where = settingsFileLocation("MV4.DSK");
        if (where != expected) failed |= 1;
        DosFile file;
        if (file.create(where) != dosOk || file.writeAt(0, "desk", 4) != dosOk) failed |= 2;
        file.close();
        if (settingsFileLocation("MV4.DSK") != where) failed |= 4;  // read from the same place
        std::vector<std::uint8_t> bytes;
        if (readWholeFile(where, bytes) != dosOk || bytes.size() != 4) failed |= 8;
        ::_exit(failed);
      },
      ::testing::ExitedWithCode(0), "");
  ASSERT_EQ(::chmod(prog.hostRoot().c_str(), 0755), 0);
}

// A settings file in the program directory that the user may not replace counts as
// a read-only place too; only that file moves.
TEST_F(ProgramFilesTest, AReadOnlySettingsFileMovesToTheUser) {
  support::writeHostFile(prog.host("MV4.COL"), "col");
  for (const std::string& d : {home.hostRoot(), prog.hostRoot(), work.hostRoot()})
    ASSERT_EQ(::chmod(d.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(prog.host("MV4.COL").c_str(), 0444), 0);
  EXPECT_EXIT(
      {
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
        int failed = 0;
        if (settingsFileLocation("MV4.COL") != userConfigDos + "MV4.COL") failed |= 1;
        if (settingsFileLocation("MV4.DSK") != prog.dos("MV4.DSK")) failed |= 2;
        ::_exit(failed);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(ProgramFilesTest, WithoutAPerUserDirectoryTheProgramDirectoryIsAnswered) {
  ASSERT_EQ(::chmod(prog.hostRoot().c_str(), 0555), 0);
  support::writeHostFile(home.host("plain"), "x");
  ScopedEnv config("XDG_CONFIG_HOME", home.host("plain"));  // cannot be made
  EXPECT_EXIT(
      {
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
        ::_exit(settingsFileLocation("MV4.DSK") == prog.dos("MV4.DSK") ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  ASSERT_EQ(::chmod(prog.hostRoot().c_str(), 0755), 0);
}

// Reading a settings file names the place it is written to, but never makes the
// per-user directory: its absence tells the very first start.
TEST_F(ProgramFilesTest, ReadingASettingsFileMakesNoDirectory) {
  EXPECT_EQ(settingsFileToRead("MV4.COL"), prog.dos("MV4.COL")) << "beside a writable program directory";
  ASSERT_EQ(::chmod(prog.hostRoot().c_str(), 0555), 0);
  for (const std::string& d : {home.hostRoot(), work.hostRoot()}) ASSERT_EQ(::chmod(d.c_str(), 0777), 0);
  EXPECT_EXIT(
      {
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
        int failed = 0;
        if (settingsFileToRead("MV4.COL") != userConfigDos + "MV4.COL") failed |= 1;
        struct stat st {};
        if (::stat(home.host(".config").c_str(), &st) == 0) failed |= 2;  // nothing was made
        if (settingsFileLocation("MV4.COL") != userConfigDos + "MV4.COL") failed |= 4;  // writing makes it
        if (settingsFileToRead("MV4.COL") != userConfigDos + "MV4.COL") failed |= 8;
        ::_exit(failed);
      },
      ::testing::ExitedWithCode(0), "");
  ASSERT_EQ(::chmod(prog.hostRoot().c_str(), 0755), 0);
}

TEST_F(ProgramFilesTest, TheDataDirectoryIsNamedOnlyWhenItIsThere) {
  EXPECT_EQ(userDataDirectoryName(), "");
  EXPECT_FALSE(support::hostFileExists(home.host(".local"))) << "looking makes nothing";
  ASSERT_EQ(::mkdir(home.host(".local").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(home.host(".local/share").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(home.host(".local/share/molvenda").c_str(), 0700), 0);
  EXPECT_EQ(userDataDirectoryName(), home.dos(".LOCAL\\SHARE\\MOLVENDA\\"));
  support::TempDrive data;
  ASSERT_EQ(::mkdir(data.host("molvenda").c_str(), 0700), 0);
  ScopedEnv variable("XDG_DATA_HOME", data.hostRoot());
  EXPECT_EQ(userDataDirectoryName(), data.dos("MOLVENDA\\"));
}

}  // namespace
}  // namespace platform
