// A program killed (SIGKILL) at every change of the disk while it saves a calendar or
// the configuration file (through the configuration editor's writer): the file under
// its own name is afterwards the previous version or the new one, whole, and readable
// as such; the previous version is its .BAK once the new one is in place; nothing
// else is left but the whole-file writer's temporary "<name>.~mv", which the next
// save of that file writes over and renames.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/config_editor_file.h"
#include "calendar/calendar_definition.h"
#include "calendar/calendar_file.h"
#include "calendar/calendar_io.h"
#include "common/scripted_prompter.h"
#include "platform/fault_injection.h"
#include "support/host_files.h"
#include "support/temp_drive.h"

namespace app {
namespace {

namespace faults = platform::faults;

std::vector<std::uint8_t> hostBytes(const std::string& host) {
  const std::string text = support::readHostFile(host);
  return {text.begin(), text.end()};
}

class SavedFileCrashTest : public ::testing::Test {
 protected:
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(drive.hostRoot()))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  void clearDirectory() {
    for (const std::string& n : files()) std::filesystem::remove_all(drive.host(n));
  }

  // Runs `save` in a child with the plan armed; returns its wait status and, without
  // a fault, the number of changes it made.
  int inChild(const faults::Plan& plan, const std::function<bool()>& save, std::uint64_t* changes = nullptr) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(fds[0]);
      faults::arm(plan);
      const bool saved = save();
      faults::disarm();
      const std::uint64_t n = faults::pointsPassed();
      if (::write(fds[1], &n, sizeof n) != static_cast<ssize_t>(sizeof n)) ::_exit(3);
      ::_exit(saved ? 0 : 2);
    }
    ::close(fds[1]);
    std::uint64_t n = 0;
    if (::read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n) && changes != nullptr) *changes = n;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
  }

  // Walks the kill over every change of `save`; `prepare` puts the previous version in
  // place, `check` judges what a kill left (true: the new version is in place), also
  // after the save that ran through.
  void walk(const std::function<void()>& prepare, const std::function<bool()>& save,
            const std::function<bool(const std::string& step)>& check, const std::set<std::string>& allowed) {
    clearDirectory();
    prepare();
    std::uint64_t changes = 0;
    const int counted = inChild({}, save, &changes);
    ASSERT_TRUE(WIFEXITED(counted) && WEXITSTATUS(counted) == 0) << counted;
    ASSERT_GT(changes, 0u);
    EXPECT_TRUE(check("saved")) << "the save that ran through put the new version in place";
    for (std::uint64_t at = 1; at <= changes; ++at) {
      for (faults::Outcome kill : {faults::Outcome::kill, faults::Outcome::killHalfWritten}) {
        const std::string step = "killed at change " + std::to_string(at) + (kill == faults::Outcome::kill ? "" : ", half written");
        SCOPED_TRACE(step);
        clearDirectory();
        prepare();
        const int status = inChild({.at = at, .outcome = kill}, save);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        check(step);
        for (const std::string& n : files()) EXPECT_TRUE(allowed.count(n)) << "left behind: " << n;
        if (HasFailure()) return;
      }
    }
  }

  support::TempDrive drive;
  common::ScriptedPrompter script;
  common::ScopedPrompter installed{script};
};

TEST_F(SavedFileCrashTest, ACalendarKilledWhileItIsSavedIsTheOldOrTheNewOneUnderItsName) {
  const std::string name = drive.dos("FEIER.CX3");
  std::vector<std::uint8_t> previous, next;
  auto edited = [&] {
    auto cal = calendar::createNewCalendar('G', name);
    for (int i = 0; i < 20; ++i)
      cal->appendRule(calendar::HolidayRule{calendar::HolidayRuleRecord{}, "Feiertag " + std::to_string(i)});
    return cal;
  };
  {
    auto cal = calendar::createNewCalendar('G', name);
    ASSERT_TRUE(calendar::saveCalendar(*cal, false));
    previous = calendar::encodeCalendar(*cal);
    next = calendar::encodeCalendar(*edited());
  }
  auto prepare = [&] {
    auto cal = calendar::createNewCalendar('G', name);
    calendar::saveCalendar(*cal, false);
  };
  auto save = [&] { return calendar::saveCalendar(*edited(), false); };
  auto check = [&](const std::string&) {
    const std::vector<std::uint8_t> found = hostBytes(drive.host("FEIER.CX3"));
    EXPECT_TRUE(found == previous || found == next) << "the calendar under its own name is whole";
    auto loaded = calendar::openCalendarFile(name);
    EXPECT_NE(loaded, nullptr) << "the calendar opens";
    if (found == next) {
      EXPECT_EQ(hostBytes(drive.host("FEIER.BAK")), previous);
    }
    return found == next;
  };
  walk(prepare, save, check, {"FEIER.CX3", "FEIER.BAK", "FEIER.CX3.~mv"});
}

TEST_F(SavedFileCrashTest, AConfigurationKilledWhileItIsWrittenIsTheOldOrTheNewOneUnderItsName) {
  const std::string name = drive.dos("MV4.CFG");
  const std::string original = "TermineHeute=D:\\PRIVAT.TQ7\r\nVoranzeige=3\r\n";
  ConfigEditorState s;
  s.previewDays = 21;
  s.list(ConfigEditorList::todayFiles).insert(s.list(ConfigEditorList::todayFiles).begin(), "D:\\BUERO.TQ7");
  auto prepare = [&] { support::writeHostFile(drive.host("MV4.CFG"), original); };
  auto save = [&] { return writeConfigEditorFile(name, s); };
  auto check = [&](const std::string&) {
    ConfigEditorState read;
    EXPECT_EQ(readConfigEditorFile(name, read), ConfigEditorRead::read) << "the file is whole";
    const bool isNew = read.previewDays == 21;
    EXPECT_EQ(read.previewDays, isNew ? 21 : 3);
    if (isNew) {
      EXPECT_EQ(support::readHostFile(drive.host("MV4.BAK")), original);
    }
    return isNew;
  };
  walk(prepare, save, check, {"MV4.CFG", "MV4.BAK", "MV4.CFG.~mv"});
}

}  // namespace
}  // namespace app
