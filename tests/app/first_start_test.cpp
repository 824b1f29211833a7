// The first start's offer: asked once, what "Ja" makes and what "Nein" keeps, the
// file that is there already, and the places that cannot be made.
#include "app/first_start.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/config_file.h"
#include "app/option_file_search.h"
#include "common/scripted_prompter.h"
#include "platform/cp437.h"
#include "storage/appointment_file.h"
#include "storage/record_file.h"
#include "support/host_files.h"
#include "support/scoped_env.h"
#include "support/temp_drive.h"

namespace app {
namespace {

using support::ScopedEnv;

std::string hostText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string question =
    "\x03Willkommen bei Molvenda!\r\x03Konfiguration mit Kalender DEUTSCH\r\x03und leere Termindatei PRIVAT\r"
    "\x03jetzt anlegen?";

class FirstStart : public ::testing::Test {
 protected:
  support::TempDrive home;
  support::TempDrive work;
  support::ScopedCurrentDirectory cd{work.hostRoot()};
  ScopedEnv homeVariable{"HOME", home.hostRoot()};
  ScopedEnv noConfigVariable{"XDG_CONFIG_HOME", nullptr};
  ScopedEnv noDataVariable{"XDG_DATA_HOME", nullptr};
  common::ScriptedPrompter script;
  common::ScopedPrompter installed{script};

  const std::string config = home.host(".config/molvenda");
  const std::string data = home.host(".local/share/molvenda");
};

TEST_F(FirstStart, YesMakesTheConfigurationAndAnEmptyAppointmentFile) {
  script.answer(common::cmYes);
  const std::string made = offerFirstStart();
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].kind, common::MessageKind::confirmation);
  EXPECT_EQ(script.questions()[0].text, question);
  EXPECT_EQ(script.questions()[0].buttons, common::buttonYes | common::buttonNo);
  EXPECT_EQ(made, home.dos(".LOCAL\\SHARE\\MOLVENDA\\PRIVAT.TQ7"));

  // The starter configuration of the per-user installation, which today's list of
  // PRIVAT added: UTF-8 with LF, as this system's editors write it.
  std::string starter = hostText(MOLVENDA_SOURCE_DIR "/data/starter/MV4.CFG");
  const std::size_t at = starter.find("TermineHeute=\n");
  ASSERT_NE(at, std::string::npos);
  starter.insert(at + std::string("TermineHeute=").size(), "PRIVAT+");
  EXPECT_EQ(hostText(config + "/MV4.CFG"), starter);
  AppConfig read;
  readConfigFile(read, home.dos(".CONFIG\\MOLVENDA\\MV4.CFG"), true, SearchPlaces{}, {});
  EXPECT_EQ(read.todayFiles, (OptionFileList{"PRIVAT"}));
  EXPECT_EQ(read.calendarsToLoad, (OptionFileList{"DEUTSCH"}));
  EXPECT_FALSE(read.quitWhenNothingToday) << "the program starts also when nothing is due";

  // An appointment file with its index and nothing in it.
  storage::AppointmentFile file;
  ASSERT_TRUE(storage::openAppointmentFileForReading(file, made, false));
  EXPECT_EQ(file.data.recordCount, 1) << "only the header record";
  EXPECT_TRUE(support::hostFileExists(data + "/PRIVAT.TDX"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data), {}), 2) << "no copies left beside it";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(work.hostRoot()), {}), 0);

  // Asked once only.
  EXPECT_EQ(offerFirstStart(), "");
  EXPECT_EQ(script.questions().size(), 1u);
}

TEST_F(FirstStart, NoIsKeptAndMakesNothingElse) {
  script.answer(common::cmNo);
  EXPECT_EQ(offerFirstStart(), "");
  EXPECT_TRUE(std::filesystem::is_directory(config));
  EXPECT_TRUE(std::filesystem::is_empty(config));
  EXPECT_FALSE(support::hostFileExists(home.host(".local")));
  EXPECT_EQ(offerFirstStart(), "");
  EXPECT_EQ(script.questions().size(), 1u) << "not asked again";
}

