// Another program run with the screen handed over: the screen is left and taken
// back, the guards let go of their files around it, arguments arrive as written,
// and a program that cannot start gets the program's message.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/external_program.h"
#include "platform/cp437.h"
#include "support/host_files.h"
#include "textui/app_fixture.h"

namespace common {
namespace {

using ::testing::ElementsAre;
using support::readHostFile;

class ExternalProgramTest : public textui::testing::AppFixture {
 protected:
  ExternalProgramTest() : AppFixture(60, 17) {}
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("mv4-ext-" + std::to_string(::getpid()));
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(ExternalProgramTest, LeavesTheScreenRunsTheProgramAndComesBack) {
  std::vector<std::string> order;
  auto remove = addExternalProgramGuard([&] { order.push_back("before"); }, [&] { order.push_back("after"); });
  const std::string out = (dir / "args").string();
  // Arguments arrive one by one, blanks and shell characters untouched.
  ExternalProgramResult r = runExternalProgram(
      "/bin/sh", {"-c", "printf '%s|' \"$@\" > \"$0\"; exit 3", out, "a b", "$HOME;ls", "\"q\""});
  remove();
  EXPECT_TRUE(r.started());
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(backend->suspendCount(), 1);
  EXPECT_EQ(backend->resumeCount(), 1);
  EXPECT_FALSE(backend->suspended());
  EXPECT_THAT(order, ElementsAre("before", "after"));
  EXPECT_EQ(readHostFile(out), "a b|$HOME;ls|\"q\"|");

  // A removed guard is not called again.
  runExternalProgram("/bin/true", {});
  EXPECT_EQ(order.size(), 2u);
}

TEST_F(ExternalProgramTest, AProgramThatCannotStartIsReported) {
  std::vector<std::string> message;
  backend->pushAction([&] { message = backend->lines(textui::Rect(10, 6, 50, 7)); });
  backend->pushKey(textui::kbEnter);
  ExternalProgramResult r = runExternalProgram((dir / "no-such-editor").string(), {"x"});
  EXPECT_FALSE(r.started());
  EXPECT_EQ(r.error, platform::dosFileNotFound);
  EXPECT_EQ(backend->resumeCount(), 1);  // the screen came back first
  EXPECT_THAT(message, ElementsAre("║  Fehler bei der Programmausführung!  ║"));
}

TEST(SplitProgramLine, BlanksSeparateAndQuotesKeepThemTogether) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"vim", {"vim"}},
      {"  vim   -u NONE ", {"vim", "-u", "NONE"}},
      {"\"/opt/my editor/ed\" -n", {"/opt/my editor/ed", "-n"}},
      {"ed ; rm -rf x", {"ed", ";", "rm", "-rf", "x"}},
      {"\t", {}},
      {"a \"\" b", {"a", "", "b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(splitProgramLine(c.line), c.words) << c.line;
}

}  // namespace
}  // namespace common
