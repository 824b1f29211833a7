// The printer channel and print jobs on a print file: the byte streams of the job
// start and end and of the write operations (written by hand from the driver
// table), when the file is made, and how a job stops on a failed write or Esc.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "common/scripted_prompter.h"
#include "print_files.h"
#include "platform/cp437.h"
#include "printing/print_cancel.h"
#include "printing/printer.h"
#include "support/small_drive.h"
#include "support/temp_drive.h"
#include "textui/application.h"
#include "textui/backend/headless_backend.h"
#include "textui/keys.h"

namespace printing {
namespace {

using testing_support::bytes;
using testing_support::readFile;

using F = PrinterFunction;
using ::testing::ElementsAre;

class PrintJob : public ::testing::Test {
 protected:
  // Opened here and not in the constructor because ASSERT needs a function it can return from. The
  // driver stays the built-in one unless a test replaces it.
  void SetUp() override { ASSERT_TRUE(printer.channel.openPrinterChannel(port)); }
  std::string printed() const { return readFile(drive.host("OUT.PRN")); }
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const common::Question& q : script.questions()) out.push_back(q.text);
    return out;
  }

  support::TempDrive drive;
  std::string port = drive.dos("OUT.PRN");
  common::ScriptedPrompter script;
  common::ScopedPrompter installed{script};
  Printer printer;
};

const std::string told = std::string("\x03" "Der Ausdruck steht in der Datei\r\x03"_cp);

TEST_F(PrintJob, StartAndEndWithTheBuiltInDriver) {
  // The arguments are pica, NLQ, lines per page, left margin and top margin. Each line end sends
  // the next line's margin at once, so five spaces stand even before the form feed.
  ASSERT_TRUE(printer.beginPrintJob(true, true, 72, 5, 2));
  ASSERT_TRUE(printer.channel.printText("Hallo"));
  ASSERT_TRUE(printer.channel.printLine(""));
  ASSERT_TRUE(printer.endPrintJob());
  const std::string margin(5, ' ');
  EXPECT_EQ(printed(), bytes({27, 64}) +                          // initCode
                           bytes({27, 80, 27, 120, 1, 27, 67, 72}) +  // pica, NLQ, page length 72
                           "\r" + margin +                        // the left margin
                           "\r\n" + margin + "\r\n" + margin +    // two lines of top margin
                           "Hallo\r\n" + margin +                 // a line and the margin of the next
                           bytes({12, 27, 64}));                  // form feed, reset
  EXPECT_THAT(messages(), ElementsAre(told + drive.host("OUT.PRN")));
}

TEST_F(PrintJob, EliteAndDraft) {
  ASSERT_TRUE(printer.beginPrintJob(false, false, 66, 0, 0));
  ASSERT_TRUE(printer.endPrintJob());
  // 27 77 selects elite, 27 120 0 draft and 27 67 66 the page length. With no margins the line
  // start shrinks to 13; 12 and 27 64 end the job.
  EXPECT_EQ(printed(), bytes({27, 64, 27, 77, 27, 120, 0, 27, 67, 66, 13, 12, 27, 64}));
}

TEST_F(PrintJob, ADriverWithoutCodesSendsNoControlCodesAndNoPageLength) {
  printer.driver = PrinterDriver{};
  ASSERT_TRUE(printer.beginPrintJob(true, true, 72, 3, 1));
  ASSERT_TRUE(printer.channel.printText("Text"));
  ASSERT_TRUE(printer.endPrintJob());
  // Even the form feed at the end comes from the driver, so the printout ends with the text.
  EXPECT_EQ(printed(), "\r   \r\n   Text");
}

TEST_F(PrintJob, ThePageLengthPartIsCutToTwentyBytes) {
  struct Case {
    std::string prefix, suffix, expected;
  };
  // Prefix, the page length as one byte and suffix are limited together: 10 + 1 + 10 = 21 loses
  // the T. Pica and NLQ codes don't count towards the 20. With prefix and suffix both empty the
  // length byte is left out as well.
  const Case cases[] = {
      {"ABCDEFGHIJ", "KLMNOPQRST", "ABCDEFGHIJ" + bytes({40}) + "KLMNOPQRS"},  // 21 bytes: the last one goes
      {"", "SS", bytes({40}) + "SS"},                                          // a suffix alone is sent too
      {"C", "", "C" + bytes({40})},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix + "/" + c.suffix);
    ASSERT_TRUE(printer.channel.openPrinterChannel(port));  // the file starts afresh
    printer.driver = PrinterDriver{};
    printer.driver.code(F::picaCode) = "p";
    printer.driver.code(F::nlqOn) = "n";
    printer.driver.code(F::pageLengthPrefix) = c.prefix;
    printer.driver.code(F::pageLengthSuffix) = c.suffix;
    ASSERT_TRUE(printer.beginPrintJob(true, true, 40, 0, 0));
    ASSERT_TRUE(printer.endPrintJob());
    EXPECT_EQ(printed(), "pn" + c.expected + "\r");
  }
}

