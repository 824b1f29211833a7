// The print settings byte for byte, printer definition files of both versions, and
// what loading one does to the channel and the driver.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/scripted_prompter.h"
#include "platform/cp437.h"
#include "print_files.h"
#include "platform/system_info.h"
#include "printing/printer_definition.h"
#include "support/scoped_env.h"
#include "support/temp_drive.h"

namespace printing {
namespace {

using testing_support::bytes;
using testing_support::readFile;
using ::testing::ElementsAre;

// The defaults, written from the layout table.
std::vector<std::uint8_t> defaultBlock() {
  // Bytes that no run below sets stay 0, among them the driver name field from byte 80, whose
  // length byte 0 means an empty name. The port name is stored as its length, 4, followed by its
  // characters.
  std::vector<std::uint8_t> b(250, 0);
  const std::uint8_t lpt1[] = {4, 'L', 'P', 'T', '1'};
  std::copy(std::begin(lpt1), std::end(lpt1), b.begin());
  // Each run starts where the one before ends: 160 + 19 values = 179, 179 + 8 = 187, and so on to
  // 243 + 7 = 250, the end of the block.
  const std::pair<int, std::vector<std::uint8_t>> runs[] = {
      {160, {72, 1, 1, 1, 1, 5, 2, 2, 1, 0, 14, 12, 0, 14, 12, 12, 13, 0, 0}},
      {179, {0, 0, 0, 0, 0, 0, 0, 0}},
      {187, {72, 1, 1, 5, 2, 2, 80, 3, 0, 2, 1, 11}},
      {199, {60, 60, 0, 12, 0, 0}},
      {205, {0, 1, 0, 4, 1, 3, 5, 0, 2, 2, 4, 1, 0, 1, 1, 5, 18}},
      {222, {0, 0, 0, 0, 0, 0, 0}},
      {229, {20, 0, 0, 2, 1, 0, 21}},
      {236, {0, 0, 12, 0, 0, 0, 0}},
      {243, {6, 0, 0, 2, 1, 0, 1}},
  };
  for (const auto& [offset, values] : runs) std::copy(values.begin(), values.end(), b.begin() + offset);
  return b;
}

TEST(PrintSettingsLayout, DefaultsByteForByte) {
  const auto block = encodePrintSettings(PrintSettings{});
  EXPECT_EQ(std::vector<std::uint8_t>(block.begin(), block.end()), defaultBlock());
}

TEST(PrintSettingsLayout, EveryFieldAtItsOffset) {
  PrintSettings s;
  // Ties a byte offset in the encoded block to the settings member expected there. The pointers
  // reach into s, so the table first fills the settings and later tells where to look for each
  // value.
  struct Field {
    int offset;
    std::uint8_t* field;
  };
  // Offsets 179 to 186 are missing because they hold the two four-byte overview dates, set
  // separately below. Of an array the first and the last element are listed, such as headItemAttr
  // at 199 and 204.
  const Field fields[] = {
      {160, &s.yearLinesPerPage},   {161, &s.yearHolidayColumns},  {162, &s.yearFrame},
      {163, &s.yearPica},           {164, &s.yearNlq},             {165, &s.yearLeftMargin},
      {166, &s.yearTopMargin},      {167, &s.yearBottomMargin},    {168, &s.yearWeekNumbers},
      {169, &s.yearHolidays},       {170, &s.yearHolidayAttr},     {171, &s.yearHolidayListAttr},
      {172, &s.yearSaturdayAttr},   {173, &s.yearSundayAttr},      {174, &s.yearWeekNumberAttr},
      {175, &s.yearWeekdayAttr},    {176, &s.yearMonthAttr},       {177, &s.yearHolidayBlankLines},
      {178, &s.yearFourMonths},     {187, &s.overviewLinesPerPage}, {188, &s.overviewPica},
      {189, &s.overviewNlq},        {190, &s.overviewLeftMargin},  {191, &s.overviewTopMargin},
      {192, &s.overviewBottomMargin}, {193, &s.overviewCharsPerLine}, {194, &s.overviewPageFeed},
      {195, &s.overviewCalendars},  {196, &s.headWhen},            {197, &s.headAtPageStart},
      {198, &s.headItems},          {199, &s.headItemAttr[0]},     {204, &s.headItemAttr[5]},
      {205, &s.headMonthAsNumber},  {206, &s.headLeapYearAlways},  {207, &s.headLineKind},
      {208, &s.headLineAttr},       {209, &s.headBlankLines},      {210, &s.dayBlankLines},
      {211, &s.separatorKind},      {212, &s.separatorAttr},       {213, &s.separatorDistance},
      {214, &s.bottomLineKind},     {215, &s.bottomLineAttr},      {216, &s.insertAppointments},
      {217, &s.appointmentAttr},    {218, &s.justify},             {219, &s.hyphenation},
      {220, &s.leftIndent},         {221, &s.mainItems},           {222, &s.mainItemAttr[0]},
      {228, &s.mainItemAttr[6]},    {229, &s.mainDateAttr},        {230, &s.mainMonthAsNumber},
      {231, &s.mainHolidays},       {232, &s.mainHolidayAttr},     {233, &s.mainWeekNumbers},
      {234, &s.mainWeekNumberAttr}, {235, &s.otherItems},          {236, &s.otherItemAttr[0]},
      {242, &s.otherItemAttr[6]},   {243, &s.otherDateAttr},       {244, &s.otherMonthAsNumber},
      {245, &s.otherHolidays},      {246, &s.otherHolidayAttr},    {247, &s.otherWeekNumbers},
      {248, &s.otherWeekNumberAttr}, {249, &s.insertNotes},
  };
  // Each member gets its own offset as its value, so two swapped members show up as two wrong
  // bytes. That works because the largest offset, 249, still fits in a byte.
  for (const Field& f : fields) *f.field = static_cast<std::uint8_t>(f.offset);
  s.portName = "D:\\AUSGABE.PRN";
  s.driverFileName = std::string(maxPrintName, 'T');
  // Low byte first, 0x00255E98 gives 98 5E 25 00. The negative end value checks the sign: -2 is FE
  // FF FF FF in two's complement.
  s.overviewFrom = 2449048;  // 0x255E98
  s.overviewTo = -2;
  const auto block = encodePrintSettings(s);
  for (const Field& f : fields) EXPECT_EQ(block[static_cast<std::size_t>(f.offset)], f.offset) << f.offset;
  EXPECT_EQ(block[0], 14);
  EXPECT_EQ(std::string(block.begin() + 1, block.begin() + 15), "D:\\AUSGABE.PRN");
  EXPECT_EQ(block[80], 79);
  EXPECT_EQ(block[159], 'T');
  EXPECT_THAT(std::vector<int>(block.begin() + 179, block.begin() + 187),
              ElementsAre(0x98, 0x5E, 0x25, 0x00, 0xFE, 0xFF, 0xFF, 0xFF));
  EXPECT_EQ(decodePrintSettings(block), s) << "every field comes back";

  // A stored name longer than its 79 characters is cut, not read beyond its field.
  auto hostile = block;
  hostile[0] = 255;
  // The length byte says 255, but the name comes back with 79 characters: the decoder shortens the
  // length and goes on instead of refusing the block.
  EXPECT_EQ(decodePrintSettings(hostile).portName.size(), maxPrintName);
}

TEST(PrinterDefinitionFile, Versions) {
  // The header is a length byte and 34 characters, the last of them byte 26, the DOS end of file:
  // 35 bytes in all. The version's last digit is at index 33 and byte 26 at index 34, which is
  // where the cases below change it.
  const std::string current = std::string(1, 34) + "Q7 Druckereinstellungsdatei F1.02\x1a";
  const std::string earlier = std::string(1, 34) + "Q7 Druckereinstellungsdatei F1.01\x1a";
  PrintSettings s;
  // Both are 1 by default. With 0 in the file, a reader that fell back to the defaults would be
  // noticed.
  s.insertNotes = 0;
  s.yearFrame = 0;
  const auto written = printerDefinitionBytes(s);
  ASSERT_EQ(written.size(), 285u);
  EXPECT_EQ(std::string(written.begin(), written.begin() + 35), current);
  const auto block = encodePrintSettings(s);
  EXPECT_TRUE(std::equal(block.begin(), block.end(), written.begin() + 35));

  std::optional<DefinitionReading> read = readPrinterDefinition(written);
  ASSERT_TRUE(read);
  EXPECT_FALSE(read->earlierVersion);
  EXPECT_EQ(read->settings, s);

  // An earlier file: the same block, whose last byte meant nothing then.
  std::vector<std::uint8_t> old(written.begin(), written.end());
  std::copy(earlier.begin(), earlier.end(), old.begin());
  read = readPrinterDefinition(old);
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->earlierVersion);
  // The file holds 0 in byte 249, yet the result is 1: for F1.01 the reader sets insertNotes
  // itself. The rest of the block still counts, as yearFrame shows.
  EXPECT_EQ(read->settings.insertNotes, 1);
  EXPECT_EQ(read->settings.yearFrame, 0);