TEST_F(FirstStart, AnAppointmentFileThatIsThereIsKept) {
  std::filesystem::create_directories(data);
  std::filesystem::copy_file(MOLVENDA_PROGRAM_DIR "/../demo/DEMO.TQ7", data + "/privat.tq7");
  std::filesystem::copy_file(MOLVENDA_PROGRAM_DIR "/../demo/DEMO.TDX", data + "/privat.tdx");
  const std::string before = hostText(data + "/privat.tq7");
  script.answer(common::cmYes);
  EXPECT_EQ(offerFirstStart(), home.dos(".LOCAL\\SHARE\\MOLVENDA\\PRIVAT.TQ7"));
  EXPECT_EQ(hostText(data + "/privat.tq7"), before);
  EXPECT_TRUE(support::hostFileExists(config + "/MV4.CFG"));
}

// Where a directory cannot be made, the message names it and why; nothing that
// marks the first start as over is left, so the next start asks again.
TEST_F(FirstStart, APlaceThatCannotBeMadeIsNamed) {
  support::writeHostFile(work.host("plain"), "x");
  struct Case {
    const char* variable;
    bool insideHome;  // the file the variable names: in HOME, shown with "~", or elsewhere
    bool appointmentFileMade;
  };
  for (const Case& c : {Case{"XDG_DATA_HOME", true, false}, Case{"XDG_CONFIG_HOME", true, true},
                        Case{"XDG_DATA_HOME", false, false}}) {
    support::TempDrive caseHome;
    ScopedEnv homeOfCase("HOME", caseHome.hostRoot());
    support::writeHostFile(caseHome.host("plain"), "x");
    ScopedEnv broken(c.variable, c.insideHome ? caseHome.host("plain") : work.host("plain"));
    script.clear();
    script.answer(common::cmYes);
    EXPECT_EQ(offerFirstStart(), "") << c.variable;
    ASSERT_EQ(script.questions().size(), 2u) << c.variable;
    EXPECT_EQ(script.questions()[1].kind, common::MessageKind::error);
    EXPECT_EQ(script.questions()[1].text, "\x03Verzeichnis " +
                                              (c.insideHome ? std::string("~/plain") : work.host("plain")) +
                                              "/molvenda\r\x03kann nicht angelegt werden:\r\x03Pfad nicht gefunden!");
    EXPECT_EQ(support::hostFileExists(caseHome.host(".local/share/molvenda/PRIVAT.TQ7")), c.appointmentFileMade)
        << c.variable;
    EXPECT_FALSE(support::hostFileExists(caseHome.host(".config"))) << c.variable;
    script.clear();
    script.answer(common::cmNo);
    offerFirstStart();
    EXPECT_EQ(script.questions().size(), 1u) << "asked again: " << c.variable;
  }
}

// Root may write anywhere: a child that has given up root, with a HOME it may read
// but not write. Each failed check shows in the exit code.
TEST_F(FirstStart, AReadOnlyHomeGetsTheMessage) {
  for (const std::string& d : {home.hostRoot(), work.hostRoot()}) ASSERT_EQ(::chmod(d.c_str(), 0555), 0);
  EXPECT_EXIT(
      {
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
        script.answer(common::cmYes);
        int failed = 0;
        if (!offerFirstStart().empty()) failed |= 1;
        if (script.questions().size() != 2 ||
            script.questions()[1].text != "\x03Verzeichnis ~/.local/share/molvenda"
                                              "\r\x03kann nicht angelegt werden:\r\x03" "Dateizugriff verweigert!")
          failed |= 2;
        ::_exit(failed);
      },
      ::testing::ExitedWithCode(0), "");
  ASSERT_EQ(::chmod(home.hostRoot().c_str(), 0755), 0);
}

TEST_F(FirstStart, WithoutAHomeNothingIsAsked) {
  ScopedEnv noHome("HOME", nullptr);
  EXPECT_EQ(offerFirstStart(), "");
  EXPECT_TRUE(script.questions().empty());
}

}  // namespace
}  // namespace app
