// A shipped calendar of a program installed into the system, changed and saved:
// the user's copy goes into the per-user data directory (the question names it),
// the shipped file stays as it was, even for root, who may write there.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "calendar/calendar_file.h"
#include "calendar/calendar_io.h"
#include "calendar/gregorian_calendar.h"
#include "common/scripted_prompter.h"
#include "platform/cp437.h"
#include "platform/system_info.h"
#include "support/host_files.h"
#include "support/scoped_env.h"
#include "support/temp_drive.h"

namespace calendar {
namespace {

// Loads a calendar from a temporary tree laid out like an installed program, changes it, saves it
// and compares files on the host. The fixture makes two temporary drives, one for the program and
// one as HOME, and keeps the bytes of the shipped file from before the load; the tests queue
// answers in the script, call saveCalendar and look at what was written. This helper reads a file
// raw; one that cannot be opened gives an empty vector.
std::vector<std::uint8_t> hostBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class InstalledCalendar : public ::testing::Test {
 protected:
  support::TempDrive prefix;
  support::TempDrive home;
  // Unset here, as is XDG_DATA_HOME below, so that settings of the machine running the tests
  // cannot decide where the copy goes.
  support::ScopedEnv noProgramDirectory{"MV4DIR", nullptr};
  support::ScopedEnv homeVariable{"HOME", home.hostRoot()};
  support::ScopedEnv noDataVariable{"XDG_DATA_HOME", nullptr};
  common::ScriptedPrompter script;
  common::ScopedPrompter installed{script};
  std::string shippedHost;
  std::vector<std::uint8_t> shippedBytes;
  GregorianCalendar cal;

  void SetUp() override {
    // mkdir makes one level at a time, so "share" must come before "share/molvenda".
    for (const char* dir : {"bin", "share", "share/molvenda"}) ASSERT_EQ(::mkdir(prefix.host(dir).c_str(), 0777), 0);
    shippedHost = prefix.host("share/molvenda/DEUTSCH.CX3");
    std::filesystem::copy_file(MOLVENDA_PROGRAM_DIR "/DEUTSCH.CX3", shippedHost);
    shippedBytes = hostBytes(shippedHost);
    platform::setReportedProgramHostFile(prefix.host("bin/molvenda"));
    ASSERT_TRUE(loadCalendarContents(cal, prefix.dos("SHARE\\MOLVENDA\\DEUTSCH.CX3")));
    cal.appendRule(HolidayRule{HolidayRuleRecord{}, "Betriebsausflug"});
    cal.setModified(true);
  }
  // The reported path is global state; left set, it would point later tests at a tree that is
  // gone.
  void TearDown() override { platform::setReportedProgramHostFile(std::nullopt); }
};

TEST_F(InstalledCalendar, IsSavedAsTheUsersOwnCopy) {
  script.answer(common::cmYes);
  ASSERT_TRUE(saveCalendar(cal, true));
  const std::string copy = home.dos(".LOCAL\\SHARE\\MOLVENDA\\DEUTSCH.CX3");
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].text, platform::utf8ToCp437("Änderungen in Kalendarium ") + copy + " speichern?");
  EXPECT_EQ(cal.fileName(), copy) << "saved again, it goes to the copy";
  EXPECT_FALSE(cal.isModified());
  EXPECT_EQ(hostBytes(home.host(".local/share/molvenda/DEUTSCH.CX3")), encodeCalendar(cal));
  EXPECT_EQ(hostBytes(shippedHost), shippedBytes);
  EXPECT_FALSE(support::hostFileExists(prefix.host("share/molvenda/DEUTSCH.BAK")));
}

TEST_F(InstalledCalendar, WithoutADataDirectoryNothingIsWritten) {
  // A plain file stands where the data directory should be. No directory can be made below it,
  // even by root, whom permission bits would not stop.
  support::writeHostFile(home.host("plain"), "x");
  support::ScopedEnv data("XDG_DATA_HOME", home.host("plain"));
  // The first answer repeats the failing save, the second ends it, hence two questions.
  script.answer(common::retryAnswer).answer(common::giveUpAnswer);
  EXPECT_FALSE(saveCalendar(cal, false));
  ASSERT_EQ(script.questions().size(), 2u) << "the file-error dialog, retried once";
  EXPECT_EQ(script.questions()[0].type, common::Question::Type::fileError);
  EXPECT_EQ(script.questions()[0].code, platform::dosAccessDenied);
  EXPECT_TRUE(cal.isModified());
  EXPECT_EQ(hostBytes(shippedHost), shippedBytes);
}

}  // namespace
}  // namespace calendar
