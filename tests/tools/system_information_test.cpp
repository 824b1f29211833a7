// The system information: sizes in nine columns, the lines of the dialog from the
// facts of a machine, and the dialog on the screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "textui/app_fixture.h"
#include "tools/system_information.h"

namespace tools {
namespace {

using ::testing::ElementsAre;

// Facts about a machine become text in three steps, each tested on its own: one size, the ten
// lines, and the dialog that shows them. The fixed facts from sample() serve both the line tests
// and the dialog test, so the same figures must appear in both. One test asks the real machine
// instead and can therefore only check that values are there. The lines are in code page 437, one
// byte for each column, so size() measures width; they are turned into UTF-8 where frame
// characters are compared.
TEST(SizeText, NineColumnsWithTheLargestFittingUnit) {
  struct Case {
    std::uint64_t bytes;
    const char* text;
  };
  // The unit is chosen before rounding: 1048575 / 1024 is 1023.999, which stays in KB and rounds
  // to 1024,0. Plain bytes have no decimal, and the blank after "B" takes the place of the second
  // unit letter.
  const Case cases[] = {
      {0, "     0 B "},
      {1023, "  1023 B "},
      {1024, "   1,0 KB"},
      {1536, "   1,5 KB"},
      {1048575, "1024,0 KB"},  // rounded up, still in KB
      {1048576, "   1,0 MB"},
      {25263308800ull, "  23,5 GB"},
      {5ull << 40, "   5,0 TB"},
      {UINT64_MAX, "  16,0 EB"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sizeText(c.bytes), c.text) << c.bytes;
    EXPECT_EQ(sizeText(c.bytes).size(), 9u) << c.bytes;
  }
}

SystemInformation sample() {
  SystemInformation info;
  info.appointmentFiles = 2;
  info.calendars = 1;
  info.host.operatingSystem = "Debian GNU/Linux 12 (bookworm)";
  info.host.kernel = "Linux 6.1.0-18-amd64";
  info.host.machine = "x86_64";
  info.host.processor = "Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz";
  info.host.processorCount = 8;
  info.host.memoryTotal = 16ull << 30;
  info.host.swapTotal = 2ull << 30;
  info.host.swapFree = 1ull << 30;
  info.host.residentBytes = 5ull << 20;
  // A known zero is printed as "0 B"; it does not leave the field blank.
  info.host.swappedBytes = 0;
  // This value, held outside host, supplies the "Frei" figure of the memory column: 12 GB here.
  info.memoryAvailable = 12ull << 30;
  info.drive = 'D';
  info.diskKnown = true;
  info.disk.totalBytes = 500ull << 30;
  info.disk.freeBytes = 123ull << 30;
  info.terminal = "xterm-256color";
  info.screenSize = {80, 25};
  info.locale = "de_DE.UTF-8";
  return info;
}

std::vector<std::string> utf8(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(platform::cp437ToUtf8(l));
  return out;
}

TEST(SystemInformationLines, TheLayoutWithLinuxFacts) {
  // A label of 9 characters, a size of 9 and two blanks make 20 columns for each of the first two
  // blocks; the third has 7 + 9 = 16, which gives 56 in all. Trailing blanks are cut, as after "0
  // B".
  EXPECT_THAT(utf8(systemInformationLines(sample())),
              ElementsAre("2 geladene Termindateien",
                          "1 geladene Kalendarien",
                          "══ Arbeitsspeicher ══ Auslagerung ═══════ Laufwerk D: ══",
                          "Gesamt  :  16,0 GB  Gesamt  :   2,0 GB  Gesamt: 500,0 GB",
                          "Frei    :  12,0 GB  Frei    :   1,0 GB  Frei  : 123,0 GB",
                          "Molvenda:   5,0 MB  Molvenda:     0 B",
                          "Rechnertyp: x86_64  Terminal: xterm-256color, 80 x 25",
                          "Debian GNU/Linux 12 (bookworm)   Linux 6.1.0-18-amd64",
                          "Prozessor: 8 x Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz",
                          "Sprache: de_DE.UTF-8"));
}

TEST(SystemInformationLines, WhatIsNotKnownStaysBlankAndLongTextsAreCut) {
  SystemInformation info = sample();
  // The total alone decides: swapFree still holds 1 GB from the sample, but is not shown.
  info.host.swapTotal = 0;  // no swap: the middle column stays empty
  info.diskKnown = false;
  info.terminal.clear();
  info.host.processor = std::string(80, 'P');
  // Without a count the "8 x " prefix is dropped, so the name follows the label directly.
  info.host.processorCount = 0;
  info.locale = std::string(60, 'L');
  std::vector<std::string> lines = systemInformationLines(info);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[3], "Gesamt  :  16,0 GB");
  EXPECT_EQ(lines[5], "Molvenda:   5,0 MB");
  EXPECT_EQ(lines[6], "Rechnertyp: x86_64  Terminal: unbekannt, 80 x 25");
  // The label takes 11 columns, which leaves 45 of the 56 for the name.
  EXPECT_EQ(lines[8], "Prozessor: " + std::string(45, 'P'));
  EXPECT_EQ(lines[9].size(), 43u) << "the last line leaves room for the button";
  // 56 is the inner width of the dialog: 60 columns less two for the frame and one blank on each
  // side.
  for (const auto& l : lines) EXPECT_LE(l.size(), 56u) << l;
}

TEST(SystemInformationLines, TheFactsOfThisMachineFillEveryLine) {
  // The first two arguments are the loaded appointment files and calendars, so the 3 returns in
  // the second line. Swap is not checked below, since a machine may have none.
  SystemInformation info = currentSystemInformation(0, 3, {80, 25});
  EXPECT_GT(info.host.memoryTotal, 0u);
  EXPECT_GT(info.host.residentBytes, 0u);
  EXPECT_FALSE(info.host.kernel.empty());
  EXPECT_FALSE(info.host.processor.empty());
  EXPECT_GT(info.host.processorCount, 0);
  EXPECT_TRUE(info.diskKnown);
  EXPECT_GT(info.disk.totalBytes, 0u);
  EXPECT_EQ(systemInformationLines(info)[1], "3 geladene Kalendarien");
}

class SystemInformationDialogTest : public textui::testing::AppFixture {
 protected:
  // The arguments come as rows, then columns, and are reordered for Rect. Bottom and right are
  // exclusive: 6 to 19 and 10 to 70 give 13 rows of 60 columns.
  std::vector<std::string> region(int top, int bottom, int left, int right) const {
    return backend->lines(textui::Rect(left, top, right, bottom));
  }
  SystemInformationDialogTest() : AppFixture(80, 25) {}
};

TEST_F(SystemInformationDialogTest, TheDialogAndItsButton) {
  // The check has to be queued before the dialog opens, because showSystemInformation returns only
  // once the dialog is closed. The queue runs in order, so the screen is examined first and Enter
  // closes it afterwards.
  backend->pushAction([&] {
    EXPECT_THAT(region(6, 19, 10, 70),
                ElementsAre("╔═[■]══════════════ Systeminformationen ═══════════════════╗",
                            "║ 2 geladene Termindateien                                 ║",
                            "║ 1 geladene Kalendarien                                   ║",
                            "║ ══ Arbeitsspeicher ══ Auslagerung ═══════ Laufwerk D: ══ ║",
                            "║ Gesamt  :  16,0 GB  Gesamt  :   2,0 GB  Gesamt: 500,0 GB ║",
                            "║ Frei    :  12,0 GB  Frei    :   1,0 GB  Frei  : 123,0 GB ║",
                            "║ Molvenda:   5,0 MB  Molvenda:     0 B                    ║",
                            "║ Rechnertyp: x86_64  Terminal: xterm-256color, 80 x 25    ║",
                            "║ Debian GNU/Linux 12 (bookworm)   Linux 6.1.0-18-amd64    ║",
                            "║ Prozessor: 8 x Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz  ║",
                            "║ Sprache: de_DE.UTF-8                           Ok    ▄   ║",
                            "║                                              ▀▀▀▀▀▀▀▀▀   ║",
                            "╚══════════════════════════════════════════════════════════╝"));
    EXPECT_EQ(app->currentHelpCtx(), 1310);
  });
  backend->pushKey(textui::kbEnter);
  showSystemInformation(sample());
  // An empty queue also proves that the queued check was really run.
  EXPECT_TRUE(backend->drained()) << "Enter closed it";
}

}  // namespace
}  // namespace tools