  // Not a definition: the first byte is not 34, another header, a wrong size.
  struct Bad {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<std::uint8_t> firstByte(written.begin(), written.end());
  firstByte[0] = 33;
  std::vector<std::uint8_t> otherHeader(written.begin(), written.end());
  otherHeader[33] = '3';
  std::vector<std::uint8_t> noEof(written.begin(), written.end());
  noEof[34] = ' ';
  // The first three keep the right size of 285 bytes and differ in one header byte; the others
  // begin with a good header, except the empty one, and have a wrong size.
  const Bad bad[] = {
      {"first byte 33", firstByte},
      {"F1.03", otherHeader},
      {"no byte 26", noEof},
      {"284 bytes", std::vector<std::uint8_t>(written.begin(), written.end() - 1)},
      {"286 bytes", [&] {
         std::vector<std::uint8_t> v(written.begin(), written.end());
         v.push_back(0);
         return v;
       }()},
      {"the header alone", std::vector<std::uint8_t>(written.begin(), written.begin() + 35)},
      {"empty", {}},
  };
  for (const Bad& b : bad) EXPECT_FALSE(readPrinterDefinition(b.bytes)) << b.what;
}

// Gives each test a printer with an open channel to ALT.PRN on a temporary drive and a driver
// without codes. Dialogs go to the scripted prompter, which records the questions, so a test can
// check what the user would have been told.
class DefinitionLoad : public ::testing::Test {
 protected:
  // EXPECT and not ASSERT: ASSERT returns from the function, which a constructor can't do. The
  // channel is opened under the name in the settings, so both agree before a definition is loaded.
  DefinitionLoad() {
    printer.settings.portName = drive.dos("ALT.PRN");
    EXPECT_TRUE(printer.channel.openPrinterChannel(printer.settings.portName));
    printer.driver = PrinterDriver{};
  }
  void writeDefinition(const std::string& name, const PrintSettings& s) {
    const auto b = printerDefinitionBytes(s);
    std::ofstream(drive.host(name), std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
  }
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const common::Question& q : script.questions()) out.push_back(q.text);
    return out;
  }
  // A short job into the channel: "\r" + text.
  bool job(const std::string& text) {
    bool ok = printer.beginPrintJob(true, true, 72, 0, 0) && printer.channel.printText(text);
    // endPrintJob stands first so that it runs even when a write has failed; with ok in front, the
    // short circuit would leave the job unfinished.
    return printer.endPrintJob() && ok;
  }

