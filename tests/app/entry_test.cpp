#include "app/entry.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/system_info.h"

namespace app {
namespace {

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
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    ::testing::internal::CaptureStdout();
    int code = runMolvenda(2, argv);
    std::string out = ::testing::internal::GetCapturedStdout();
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

}  // namespace
}  // namespace app
