/*
 * Calls the program's entry function in-process with hand-built argument lists and judges it by
 * its exit code, its captured standard output and the questions that reach a scripted prompter.
 * The backend factory is an argument, so no real terminal is needed. The reported DOS version, the
 * current directory and the installed prompter belong to the whole process: the version is put
 * back by hand, the other two by scoped objects when a test ends.
 */
#include "app/entry.h"

#include <gtest/gtest.h>

#include <string>

#include "common/scripted_prompter.h"
#include "platform/cp437.h"
#include "platform/system_info.h"
#include "support/temp_drive.h"
#include "textui/backend/headless_backend.h"

namespace app {
namespace {

// The error string stays unused, as this factory has no failure to report, unlike the lambda in
// UsageWithoutAScreen.
std::unique_ptr<textui::Backend> headless(std::string&) { return std::make_unique<textui::HeadlessBackend>(); }

struct VersionCase {
  platform::DosVersion version;
  bool refused;
};

TEST(Entry, RefusesDosBeforeThree) {
  const VersionCase cases[] = {{{2, 11}, true}, {{1, 0}, true}, {{3, 0}, false}};
  for (const auto& c : cases) {
    platform::setReportedDosVersion(c.version);
    char name[] = "molvenda";
    char usage[] = "/?";  // ends before the screen is needed
    char* argv[] = {name, usage, nullptr};
    // LANG decides the character set only while LC_ALL and LC_CTYPE are unset, since both outrank
    // it; the umlauts searched for below are UTF-8.
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    ::testing::internal::CaptureStdout();
    int code = runMolvenda(2, argv, headless);
    std::string out = ::testing::internal::GetCapturedStdout();
    // Withdrawn right after the run, or the reported version would carry over into later tests.
    platform::setReportedDosVersion(std::nullopt);
    if (c.refused) {
      EXPECT_EQ(code, 255) << c.version.major;
      EXPECT_NE(out.find("\r\nDieses Programm läuft leider erst ab DOS-Version 3.0!\r\n"),
                std::string::npos);
      EXPECT_EQ(out.find("Kommandozeilenparameter"), std::string::npos);
    } else {
      EXPECT_EQ(code, 1) << "the usage text ends with 1";
      EXPECT_NE(out.find("Kommandozeilenparameter"), std::string::npos);
    }
    EXPECT_EQ(out.find("Molvenda V 5.01"), 0u) << "the banner comes first";
  }
}

TEST(Entry, UsageWithoutAScreen) {
  char name[] = "molvenda";
  char usage[] = "/?";
  char* argv[] = {name, usage, nullptr};
  ::testing::internal::CaptureStdout();
  int code = runMolvenda(2, argv, [](std::string& error) {
    // A null backend with an error text means that there is no screen; the usage text has to
    // appear without that failure being shown.
    error = "none";
    return std::unique_ptr<textui::Backend>();
  });
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 1);
  EXPECT_NE(out.find("Kommandozeilenparameter"), std::string::npos);
  EXPECT_EQ(out.find("Kein Terminal"), std::string::npos);
}

TEST(Entry, TodayFileNowhereEndsWithOneAndNoMessage) {
  support::TempDrive work;
  support::ScopedCurrentDirectory cd(work.hostRoot());
  common::ScriptedPrompter script;
  common::ScopedPrompter installed(script);
  char name[] = "molvenda";
  char today[] = "/hNIRGENDS";
  char* argv[] = {name, today, nullptr};
  ::testing::internal::CaptureStdout();
  int code = runMolvenda(2, argv, headless, false);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(script.questions().empty());
}

TEST(Entry, ParameterErrorsAreShownAndStartUpGoesOn) {
  support::TempDrive work;
  support::ScopedCurrentDirectory cd(work.hostRoot());
  common::ScriptedPrompter script;
  common::ScopedPrompter installed(script);
  char name[] = "molvenda";
  char wrong[] = "/q";
  char today[] = "/hNIRGENDS";
  char* argv[] = {name, wrong, today, nullptr};
  ::testing::internal::CaptureStdout();
  int code = runMolvenda(3, argv, headless, false);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 1) << "the today file still decides";
  // Exactly one question: the wrong option is reported, while the missing today file adds no
  // message of its own.
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].kind, common::MessageKind::error);
  EXPECT_EQ(script.questions()[0].text, "\x03" "Ungültiger Parameter! (/q)"_cp);
}

}  // namespace
}  // namespace app