  // Members are made in this order and destroyed in reverse: the environment variable needs the
  // drive's path, and the prompter must exist before it is installed and outlive the installation.
  support::TempDrive drive;
  support::ScopedEnv data{"XDG_DATA_HOME", drive.host("data")};
  common::ScriptedPrompter script;
  common::ScopedPrompter installed{script};
  Printer printer;
};

TEST_F(DefinitionLoad, TheSettingsAreReplacedAndANameWithoutExtensionGetsPdf) {
  // Starting from the printer's own settings keeps port and driver name the same, so no question
  // may come up. The name "std" also has to find STD.PDF in spite of its case.
  PrintSettings s = printer.settings;
  s.yearLinesPerPage = 60;
  s.overviewCharsPerLine = 132;
  writeDefinition("STD.PDF", s);
  ASSERT_TRUE(loadPrinterDefinition(printer, drive.dos("std")));
  EXPECT_EQ(printer.settings, s);
  EXPECT_TRUE(script.questions().empty());
}

TEST_F(DefinitionLoad, BadFilesLeaveTheSettingsAsTheyWere) {
  PrintSettings before = printer.settings;
  PrintSettings other = before;
  other.yearFrame = 0;
  const auto good = printerDefinitionBytes(other);
  auto write = [&](const char* name, std::string content) {
    std::ofstream(drive.host(name), std::ios::binary) << content;
  };
  std::string bytesOfGood(good.begin(), good.end());
  // Cut within the settings: 35 bytes of header and 165 of the 250. LONG.PDF has one byte too
  // many, BADHEAD.PDF starts with "!", which is 33 and not 34, and TEXT.PDF lacks the length byte.
  write("SHORT.PDF", bytesOfGood.substr(0, 200));
  write("LONG.PDF", bytesOfGood + "x");
  write("BADHEAD.PDF", "!" + bytesOfGood.substr(1));
  write("TEXT.PDF", "Q7 Druckereinstellungsdatei F1.02\r\n");
  for (const char* name : {"SHORT.PDF", "LONG.PDF", "BADHEAD.PDF", "TEXT.PDF"}) {
    SCOPED_TRACE(name);
    script.clear();
    EXPECT_FALSE(loadPrinterDefinition(printer, drive.dos(name)));
    EXPECT_EQ(printer.settings, before);
    EXPECT_THAT(messages(), ElementsAre("Ungültige Definitionsdatei!"_cp));
  }
  // A file that is not there: the file-error dialog; given up, nothing changes.
  script.clear();
  EXPECT_FALSE(loadPrinterDefinition(printer, drive.dos("NONE")));
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].type, common::Question::Type::fileError);
  EXPECT_EQ(script.questions()[0].fileName, drive.dos("NONE.PDF"));
  EXPECT_EQ(printer.settings, before);
}