TEST_F(PrintJob, WriteOperations) {
  printer.driver = PrinterDriver{};
  ASSERT_TRUE(printer.beginPrintJob(true, true, 72, 0, 0));
  ASSERT_TRUE(printer.channel.restartLine(0));  // a carriage return only
  // Sets the margin for this and the following lines: a carriage return and three spaces now, and
  // three spaces again after the line end of printLine.
  ASSERT_TRUE(printer.channel.restartLine(3));
  EXPECT_EQ(printer.channel.leftMargin(), 3);
  printer.channel.headJustPrinted = true;
  ASSERT_TRUE(printer.channel.printLine("ab"));
  EXPECT_FALSE(printer.channel.headJustPrinted);
  // Every byte goes through unchanged, 26 (the DOS end of file), 0 and 255 too.
  ASSERT_TRUE(printer.channel.printText(bytes({26, 0, 255, 10, 13})));
  ASSERT_TRUE(printer.channel.printText(""));
  ASSERT_TRUE(printer.endPrintJob());
  // Of the three leading carriage returns one is from beginPrintJob and two are from restartLine.
  // The empty printText adds nothing.
  EXPECT_EQ(printed(), "\r\r\r   ab\r\n   " + bytes({26, 0, 255, 10, 13}));
}

TEST_F(PrintJob, TheFileIsMadeAtTheFirstByteAndTakesEveryJobAfterThat) {
  const std::string out = drive.host("OUT.PRN");
  EXPECT_FALSE(std::filesystem::exists(out)) << "opening creates nothing";
  printer.driver = PrinterDriver{};
  ASSERT_TRUE(printer.beginPrintJob(true, true, 72, 0, 0));
  ASSERT_TRUE(printer.channel.printText("eins"));
  ASSERT_TRUE(printer.endPrintJob());
  ASSERT_TRUE(printer.beginPrintJob(true, true, 72, 0, 0));
  ASSERT_TRUE(printer.channel.printText("zwei"));
  ASSERT_TRUE(printer.endPrintJob());
  EXPECT_EQ(printed(), "\reins\rzwei");

  // A file moved away between two jobs is made anew for the next one.
  std::filesystem::rename(out, drive.host("KEPT.PRN"));
  ASSERT_TRUE(printer.beginPrintJob(true, true, 72, 0, 0));
  ASSERT_TRUE(printer.channel.printText("drei"));
  ASSERT_TRUE(printer.endPrintJob());
  EXPECT_EQ(printed(), "\rdrei");
  EXPECT_EQ(readFile(drive.host("KEPT.PRN")), "\reins\rzwei");

  // An existing file is left alone by the opening and emptied by the first job.
  std::ofstream(drive.host("OLD.PRN")) << "vorher";
  ASSERT_TRUE(printer.channel.openPrinterChannel(drive.dos("OLD.PRN")));
  EXPECT_EQ(readFile(drive.host("OLD.PRN")), "vorher");
  ASSERT_TRUE(printer.beginPrintJob(true, true, 72, 0, 0));
  ASSERT_TRUE(printer.endPrintJob());
  EXPECT_EQ(readFile(drive.host("OLD.PRN")), "\r");
  // A job that sends nothing at all creates nothing.
  ASSERT_TRUE(printer.channel.openPrinterChannel(drive.dos("EMPTY.PRN")));
  // startJob directly, because beginPrintJob would already send a carriage return and so create
  // the file.
  printer.channel.startJob();
  EXPECT_TRUE(printer.endPrintJob());
  EXPECT_FALSE(std::filesystem::exists(drive.host("EMPTY.PRN")));
}

