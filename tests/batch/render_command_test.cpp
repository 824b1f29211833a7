// --render: a print file drawn into a PDF file from the shell, with the driver that
// made it; what it says and which exit code it gives when it cannot.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "batch/batch_run.h"
#include "platform/cp437.h"
#include "printing/driver_file.h"
#include "support/host_files.h"
#include "support/scoped_env.h"
#include "support/temp_drive.h"

namespace batch {
namespace {

using ::testing::HasSubstr;
using testing::Strings;

// Asks pdfinfo through the shell; sed keeps the number behind "Pages:" and the newline is cut off
// below. Since stderr is thrown away, a missing tool or unreadable PDF gives an empty string,
// which then fails the comparison with "1".
std::string pages(const std::string& pdf) {
  std::string out;
  const std::string command = "pdfinfo '" + pdf + "' 2>/dev/null | sed -n 's/^Pages: *//p'";
  if (std::FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[64];
    while (std::fgets(buffer, sizeof buffer, p) != nullptr) out += buffer;
    ::pclose(p);
  }
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// A job as the ESC/P2 driver sends it: its long init code, text, form feed, reset.
std::string escp2Job() {
  printing::PrinterDriver d;
  // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning a
  // string does not allow. The driver path is joined from adjacent literals, so
  // MOLVENDA_PROGRAM_DIR has to be a string literal.
  EXPECT_TRUE(printing::loadPrinterDriver(d, "C:" MOLVENDA_PROGRAM_DIR "/ESCP2.Q7P"));
  using F = printing::PrinterFunction;
  // The single form feed ends the one page; the reset code behind it must not open a second, which
  // is why the page count below is 1.
  return d.code(F::initCode) + d.code(F::picaCode) + d.code(F::nlqOn) + "\r  " + d.code(F::boldOn) + "Termine" +
         d.code(F::boldOff) + "\r\n  " + std::string("╔══╗"_cp) + "\r\n" + d.code(F::formFeedCode) +
         d.code(F::resetCode);
}

// The order of the members matters: cwd is built from drive, and being destroyed in reverse order
// it is gone before the drive is. Relative names such as LPT1.PRN are meant to be found on the
// drive through it.
class RenderCommand : public ::testing::Test {
 protected:
  testing::BatchRun run(const Strings& parameters) { return testing::runBatchInMemory(parameters); }
  support::TempDrive drive;
  support::ScopedCurrentDirectory cwd{drive.hostRoot()};
  support::ScopedEnv programDirectory{"MV4DIR", MOLVENDA_PROGRAM_DIR};  // the shipped drivers
};

TEST_F(RenderCommand, APrintFileWithItsDriverBecomesAPdf) {
  support::writeHostFile(drive.host("LPT1.PRN"), escp2Job());
  // The file is stored as LPT1.PRN but asked for in lower case, and the driver is named without
  // its extension; both have to be resolved.
  const testing::BatchRun r = run({"--render", "lpt1.prn", "--driver", "ESCP2", "--out", "termine.pdf"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(pages(drive.host("termine.pdf")), "1");
}

TEST_F(RenderCommand, WhatCannotBeDrawnIsSaidOnStandardError) {
  support::writeHostFile(drive.host("ESCP2.PRN"), escp2Job());
  support::writeHostFile(drive.host("LEER.PRN"), "");
  support::writeHostFile(drive.host("KAPUTT.Q7P"), "MV4 Treiber\r\n");
  struct Case {
    Strings parameters;
    int code;
    const char* saying;  // UTF-8
  };
  // Empty print data gives exit code 1, the other refusals 2. The first two rows run the same
  // command, because one message has to hold both the reason and the advice to name a driver.
  const Case cases[] = {
      {{"--render", "ESCP2.PRN", "--out", "x.pdf"}, 2, "von einem anderen Druckertreiber"},
      {{"--render", "ESCP2.PRN", "--out", "x.pdf"}, 2, "--driver <Druckertreiber>"},
      {{"--render", "LEER.PRN", "--out", "x.pdf"}, 1, "LEER.PRN: Die Druckdaten sind leer"},
      {{"--render", "FEHLT.PRN", "--out", "x.pdf"}, 2, "Datei FEHLT.PRN: Datei nicht gefunden!"},
      {{"--render", "ESCP2.PRN", "--driver", "KAPUTT", "--out", "x.pdf"}, 2, "Gewählter Druckertreiber ist ungültig!"},
      {{"--render", "ESCP2.PRN", "--driver", "ESCP2", "--out", "fehlt/x.pdf"}, 2, "Pfad nicht gefunden"},
      {{"--render", "ESCP2.PRN"}, 2, "Ungültiger Parameter! (--out)"},
      {{"--render", "ESCP2.PRN", "--out", "-"}, 2, "Ungültiger Parameter! (--out -)"},
      {{"--render", "ESCP2.PRN", "--driver"}, 2, "Ungültiger Parameter! (--driver)"},
      {{"--render", "--out", "x.pdf"}, 2, "Ungültiger Parameter! (--render)"},
      {{"--render", "ESCP2.PRN", "--out", "x.pdf", "--text", "a"}, 2, "Ungültiger Parameter! (--text)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameters[1]);
    // The parameters go in as code page 437, while the message is compared as UTF-8.
    Strings cp437;
    for (const std::string& p : c.parameters) cp437.push_back(platform::utf8ToCp437(p));
    const testing::BatchRun r = run(cp437);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, HasSubstr(c.saying));
    // The rows share one drive, so an x.pdf left behind by one row would also fail the rows after
    // it.
    EXPECT_FALSE(std::filesystem::exists(drive.host("x.pdf")));
  }
}

TEST_F(RenderCommand, TheHelpNamesIt) {
  const testing::BatchRun h = run({"--help"});
  EXPECT_THAT(h.out, HasSubstr("molvenda --render <Druckdatei> [--driver <Druckertreiber>] --out <Datei.pdf>"));
}

}  // namespace
}  // namespace batch