TEST_F(DefinitionLoad, AnEarlierFileSwitchesNotesOn) {
  PrintSettings s = printer.settings;
  s.insertNotes = 0;
  auto b = printerDefinitionBytes(s);
  b[33] = '1';  // "F1.01"
  std::ofstream(drive.host("OLD.PDF"), std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
  printer.settings.insertNotes = 0;
  ASSERT_TRUE(loadPrinterDefinition(printer, drive.dos("OLD.PDF")));
  EXPECT_EQ(printer.settings.insertNotes, 1);
}

TEST_F(DefinitionLoad, TheSamePortKeepsTheChannelOpen) {
  ASSERT_TRUE(job("eins"));
  writeDefinition("SAME.PDF", printer.settings);
  ASSERT_TRUE(loadPrinterDefinition(printer, drive.dos("SAME.PDF")));
  ASSERT_TRUE(job("zwei"));
  // Opened anew, the file would have started afresh with the second job.
  EXPECT_EQ(readFile(drive.host("ALT.PRN")), "\reins\rzwei");
}

TEST_F(DefinitionLoad, ANewPortIsOpenedAndOneThatFailsLeavesTheOldOne) {
  PrintSettings s = printer.settings;
  s.portName = drive.dos("NEU.PRN");
  writeDefinition("NEU.PDF", s);
  ASSERT_TRUE(loadPrinterDefinition(printer, drive.dos("NEU.PDF")));
  EXPECT_EQ(printer.channel.name(), drive.dos("NEU.PRN"));
  EXPECT_EQ(printer.settings.portName, drive.dos("NEU.PRN"));

  s.portName = drive.dos("FEHLT\\X.PRN");  // a directory that is not there
  writeDefinition("FEHLT.PDF", s);
  // The result is true although the port fails: it tells that the definition was read, and the
  // port has its own message. Channel and settings both stay with NEU.PRN, so they agree.
  ASSERT_TRUE(loadPrinterDefinition(printer, drive.dos("FEHLT.PDF")));
  // The literal is split after \x03 because the D that follows is a hex digit and would become
  // part of the escape.
  EXPECT_THAT(messages(), ElementsAre("\x03" "Druckerkanal kann nicht geöffnet werden!"_cp));
  EXPECT_EQ(printer.channel.name(), drive.dos("NEU.PRN"));
  EXPECT_EQ(printer.settings.portName, drive.dos("NEU.PRN"));
  EXPECT_TRUE(printer.channel.isOpen());
}

TEST_F(DefinitionLoad, WhenNeitherPortOpensPrintingFailsAtOnce) {
  std::filesystem::create_directory(drive.host("WEG"));
  printer.settings.portName = drive.dos("WEG\\ALT.PRN");
  // Opening creates no file, so the directory stays empty and can be removed while the channel is
  // open; std::filesystem::remove would fail on a directory with a file in it.
  ASSERT_TRUE(printer.channel.openPrinterChannel(printer.settings.portName));
  std::filesystem::remove(drive.host("WEG"));  // the old port cannot be opened again
  PrintSettings s = printer.settings;
  s.portName = drive.dos("AUCH\\NICHT.PRN");
  writeDefinition("NICHTS.PDF", s);
  ASSERT_TRUE(loadPrinterDefinition(printer, drive.dos("NICHTS.PDF")));
  // First the new port fails, then the return to the old one. The channel is closed after that,
  // and the job below reports it with a single message.
  EXPECT_THAT(messages(), ElementsAre("\x03" "Druckerkanal kann nicht geöffnet werden!"_cp,
                                      "\x03" "Keine Druckausgabe mehr möglich!"_cp));
  EXPECT_FALSE(printer.channel.isOpen());
  script.clear();
  EXPECT_FALSE(job("x"));
  EXPECT_THAT(messages(), ElementsAre("\x03" "Keine Druckausgabe mehr möglich!"_cp));
}

TEST_F(DefinitionLoad, TheDriverNamedInADefinition) {
  // A minimal driver: the heading line, then one line that gives initCode as the byte 1.
  std::ofstream(drive.host("EINS.Q7P")) << "MV4 Druckertreiber Eins\n1\n";
  PrintSettings s = printer.settings;
  s.driverFileName = drive.dos("EINS.Q7P");
  writeDefinition("MIT.PDF", s);
  ASSERT_TRUE(loadPrinterDefinition(printer, drive.dos("MIT.PDF")));
  EXPECT_EQ(printer.driver.code(PrinterFunction::initCode), bytes({1}));
  EXPECT_EQ(printer.settings.driverFileName, drive.dos("EINS.Q7P"));

  // A driver that does not load leaves driver and name as they were.
  s.driverFileName = drive.dos("KAPUTT.Q7P");
  std::ofstream(drive.host("KAPUTT.Q7P")) << "kein Treiber\n";
  writeDefinition("KAPUTT.PDF", s);
  ASSERT_TRUE(loadPrinterDefinition(printer, drive.dos("KAPUTT.PDF")));
  EXPECT_EQ(printer.driver.code(PrinterFunction::initCode), bytes({1}));
  EXPECT_EQ(printer.settings.driverFileName, drive.dos("EINS.Q7P"));
  EXPECT_THAT(messages(), ElementsAre("Gewählter Druckertreiber ist ungültig!"_cp));

  // An empty name keeps the driver in effect and its name.
  s.driverFileName.clear();
  writeDefinition("OHNE.PDF", s);
  ASSERT_TRUE(loadPrinterDefinition(printer, drive.dos("OHNE.PDF")));
  EXPECT_EQ(printer.settings.driverFileName, drive.dos("EINS.Q7P"));
  EXPECT_EQ(printer.driver.code(PrinterFunction::initCode), bytes({1}));
}

TEST_F(DefinitionLoad, WritingIsAllOrNothing) {
  PrintSettings s;
  s.separatorDistance = 7;
  ASSERT_TRUE(writePrinterDefinition(s, drive.dos("NEU.PDF")));
  const auto expected = printerDefinitionBytes(s);
  EXPECT_EQ(readFile(drive.host("NEU.PDF")), std::string(expected.begin(), expected.end()));
  // A directory that is not there: the file-error dialog, and no file.
  EXPECT_FALSE(writePrinterDefinition(s, drive.dos("FEHLT\\NEU.PDF")));
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].type, common::Question::Type::fileError);
  EXPECT_FALSE(std::filesystem::exists(drive.host("FEHLT")));
}