TEST_F(PrintJob, EscStopsTheJobAtOnceAndTakesItsPartBack) {
  printer.driver = PrinterDriver{};
  ASSERT_TRUE(printer.beginPrintJob(true, true, 72, 0, 0));
  ASSERT_TRUE(printer.channel.printText("ganz"));
  ASSERT_TRUE(printer.endPrintJob());
  int asked = 0;
  // Asked at every write: the job start makes three (init, setup, the line start).
  printer.channel.cancelRequested = [&asked] { return ++asked == 5; };
  ASSERT_TRUE(printer.beginPrintJob(true, true, 72, 0, 0));
  ASSERT_TRUE(printer.channel.printText("halb"));
  EXPECT_FALSE(printer.channel.printText("mehr"));
  EXPECT_EQ(printer.channel.jobState(), PrinterChannel::JobState::cancelled);
  EXPECT_FALSE(printer.channel.printLine("noch mehr"));
  EXPECT_FALSE(printer.endPrintJob());
  EXPECT_EQ(asked, 5) << "nothing is asked once the job stopped";
  EXPECT_EQ(printed(), "\rganz") << "the file keeps the whole jobs only";
  // back(), since the first job has already left its own message naming the file.
  EXPECT_EQ(messages().back(), "\x03" "Druckvorgang abgebrochen!");
  // The next job runs again.
  printer.channel.cancelRequested = {};
  ASSERT_TRUE(printer.beginPrintJob(true, true, 72, 0, 0));
  ASSERT_TRUE(printer.endPrintJob());
  EXPECT_EQ(printed(), "\rganz\r");
}

TEST_F(PrintJob, AFullDiskStopsTheJobAfterTheFileErrorDialog) {
  support::SmallDrive small(64 * 1024);
  // Where a small drive can't be set up, the test is skipped and doesn't count as failed.
  if (!small.available()) GTEST_SKIP() << small.reason();
  ASSERT_TRUE(printer.channel.openPrinterChannel(small.dos("FULL.PRN")));
  printer.driver = PrinterDriver{};
  ASSERT_TRUE(printer.beginPrintJob(true, true, 72, 0, 0));
  const std::string block(4096, 'x');
  bool failed = false;
  // 100 blocks of 4096 bytes are 409600, over six times the size of the drive, so a write has to
  // fail before the loop ends.
  for (int i = 0; i < 100 && !failed; ++i) failed = !printer.channel.printText(block);
  ASSERT_TRUE(failed);
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].type, common::Question::Type::fileError);
  EXPECT_EQ(script.questions()[0].fileName, small.dos("FULL.PRN"));
  EXPECT_EQ(script.questions()[0].code, platform::dosWriteFault);
  EXPECT_FALSE(printer.channel.printText("x")) << "nothing more is sent";
  EXPECT_FALSE(printer.endPrintJob());
  EXPECT_EQ(script.questions().size(), 1u);
  // This job made the file itself, so taking its part back leaves a file of length 0 and doesn't
  // delete it.
  EXPECT_EQ(std::filesystem::file_size(small.host("FULL.PRN")), 0u) << "the piece of the job is taken back";
}

TEST_F(PrintJob, WithoutAnOpenChannelAJobFailsAtItsFirstWrite) {
  printer.channel.closePrinterChannel();
  EXPECT_FALSE(printer.beginPrintJob(true, true, 72, 5, 2));
  EXPECT_FALSE(printer.channel.printText("x"));
  EXPECT_FALSE(printer.endPrintJob());
  // Three calls fail but the message appears once: the first failed write stops the job, and the
  // later calls return false without asking again.
  EXPECT_THAT(messages(), ElementsAre("\x03" "Keine Druckausgabe mehr möglich!"_cp));
}

TEST(PrintCancel, EscWaitingInTheInputStopsAndOtherKeysStay) {
  auto b = std::make_unique<textui::HeadlessBackend>(80, 25);
  // The raw pointer is kept because the move hands the backend to the application; it is valid as
  // long as app lives.
  textui::HeadlessBackend* backend = b.get();
  textui::Application app(std::move(b));
  app.initialize();
  backend->pushKey(textui::kbF1);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_FALSE(escapePressed());
  backend->pushKey(textui::kbEsc);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  // F1 is still waiting in front of Esc, so the search has to look past it without losing it.
  EXPECT_TRUE(escapePressed());
  textui::Event kept;
  app.getEvent(kept);
  EXPECT_EQ(kept.what, textui::evKeyDown);
  EXPECT_EQ(kept.key.keyCode, textui::kbF1) << "a key that is not Esc is kept for the event loop";
}

}  // namespace
}  // namespace printing
