// Printer driver files: the header, the code lines and their limits, the loading
// with its messages (a failed load leaves the driver as it was), the shipped
// drivers, and the attribute codes composed from a driver.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "common/scripted_prompter.h"
#include "print_files.h"
#include "platform/cp437.h"
#include "printing/driver_file.h"
#include "printing/printer_driver.h"
#include "support/temp_drive.h"

namespace printing {
namespace {

using testing_support::bytes;
using testing_support::readFile;

using F = PrinterFunction;

// A file of the header and the given code lines (LF line ends).
std::string driverText(std::vector<std::string> codeLines, std::string header = "MV4 Druckertreiber Test") {
  std::string text = header + "\n";
  for (const std::string& line : codeLines) text += line + "\n";
  return text;
}

std::string numbers(int count, int value) {
  std::string line;
  for (int i = 0; i < count; ++i) line += (i == 0 ? "" : " ") + std::to_string(value);
  return line;
}

TEST(DriverFile, HeaderLine) {
  struct Case {
    const char* header;
    bool accepted;
  };
  const Case cases[] = {
      {"MV4 Druckertreiber", true},
      {"MV4 Druckertreiber Epson LQ-550", true},
      {"MV4 DruckertreiberX", true},  // anything may follow
      {" MV4 Druckertreiber", false},
      {"mv4 druckertreiber", false},
      {"MV4 Drucker", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    DriverReading r = readDriverText(driverText({"27 64"}, c.header));
    EXPECT_EQ(r.status == DriverReading::Status::ok, c.accepted);
    if (!c.accepted) {
      EXPECT_EQ(r.status, DriverReading::Status::notADriver);
      EXPECT_EQ(driverReadingMessage(r), "Gewählter Druckertreiber ist ungültig!"_cp);
    }
  }
  EXPECT_EQ(readDriverText("").status, DriverReading::Status::notADriver);
}

TEST(DriverFile, CodeLines) {
  struct Case {
    const char* line;
    std::string codes;
  };
  const Case cases[] = {
      {"27 64", bytes({27, 64})},
      {"27 64 Reset", bytes({27, 64})},             // a comment after the codes
      {"27  64", bytes({27})},                      // after the one blank comes another: the end
      {"27 64  27 65", bytes({27, 64})},
      {"-", ""},                                    // a line of a minus sign only
      {"", ""},
      {"Kommentar 27", ""},                         // begins with a non-digit
      {"300", bytes({44})},                         // modulo 256
      {"0065", bytes({6})},                         // only the first three digits count
      {"255 256 0", bytes({255, 0, 0})},
      {"1234567 8", bytes({123, 8})},               // the dropped digits belong to the run
      {"12,13", bytes({12})},
      {"7", bytes({7})},                            // the line ends right after its last digit
      {"26 0 13 10", bytes({26, 0, 13, 10})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    DriverReading r = readDriverText(driverText({"1", "2", c.line}));
    ASSERT_EQ(r.status, DriverReading::Status::ok);
    EXPECT_EQ(r.driver.code(F::initCode), bytes({1}));
    EXPECT_EQ(r.driver.code(F::boldOn), c.codes);
  }
}

TEST(DriverFile, TheNumberOfCodesOfEachFunction) {
  struct Case {
    const char* what;
    int lineNumber;  // of the file: init is line 2, underline-on line 16
    int count;
    bool accepted;
  };
  const Case cases[] = {
      {"init, 100 codes", 2, 100, true},   {"init, 101 codes", 2, 101, false},
      {"reset, 100 codes", 3, 100, true},  {"reset, 101 codes", 3, 101, false},
      {"underlineOn, 10", 16, 10, true},   {"underlineOn, 11", 16, 11, false},
      {"auxiliary, 10", 25, 10, true},     {"auxiliary, 11", 25, 11, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines(24, "5");
    lines[static_cast<std::size_t>(c.lineNumber - 2)] = numbers(c.count, 9);
    DriverReading r = readDriverText(driverText(lines));
    if (c.accepted) {
      ASSERT_EQ(r.status, DriverReading::Status::ok);
      EXPECT_EQ(r.driver.codes[static_cast<std::size_t>(c.lineNumber - 2)], std::string(c.count, '\x09'));
    } else {
      EXPECT_EQ(r.status, DriverReading::Status::tooLong);
      EXPECT_EQ(driverReadingMessage(r), "Zeile " + std::to_string(c.lineNumber) + ": zu lang!");
    }
  }
}

TEST(DriverFile, ShortFilesLineEndsAndWhatFollowsTheLastLine) {
  // Only a header: every function empty.
  DriverReading headerOnly = readDriverText("MV4 Druckertreiber Leer");
  ASSERT_EQ(headerOnly.status, DriverReading::Status::ok);
  EXPECT_EQ(headerOnly.driver, PrinterDriver{});

  // CR LF, LF and a lone CR all end a line; byte 26 ends the file.
  DriverReading mixed = readDriverText("MV4 Druckertreiber\r\n1\r\n2\n3\r4\x1a" "5\r\n");
  ASSERT_EQ(mixed.status, DriverReading::Status::ok);
  EXPECT_EQ(mixed.driver.code(F::initCode), bytes({1}));
  EXPECT_EQ(mixed.driver.code(F::resetCode), bytes({2}));
  EXPECT_EQ(mixed.driver.code(F::boldOn), bytes({3}));
  EXPECT_EQ(mixed.driver.code(F::boldOff), bytes({4}));
  EXPECT_EQ(mixed.driver.code(F::doubleStrikeOn), "");

  // Lines after the 25th are not read, whatever they hold.
  std::vector<std::string> lines(24, "1");
  lines.push_back(numbers(500, 7));
  lines.push_back("MV4 Druckertreiber");
  EXPECT_EQ(readDriverText(driverText(lines)).status, DriverReading::Status::ok);

  // A line longer than 255 characters is cut: a code beyond is not read. (A long run
  // of digits counts its first three, so "1000...0" is 100.)
  const std::string fits = "1" + std::string(252, '0') + " 7";      // 255 characters
  const std::string cut = "1" + std::string(253, '0') + " 7";       // 256: the 7 is cut off
  EXPECT_EQ(readDriverText(driverText({fits})).driver.code(F::initCode), bytes({100, 7}));
  EXPECT_EQ(readDriverText(driverText({cut})).driver.code(F::initCode), bytes({100}));
}

TEST(DriverFile, Utf8HeaderIsReadAsCodePage437) {
  // A driver written by a modern editor: the name after the header has an umlaut.
  DriverReading r = readDriverText("MV4 Druckertreiber f\xc3\xbcr Epson\n27 64\n");
  ASSERT_EQ(r.status, DriverReading::Status::ok);
  EXPECT_EQ(r.driver.code(F::initCode), bytes({27, 64}));
}

TEST(AttributeCodes, ComposedFromTheDriver) {
  const PrinterDriver d = builtInDriver();
  AttributeCodes none = attributeCodes(d, 0);
  EXPECT_EQ(none.start, "");
  EXPECT_EQ(none.end, "");
  AttributeCodes boldUnderline = attributeCodes(d, attrBold | attrUnderline);
  EXPECT_EQ(boldUnderline.start, bytes({27, 'E', 27, '-', 1}));
  EXPECT_EQ(boldUnderline.end, bytes({27, '-', 0, 27, 'F'}));
  // All six: opened tall, wide, shadow, bold, italic, underline; closed the other way.
  AttributeCodes all = attributeCodes(d, 0x3F);
  EXPECT_EQ(all.start, bytes({27, 'w', 1, 27, 'W', 1, 27, 'G', 27, 'E', 27, '4', 27, '-', 1}));
  EXPECT_EQ(all.end, bytes({27, '-', 0, 27, '5', 27, 'F', 27, 'H', 27, 'W', 0, 27, 'w', 0}));
  // The bits above the six mean nothing.
  EXPECT_EQ(attributeCodes(d, 0xC0).start, "");
}

class DriverLoad : public ::testing::Test {
 protected:
  void write(const std::string& name, const std::string& content) {
    std::ofstream(drive.host(name), std::ios::binary) << content;
  }
  support::TempDrive drive;
  common::ScriptedPrompter script;
  common::ScopedPrompter installed{script};
};

TEST_F(DriverLoad, AFailedLoadLeavesTheDriverExactlyAsBefore) {
  PrinterDriver driver = builtInDriver();
  driver.code(F::boldOn) = "x";  // a driver that is not the built-in one
  const PrinterDriver before = driver;
  struct Case {
    const char* content;
    std::string message;
  };
  std::vector<std::string> late(24, "1");
  late[20] = numbers(11, 1);  // line 22: leftMarginPrefix
  const Case cases[] = {
      {"MV4 Treiber\n27 64\n", std::string("Gewählter Druckertreiber ist ungültig!"_cp)},
      {"MV4 Druckertreiber\n27 64\n27 64\n" "1 2 3 4 5 6 7 8 9 10 11\n", "Zeile 4: zu lang!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    write("BAD.Q7P", c.content);
    EXPECT_FALSE(loadPrinterDriver(driver, drive.dos("BAD.Q7P")));
    EXPECT_EQ(driver, before);
    ASSERT_FALSE(script.questions().empty());
    EXPECT_EQ(script.questions().back().text, c.message);
    EXPECT_EQ(script.questions().back().kind, common::MessageKind::error);
  }
  // A bad line after good ones: nothing of the good ones stays.
  write("LATE.Q7P", driverText(late));
  EXPECT_FALSE(loadPrinterDriver(driver, drive.dos("LATE.Q7P")));
  EXPECT_EQ(driver, before);
  EXPECT_EQ(script.questions().back().text, "Zeile 22: zu lang!");

  // A file that is not there: the file-error dialog, retried once, then given up.
  script.clear();
  script.answer(common::retryAnswer).answer(common::giveUpAnswer);
  EXPECT_FALSE(loadPrinterDriver(driver, drive.dos("NONE.Q7P")));
  EXPECT_EQ(driver, before);
  ASSERT_EQ(script.questions().size(), 2u);
  EXPECT_EQ(script.questions()[0].type, common::Question::Type::fileError);
  EXPECT_EQ(script.questions()[0].code, platform::dosFileNotFound);
  // A directory of that name cannot be read as a driver either.
  std::filesystem::create_directory(drive.host("DIR.Q7P"));
  script.clear();
  EXPECT_FALSE(loadPrinterDriver(driver, drive.dos("DIR.Q7P")));
  EXPECT_EQ(driver, before);
}

TEST_F(DriverLoad, AGoodFileReplacesEveryFunction) {
  PrinterDriver driver = builtInDriver();
  write("ONE.Q7P", driverText({"1 2 3"}));
  ASSERT_TRUE(loadPrinterDriver(driver, drive.dos("one.q7p")));
  EXPECT_EQ(driver.code(F::initCode), bytes({1, 2, 3}));
  for (std::size_t i = 1; i < printerFunctionCount; ++i) EXPECT_EQ(driver.codes[i], "") << i;
  EXPECT_TRUE(script.questions().empty());

  // A huge file is read only as far as its lines count.
  std::string huge = driverText(std::vector<std::string>(24, "4"));
  huge += std::string(3 * 1024 * 1024, 'x');
  write("HUGE.Q7P", huge);
  ASSERT_TRUE(loadPrinterDriver(driver, drive.dos("HUGE.Q7P")));
  EXPECT_EQ(driver.code(F::auxiliaryCode), bytes({4}));
}

TEST_F(DriverLoad, ShippedDrivers) {
  auto shipped = [](const char* name) {
    std::string dos;
    EXPECT_EQ(platform::dosNameOfHostPath(std::string(MOLVENDA_PROGRAM_DIR) + "/" + name, dos), platform::dosOk);
    return dos;
  };
  PrinterDriver escp, escp2, proprinter, text;
  ASSERT_TRUE(loadPrinterDriver(escp, shipped("ESCP.Q7P")));
  ASSERT_TRUE(loadPrinterDriver(escp2, shipped("ESCP2.Q7P")));
  ASSERT_TRUE(loadPrinterDriver(proprinter, shipped("PROPRINT.Q7P")));
  ASSERT_TRUE(loadPrinterDriver(text, shipped("TEXT.Q7P")));
  EXPECT_TRUE(script.questions().empty());

  EXPECT_EQ(escp, builtInDriver()) << "the ESC/P driver holds the built-in values";
  EXPECT_EQ(text, PrinterDriver{}) << "the text driver sends no codes at all";
  // ESC/P2: reset, then the PC437 table assigned to table 1 and selected.
  EXPECT_EQ(escp2.code(F::initCode), bytes({27, 64, 27, 40, 116, 3, 0, 1, 1, 0, 27, 116, 1, 27, 54}));
  EXPECT_EQ(escp2.code(F::tallOn), bytes({27, 119, 1}));
  // Proprinter: character set 2, 10 cpi with DC2, 12 cpi with ESC :, NLQ with ESC I 2.
  EXPECT_EQ(proprinter.code(F::initCode), bytes({27, 54, 18}));
  EXPECT_EQ(proprinter.code(F::picaCode), bytes({18}));
  EXPECT_EQ(proprinter.code(F::eliteCode), bytes({27, 58}));
  EXPECT_EQ(proprinter.code(F::nlqOn), bytes({27, 73, 2}));
  EXPECT_EQ(proprinter.code(F::italicOn), "");
}

}  // namespace
}  // namespace printing