TEST(PrinterFiles, ANameWithoutDirectoryIsAlsoLookedForInTheDataAndTheProgramDirectory) {
  support::TempDrive work, program, user;
  support::ScopedCurrentDirectory cd(work.hostRoot());
  support::ScopedEnv dir("MV4DIR", program.hostRoot());
  std::filesystem::create_directories(user.host("molvenda"));
  support::ScopedEnv data("XDG_DATA_HOME", user.hostRoot());
  // The files are laid out so that each result tells the order: EPSON.Q7P is in the program
  // directory alone, EIGEN.Q7P in the current and the program directory, BUERO.PDF in the user's
  // and the program directory.
  std::ofstream(program.host("EPSON.Q7P")) << "x";
  std::ofstream(work.host("EIGEN.Q7P")) << "x";
  std::ofstream(program.host("EIGEN.Q7P")) << "x";
  std::ofstream(user.host("molvenda/BUERO.PDF")) << "x";
  std::ofstream(program.host("BUERO.PDF")) << "x";
  EXPECT_EQ(findPrinterFile("EIGEN.Q7P", ".Q7P"), "EIGEN.Q7P") << "the current directory first";
  EXPECT_EQ(findPrinterFile("BUERO", ".PDF"), user.dos("MOLVENDA\\BUERO.PDF")) << "then the user's own files";
  EXPECT_EQ(findPrinterFile("EPSON.Q7P", ".Q7P"), program.dos("EPSON.Q7P"));
  // The answer keeps the spelling that was asked for and adds the extension; it isn't replaced by
  // the name on the disk, EPSON.Q7P.
  EXPECT_EQ(findPrinterFile("epson", ".Q7P"), program.dos("epson.Q7P"));
  EXPECT_EQ(findPrinterFile(work.dos("EPSON.Q7P"), ".Q7P"), work.dos("EPSON.Q7P")) << "a directory part is kept";
  EXPECT_EQ(findPrinterFile("NIRGENDS.Q7P", ".Q7P"), "NIRGENDS.Q7P");
}

