// The printer channel mapped to "pdf:DIRECTORY", and the default LPT1: every job
// drawn into a new PDF file, named in the message at its end; the directory checked
// at the first byte, with the file-error dialog; a job given up or cancelled draws
// nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/scripted_prompter.h"
#include "pdf_image.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "printing/device_map.h"
#include "printing/print_files.h"
#include "printing/printer.h"
#include "printing/render/stream_to_pdf.h"
#include "support/scoped_env.h"
#include "support/small_drive.h"
#include "support/temp_drive.h"

namespace printing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using render::pdf_testing::pdfInfo;
using testing_support::readFile;

// Runs whole print jobs through a Printer whose channel is mapped by environment variables, then
// looks at what is left: the files in the directory, the messages the prompter recorded, and the
// page count pdfinfo reports. The clock stands still, so the names of the PDF files are known in
// advance. This helper sorts the names because a directory is read in no particular order, and
// gives an empty list for a directory that does not exist, so a test that must tell the two apart
// checks for existence separately.
std::vector<std::string> filesIn(const std::string& dir) {
  std::vector<std::string> names;
  if (!std::filesystem::is_directory(dir)) return names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A message with this text.
auto said(const std::string& text) { return ::testing::Field(&common::Question::text, text); }

// The literal is split after "\x03" because a hex escape takes in every hex digit that follows,
// and the D and e of "Der" are such digits.
auto printedIn(const std::string& file) {
  return said(std::string("\x03" "Der Ausdruck steht in der Datei\r\x03"_cp) + file);
}

TEST(PdfMapping, ValuesThatDrawIntoPdfFiles) {
  support::TempDrive drive;
  support::ScopedEnv data("XDG_DATA_HOME", drive.host("data"));
  struct Case {
    std::string device, value;
    DeviceMapping::Kind kind;
    std::string pdfDirectory;  // empty: none
    bool inDataDirectory;
  };
  using K = DeviceMapping::Kind;
  const std::string userData = drive.host("data") + "/molvenda";
  // The prefix counts in either case, and blanks and a final slash are dropped from the directory.
  // A DOS path is turned into its host path. "pdf:" alone means the user data directory. An empty
  // value gives a PDF directory to LPT1 but not to LPT2, and LPT1 loses it as soon as a target is
  // named. "pdfx:" shows that the kind must match up to the colon.
  const Case cases[] = {
      {"LPT2", "pdf:/home/anna/ausdrucke", K::pdf, "/home/anna/ausdrucke", false},
      {"LPT2", "PDF: /home/anna/ausdrucke/ ", K::pdf, "/home/anna/ausdrucke", false},
      {"COM1", "pdf:" + drive.dos("AUS"), K::pdf, drive.host("AUS"), false},
      {"LPT3", "pdf:", K::pdf, userData, true},
      {"LPT1", "", K::target, userData, true},  // beside LPT1.PRN
      {"LPT2", "", K::target, "", false},
      {"LPT1", drive.host("a.prn"), K::target, "", false},
      {"LPT1", "pdfx:/tmp", K::unknownKind, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device + "=" + c.value);
    const DeviceMapping m = parseDeviceMapping(c.device, c.value);
    EXPECT_EQ(m.kind, c.kind);
    EXPECT_EQ(m.pdfDirectory, c.pdfDirectory);
    EXPECT_EQ(m.pdfInUserDataDirectory, c.inDataDirectory);
  }
}

class PdfChannel : public ::testing::Test {
 protected:
  PdfChannel() {
    // Must be set before a channel mapped to "pdf:" is opened, since opening fails without a
    // renderer. It is given this printer's driver, whose codes the job's bytes are written with.
    printer.channel.renderJob = render::pdfJobRenderer(printer.driver);
    std::filesystem::create_directory(drive.host("aus"));
  }

  // A job of a line of text with the built-in driver.
  bool job(const std::string& text) {
    // A failed beginPrintJob skips the line, but the job is still ended below.
    bool ok = printer.beginPrintJob(true, true, 72, 5, 2) && printer.channel.printLine(text);
    // endPrintJob() stands on the left so that it runs even when ok is false; the other way round,
    // a failed job would stay open.
    return printer.endPrintJob() && ok;
  }
  support::TempDrive drive;
  support::ScopedEnv data{"XDG_DATA_HOME", drive.host("data")};
  support::ScopedEnv lpt1{"MV4_LPT1", nullptr};
  support::ScopedEnv lpt2{"MV4_LPT2", "pdf:" + drive.host("aus")};
  // Gives the name ausdruck-2027-01-05-143012. As the time never moves on, a second job in the
  // same directory meets a name already taken.
  platform::ScopedClock clock{{2027, 1, 5, 14, 30, 12, 0}};
  common::ScriptedPrompter script;
  common::ScopedPrompter installed{script};
  // Last of the members, so it is built with environment, clock and prompter in force and
  // destroyed before them.
  Printer printer;
};

TEST_F(PdfChannel, EveryJobBecomesANewPdfFileNamedAtItsEnd) {
  ASSERT_TRUE(printer.channel.openPrinterChannel("LPT2"));
  EXPECT_TRUE(filesIn(drive.host("aus")).empty()) << "opening makes nothing";
  ASSERT_TRUE(job("Erster Ausdruck"));
  ASSERT_TRUE(job("Zweiter Ausdruck"));
  const std::string first = drive.host("aus/ausdruck-2027-01-05-143012.pdf");
  // Same second, same name, so the second job gets "-2" and the first file is not overwritten.
  const std::string second = drive.host("aus/ausdruck-2027-01-05-143012-2.pdf");
  EXPECT_THAT(script.questions(), ElementsAre(printedIn(first), printedIn(second)));
  // The second file comes first in the sorted list because '-' (45) is lower than '.' (46).
  EXPECT_EQ(filesIn(drive.host("aus")),
            (std::vector<std::string>{"ausdruck-2027-01-05-143012-2.pdf", "ausdruck-2027-01-05-143012.pdf"}));
  EXPECT_EQ(pdfInfo(first, "Pages"), "1");
  EXPECT_EQ(pdfInfo(second, "Pages"), "1");
  EXPECT_FALSE(std::filesystem::exists(drive.host("data"))) << "no print file anywhere";
}

TEST_F(PdfChannel, AnUnmappedLpt1KeepsItsFileAndDrawsAPdfBesideIt) {
  ASSERT_TRUE(printer.channel.openPrinterChannel("LPT1"));
  EXPECT_FALSE(std::filesystem::exists(drive.host("data")));
  ASSERT_TRUE(job("Seite 1"));
  const std::string dir = drive.host("data") + "/molvenda";
  EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"LPT1.PRN", "ausdruck-2027-01-05-143012.pdf"}));
  // One message only, and it names the PDF file; LPT1.PRN beside it is not mentioned.
  EXPECT_THAT(script.questions(), ElementsAre(printedIn(dir + "/ausdruck-2027-01-05-143012.pdf")));
  EXPECT_THAT(readFile(dir + "/LPT1.PRN"), HasSubstr("Seite 1"));
  EXPECT_EQ(pdfInfo(dir + "/ausdruck-2027-01-05-143012.pdf", "Pages"), "1");

  // Without a renderer (a program without one) it is the print file alone, as before.
  Printer plain;
  // This printer has no renderJob. LPT1 opens all the same, because its print file does not depend
  // on drawing.
  ASSERT_TRUE(plain.channel.openPrinterChannel("LPT1"));
  EXPECT_FALSE(plain.channel.openPrinterChannel("LPT2")) << "pdf: needs the renderer";
}

