// A calendar that cannot be written: in a directory the user may not write to, and
// on a full disk. The file-error dialog says why, the calendar stays modified, and
// the file as it was stays under its own name, whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "calendar/calendar_file.h"
#include "calendar/calendar_io.h"
#include "common/scripted_prompter.h"
#include "support/small_drive.h"
#include "support/temp_drive.h"

namespace calendar {
namespace {

std::vector<std::uint8_t> hostBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A calendar too big for a little room: many holidays with long names.
void makeBig(CalendarDefinition& cal, int holidays) {
  for (int i = 0; i < holidays; ++i) cal.appendRule(HolidayRule{HolidayRuleRecord{}, std::string(255, 'F')});
}

TEST(CalendarSaveFailure, AFullDiskLeavesThePreviousFileWholeUnderItsName) {
  support::SmallDrive small(64 * 1024);
  if (!small.available()) GTEST_SKIP() << small.reason();
  common::ScriptedPrompter script;
  common::ScopedPrompter installed(script);
  auto cal = createNewCalendar('G', small.dos("VOLL.CX3"));
  ASSERT_TRUE(saveCalendar(*cal, false));
  const std::vector<std::uint8_t> before = hostBytes(small.host("VOLL.CX3"));
  {
    // What is left of the room is less than the calendar will need.
    std::ofstream filler(small.host("FUELLER"), std::ios::binary);
    filler << std::string(40 * 1024, 'x');
  }
  makeBig(*cal, 120);  // about 32 KiB
  script.answer(common::retryAnswer).answer(common::giveUpAnswer);
  EXPECT_FALSE(saveCalendar(*cal, false));
  ASSERT_EQ(script.questions().size(), 2u) << "asked, retried, asked again";
  EXPECT_EQ(script.questions()[0].type, common::Question::Type::fileError);
  EXPECT_EQ(script.questions()[0].code, platform::dosWriteFault);
  EXPECT_TRUE(cal->isModified());
  EXPECT_EQ(hostBytes(small.host("VOLL.CX3")), before);
  EXPECT_FALSE(std::filesystem::exists(small.host("VOLL.BAK")));
  for (const auto& entry : std::filesystem::directory_iterator(small.hostRoot()))
    EXPECT_TRUE(entry.path().filename() == "VOLL.CX3" || entry.path().filename() == "FUELLER")
        << "left behind: " << entry.path();

  // With room again the same calendar is saved, the previous file as the backup.
  std::filesystem::remove(small.host("FUELLER"));
  ASSERT_TRUE(saveCalendar(*cal, false));
  EXPECT_EQ(hostBytes(small.host("VOLL.BAK")), before);
  EXPECT_EQ(hostBytes(small.host("VOLL.CX3")), encodeCalendar(*cal));
}

TEST(CalendarSaveFailure, AReadOnlyDirectoryIsReportedAndChangesNothing) {
  support::TempDrive drive;
  ASSERT_EQ(::chmod(drive.hostRoot().c_str(), 0755), 0);
  {
    common::ScriptedPrompter script;
    common::ScopedPrompter installed(script);
    std::filesystem::create_directory(drive.host("NURLESEN"));
    auto cal = createNewCalendar('G', drive.dos("NURLESEN\\ALT.CX3"));
    ASSERT_TRUE(saveCalendar(*cal, false));
  }
  const std::vector<std::uint8_t> before = hostBytes(drive.host("NURLESEN/ALT.CX3"));
  ASSERT_EQ(::chmod(drive.host("NURLESEN").c_str(), 0555), 0);
  // As root every directory is writable: the check runs as another user.
  EXPECT_EXIT(
      {
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
        common::ScriptedPrompter script;
        common::ScopedPrompter installed(script);
        auto cal = openCalendarFile(drive.dos("NURLESEN\\ALT.CX3"));
        if (cal == nullptr) ::_exit(101);
        cal->setWeekdayName(0, "Erster");
        int failed = 0;
        if (saveCalendar(*cal, false)) failed |= 1;
        if (script.questions().size() != 1 || script.questions()[0].code != platform::dosAccessDenied) failed |= 2;
        if (!cal->isModified()) failed |= 4;
        if (hostBytes(drive.host("NURLESEN/ALT.CX3")) != before) failed |= 8;
        if (std::filesystem::exists(drive.host("NURLESEN/ALT.BAK"))) failed |= 16;
        ::_exit(failed);
      },
      ::testing::ExitedWithCode(0), "");
  ::chmod(drive.host("NURLESEN").c_str(), 0755);
}

}  // namespace
}  // namespace calendar