// A program installed into the system never writes its program directory: a
// definition saved there becomes the user's own, found first from then on.
TEST(PrinterFiles, ADefinitionSavedIntoAnInstalledProgramDirectoryIsTheUsers) {
  common::ScriptedPrompter script;
  common::ScopedPrompter installed(script);
  support::TempDrive prefix, user;
  for (const char* dir : {"bin", "share", "share/molvenda"}) std::filesystem::create_directories(prefix.host(dir));
  // Without MV4DIR the program directory follows from where the program file lies: bin/molvenda
  // leads to share/molvenda.
  support::ScopedEnv noDir("MV4DIR", nullptr);
  support::ScopedEnv data("XDG_DATA_HOME", user.hostRoot());
  platform::setReportedProgramHostFile(prefix.host("bin/molvenda"));
  PrintSettings s;
  EXPECT_TRUE(writePrinterDefinition(s, prefix.dos("SHARE\\MOLVENDA\\BUERO.PDF")));
  EXPECT_FALSE(std::filesystem::exists(prefix.host("share/molvenda/BUERO.PDF")));
  EXPECT_TRUE(std::filesystem::exists(user.host("molvenda/BUERO.PDF")));
  EXPECT_EQ(findPrinterFile("BUERO", ".PDF"), user.dos("MOLVENDA\\BUERO.PDF"));
  // The reported path outlives this test, so it is taken back for the tests after it. The checks
  // above are EXPECT so that this line is reached.
  platform::setReportedProgramHostFile(std::nullopt);
  EXPECT_TRUE(script.questions().empty());
}

}  // namespace
}  // namespace printing