TEST_F(PdfChannel, AMissingDirectoryAsksAtTheFirstByteAndGivingUpDrawsNothing) {
  support::ScopedEnv lpt3("MV4_LPT3", "pdf:" + drive.host("fehlt"));
  ASSERT_TRUE(printer.channel.openPrinterChannel("LPT3")) << "opening waits for the first byte";
  // The answer has to be waiting before the job starts, as the question comes up in the middle of
  // it.
  script.answer(common::giveUpAnswer);
  EXPECT_FALSE(job("Text"));
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].type, common::Question::Type::fileError);
  EXPECT_EQ(script.questions()[0].code, platform::dosPathNotFound);
  EXPECT_EQ(script.questions()[0].fileName, drive.host("fehlt"));
  // Neither the missing directory nor a user data directory was created on the way.
  EXPECT_TRUE(filesIn(drive.hostRoot()) == (std::vector<std::string>{"aus"}));

  // Every job looks anew: made meanwhile, the next job goes there.
  script.clear();
  std::filesystem::create_directory(drive.host("fehlt"));
  // The channel is not opened again; the one from above finds the directory now.
  ASSERT_TRUE(job("Text"));
  // No "-2" in the name: the job given up before left no file behind.
  EXPECT_EQ(filesIn(drive.host("fehlt")), std::vector<std::string>{"ausdruck-2027-01-05-143012.pdf"});
}

TEST_F(PdfChannel, ACancelledJobDrawsNothing) {
  ASSERT_TRUE(printer.channel.openPrinterChannel("LPT2"));
  ASSERT_TRUE(printer.beginPrintJob(true, true, 72, 0, 0));
  ASSERT_TRUE(printer.channel.printLine("Anfang"));
  // Set only after the first line went through, so the job is cancelled with bytes already taken
  // in.
  printer.channel.cancelRequested = [] { return true; };
  EXPECT_FALSE(printer.channel.printLine("Rest"));
  EXPECT_FALSE(printer.endPrintJob());
  EXPECT_TRUE(filesIn(drive.host("aus")).empty());
  // The whole list is compared, so no message about a finished printout may follow the
  // cancellation.
  EXPECT_THAT(script.questions(), ElementsAre(said(std::string("\x03" "Druckvorgang abgebrochen!"_cp))));
}

TEST_F(PdfChannel, AnArrowInTheTextDoesNotCostThePrintout) {
  // "←" is the escape byte in code page 437: the printer reads a command there, the
  // drawing steps over it, and the job is drawn all the same.
  ASSERT_TRUE(printer.channel.openPrinterChannel("LPT2"));
  // One page and a successful job are what is checked here, not which characters after the arrow
  // survive.
  ASSERT_TRUE(job(std::string("Termin ← verschoben"_cp)));
  EXPECT_EQ(pdfInfo(drive.host("aus/ausdruck-2027-01-05-143012.pdf"), "Pages"), "1");
}

TEST_F(PdfChannel, AJobThatCannotBeDrawnKeepsItsBytes) {
  // A nearly full disk: one page of 4 KB left, room for the job's bytes, not for a PDF
  // (its font alone takes more).
  support::SmallDrive small(64 * 1024);
  // The small drive cannot be had on every machine; there the test is skipped, not failed.
  if (!small.available()) GTEST_SKIP() << small.reason();
  {
    // The inner block closes the file, so its 60 of the 64 KB are really taken before the job
    // begins.
    std::ofstream filler(small.hostRoot() + "/voll");
    filler << std::string(60 * 1024, 'x');
  }
  support::ScopedEnv lpt3("MV4_LPT3", "pdf:" + small.hostRoot());
  ASSERT_TRUE(printer.channel.openPrinterChannel("LPT3"));
  ASSERT_TRUE(printer.beginPrintJob(true, true, 72, 0, 0));
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(printer.channel.printLine("Zeile " + std::to_string(i)));
  ASSERT_TRUE(printer.channel.printLine(std::string("╔═╗"_cp)));
  // Every printLine succeeded; the failure shows only here, since the PDF is drawn when the job
  // ends.
  EXPECT_FALSE(printer.endPrintJob());
  const std::string kept = small.hostRoot() + "/ausdruck-2027-01-05-143012.prn";
  // The bytes are kept under the name the PDF would have had, with the extension prn, and no
  // half-written PDF stays beside them.
  EXPECT_EQ(filesIn(small.hostRoot()), (std::vector<std::string>{"ausdruck-2027-01-05-143012.prn", "voll"}));
  // The text of the last numbered line shows that the kept file was not cut off after the first
  // few.
  EXPECT_THAT(readFile(kept), HasSubstr("Zeile 19"));
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].kind, common::MessageKind::error);
  EXPECT_THAT(script.questions()[0].text, HasSubstr("Die PDF-Datei kann nicht geschrieben werden"));
  EXPECT_THAT(script.questions()[0].text, HasSubstr("Die Druckdaten stehen in der Datei " + kept));
}

}  // namespace
}  // namespace printing
