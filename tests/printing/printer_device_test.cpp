// The DOS printer devices on this system: the device map (MV4_LPT1 ... MV4_COM4),
// the default file of an unmapped device, a program that takes the printout on its
// standard input, FIFOs, directories and a serial port (a pseudo terminal).
#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "common/scripted_prompter.h"
#include "print_files.h"
#include "platform/cp437.h"
#include "printing/device_map.h"
#include "printing/printer.h"
#include "support/scoped_env.h"
#include "support/temp_drive.h"

namespace printing {
namespace {

using testing_support::bytes;
using testing_support::readFile;

using ::testing::ElementsAre;
using Clock = std::chrono::steady_clock;

std::string everyByte() {
  std::string all;
  // The counter is an int since a one-byte type could never reach 256. CR LF and byte 26 at the
  // end show that nothing is translated or cut off there.
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  return all + "\r\n\x1a";
}

TEST(DeviceMap, DeviceNames) {
  struct Case {
    const char* name;
    const char* device;  // nullptr: a file name
  };
  // Upper or lower case and a trailing colon make no difference. A directory or an extension turns
  // a device name into a file name, and so does a number such as 0 or 5.
  const Case cases[] = {{"LPT1", "LPT1"}, {"lpt2", "LPT2"}, {"LPT3:", "LPT3"}, {"COM1", "COM1"},
                        {"com4:", "COM4"}, {"COM5", nullptr}, {"LPT0", nullptr}, {"LPT1.PRN", nullptr},
                        {"C:\\LPT1", nullptr}, {"PRN", nullptr}, {"", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<std::string> device = dosDeviceOf(c.name);
    if (c.device == nullptr)
      EXPECT_FALSE(device.has_value());
    else
      EXPECT_EQ(device.value_or("-"), c.device);
  }
}

TEST(DeviceMap, ValuesOfTheVariables) {
  support::TempDrive drive;
  support::ScopedEnv data("XDG_DATA_HOME", drive.host("data"));
  using K = DeviceMapping::Kind;
  using T = platform::PrinterTarget::Kind;
  struct Case {
    std::string value;
    K kind;
    T target;
    std::string path;
    std::vector<std::string> command;
    bool isDefault;
  };
  // An empty or blank value means the default file, named after the device. A "|" starts a
  // command, split at blanks except inside quotes; a longer word before a colon picks a kind that
  // isn't a file path. A DOS path is turned into its host path.
  const Case cases[] = {
      {"", K::target, T::path, drive.host("data") + "/molvenda/LPT2.PRN", {}, true},
      {"  ", K::target, T::path, drive.host("data") + "/molvenda/LPT2.PRN", {}, true},
      {"/dev/usb/lp0", K::target, T::path, "/dev/usb/lp0", {}, false},
      {drive.dos("AUS.PRN"), K::target, T::path, drive.host("AUS.PRN"), {}, false},
      {"|lp -o raw", K::target, T::command, "", {"lp", "-o", "raw"}, false},
      {"|lp -d \"Büro Drucker\"", K::target, T::command, "", {"lp", "-d", std::string("Büro Drucker"_cp)}, false},
      {"|", K::invalid, T::command, "", {}, false},
      {"| ", K::invalid, T::command, "", {}, false},
      {"pdf:/tmp/ausdrucke", K::pdf, T::path, "", {}, false},
      {"ipp2:drucker", K::unknownKind, T::path, "", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    DeviceMapping m = parseDeviceMapping("LPT2", c.value);
    EXPECT_EQ(m.kind, c.kind);
    // For the other kinds the target columns are fillers and aren't compared.
    if (c.kind != K::target) continue;
    EXPECT_EQ(m.target.kind, c.target);
    EXPECT_EQ(m.target.hostPath, c.path);
    EXPECT_EQ(m.target.command, c.command);
    EXPECT_EQ(m.isDefault, c.isDefault);
    EXPECT_EQ(m.target.inUserDataDirectory, c.isDefault);
  }
  // No data directory to be named: nowhere to print by default.
  support::ScopedEnv noData("XDG_DATA_HOME", nullptr);
  // HOME has to go too, because the data directory is otherwise derived from it when XDG_DATA_HOME
  // is unset.
  support::ScopedEnv noHome("HOME", nullptr);
  EXPECT_EQ(parseDeviceMapping("LPT1", "").kind, K::invalid);
}

class Devices : public ::testing::Test {
 protected:
  Devices() {
    // The limit applies to the whole process, hence the reset to 30000 in the destructor. The
    // short value lets the test with a stuck program finish quickly.
    platform::setPrinterStallTimeout(300);
    printer.driver = PrinterDriver{};
  }
  ~Devices() override { platform::setPrinterStallTimeout(30000); }

  // A job of the given text with a driver without codes and no margins: "\r" + text.
  bool job(const std::string& text) {
    bool ok = printer.beginPrintJob(true, true, 72, 0, 0) && printer.channel.printText(text);
    return printer.endPrintJob() && ok;
  }
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const common::Question& q : script.questions()) out.push_back(q.text);
    return out;
  }

  support::TempDrive drive;
  support::ScopedEnv data{"XDG_DATA_HOME", drive.host("data")};
  // Unset, so that a mapping in the environment of whoever runs the tests can't reach them. The
  // printer is declared last and goes first, while prompter and variables still exist.
  support::ScopedEnv lpt1{"MV4_LPT1", nullptr};
  common::ScriptedPrompter script;
  common::ScopedPrompter installed{script};
  Printer printer;
};

TEST_F(Devices, AnUnmappedDevicePrintsIntoAFileInTheDataDirectoryMadeAtTheFirstByte) {
  ASSERT_TRUE(printer.channel.openPrinterChannel("LPT1"));
  EXPECT_FALSE(std::filesystem::exists(drive.host("data"))) << "opening at start creates nothing";
  ASSERT_TRUE(job("Seite 1"));
  const std::string file = drive.host("data") + "/molvenda/LPT1.PRN";
  EXPECT_EQ(readFile(file), "\rSeite 1");
  EXPECT_THAT(messages(), ElementsAre(std::string("\x03" "Der Ausdruck steht in der Datei\r\x03"_cp) + file));
  ASSERT_TRUE(job("Seite 2"));
  EXPECT_EQ(readFile(file), "\rSeite 1\rSeite 2");
}

TEST_F(Devices, AMappedFileIsLeftAloneUntilSomethingIsPrinted) {
  std::ofstream(drive.host("alt.prn")) << "der letzte Ausdruck";
  support::ScopedEnv map("MV4_LPT2", drive.host("alt.prn"));
  ASSERT_TRUE(printer.channel.openPrinterChannel("LPT2"));
  // Opening, closing and opening again under another spelling must all leave the old printout
  // alone; the first byte of the job then replaces it.
  printer.channel.closePrinterChannel();
  ASSERT_TRUE(printer.channel.openPrinterChannel("lpt2:"));
  EXPECT_EQ(readFile(drive.host("alt.prn")), "der letzte Ausdruck");
  ASSERT_TRUE(job(everyByte()));
  EXPECT_EQ(readFile(drive.host("alt.prn")), "\r" + everyByte());
}

TEST_F(Devices, ACommandGetsThePrintoutByteForByte) {
  // A name with a blank, a "$" and a ";": reaching the program unchanged shows that
  // no shell stands between.
  const std::string out = drive.host("aus $HOME;x.bin");
  // The quotes keep the path with its blank in one argument; the sink then creates a file of
  // exactly that name.
  support::ScopedEnv map("MV4_LPT3", std::string("|") + PRINT_SINK + " \"" + out + "\"");
  ASSERT_TRUE(printer.channel.openPrinterChannel("LPT3"));
  EXPECT_FALSE(std::filesystem::exists(out)) << "the program starts at the first byte";
  ASSERT_TRUE(job(everyByte()));
  // Reading right after the job works because endPrintJob waits until the program has ended.
  EXPECT_EQ(readFile(out), "\r" + everyByte());
  EXPECT_TRUE(messages().empty());
  // Every job starts the program anew and ends it.
  ASSERT_TRUE(job("zwei"));
  EXPECT_EQ(readFile(out), "\rzwei");
}

TEST_F(Devices, ACommandThatEndsEarlyGivesAFailedWriteNotAHang) {
  const std::string out = drive.host("kurz.bin");
  // With limit 10 the sink reads ten bytes and ends: the carriage return of the job start and nine
  // of the x characters.
  support::ScopedEnv map("MV4_COM1", std::string("|") + PRINT_SINK + " " + out + " 10");
  ASSERT_TRUE(printer.channel.openPrinterChannel("COM1"));
  const auto start = Clock::now();
  ASSERT_TRUE(printer.beginPrintJob(true, true, 72, 0, 0));
  // Several blocks may still go out before the program's end is noticed, so the loop goes on until
  // a write fails. The bound of 1000 blocks, about 4 MB, keeps it from running forever.
  const std::string block(4096, 'x');
  int sent = 0;
  while (sent < 1000 && printer.channel.printText(block)) ++sent;
  EXPECT_LT(sent, 1000) << "the write failed";
  EXPECT_FALSE(printer.channel.printText("y"));
  EXPECT_FALSE(printer.endPrintJob());
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
  // One dialog for the whole job: the refused write after it and the end of the job add none.
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].type, common::Question::Type::fileError);
  EXPECT_EQ(script.questions()[0].code, platform::dosDeviceWriteFault);
  EXPECT_EQ(script.questions()[0].fileName, PRINT_SINK);
  EXPECT_EQ(readFile(out), "\r" + std::string(9, 'x'));
}

TEST_F(Devices, ACommandThatTakesNothingFailsAfterTheStallTime) {
  support::ScopedEnv map("MV4_COM2", "|sleep 60");
  ASSERT_TRUE(printer.channel.openPrinterChannel("COM2"));
  const auto start = Clock::now();
  ASSERT_TRUE(printer.beginPrintJob(true, true, 72, 0, 0));
  // sleep doesn't read its input, so writes succeed until the pipe is full. Twenty blocks are 1.3
  // MB, well beyond the usual 64 KB of a Linux pipe.
  const std::string block(65536, 'x');
  bool failed = false;
  for (int i = 0; i < 20 && !failed; ++i) failed = !printer.channel.printText(block);
  EXPECT_TRUE(failed);
  EXPECT_FALSE(printer.endPrintJob());
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(10)) << "the program was stopped, not waited for";
}

TEST_F(Devices, ACommandThatFailsIsReportedAtTheEndOfTheJob) {
  const std::string out = drive.host("fehler.bin");
  // Limit -1 lets the sink take everything, so no write fails; exit code 3 alone makes the job
  // fail. The line on standard error ends up in the message after a carriage return, without its
  // line feed.
  support::ScopedEnv map("MV4_LPT3", std::string("|") + PRINT_SINK + " " + out + " -1 3 \"kein Papier\"");
  ASSERT_TRUE(printer.channel.openPrinterChannel("LPT3"));
  EXPECT_FALSE(job("Text"));
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_THAT(messages()[0], ::testing::StartsWith("\x03" "Der Druckbefehl "));
  EXPECT_THAT(messages()[0], ::testing::EndsWith(" endete mit Fehlercode 3!\rkein Papier"));

  // A program that is nowhere: the file-error dialog at the first byte.
  script.clear();
  support::ScopedEnv missing("MV4_LPT3", "|no-such-spooler-anywhere -o raw");
  // Opening succeeds even so, since the program is first needed at the first byte.
  ASSERT_TRUE(printer.channel.openPrinterChannel("LPT3"));
  EXPECT_FALSE(job("Text"));
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].fileName, "no-such-spooler-anywhere");
  EXPECT_EQ(script.questions()[0].code, platform::dosFileNotFound);
}

TEST_F(Devices, PortsThatCannotBeOpened) {
  std::filesystem::create_directory(drive.host("ORDNER"));
  // Nobody opens this FIFO for reading. A plain open for writing would block until someone did,
  // which is why the time is measured below.
  ASSERT_EQ(::mkfifo(drive.host("fifo").c_str(), 0600), 0);
  support::ScopedEnv dir("MV4_LPT2", drive.host("ORDNER"));
  support::ScopedEnv fifo("MV4_LPT3", drive.host("fifo"));
  support::ScopedEnv kind("MV4_COM1", "ipp:" + drive.host("ORDNER"));
  support::ScopedEnv empty("MV4_COM2", "|");
  const std::string names[] = {drive.dos("ORDNER"), drive.dos("NICHTDA\\X.PRN"), "Q:\\X.PRN",
                               "LPT2",              "LPT3",                     "COM1",
                               "COM2"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const auto start = Clock::now();
    EXPECT_FALSE(printer.channel.openPrinterChannel(name));
    EXPECT_FALSE(printer.channel.isOpen());
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2)) << "a FIFO without a reader is not waited for";
  }
  EXPECT_TRUE(script.questions().empty()) << "the caller says what failed";
}

TEST_F(Devices, AFifoWithAReaderTakesThePrintout) {
  const std::string path = drive.host("fifo");
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  // The reader must be there before the channel is opened, or opening fails as in the test above.
  // O_NONBLOCK lets it open without a writer.
  int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  support::ScopedEnv fifo("MV4_LPT2", path);
  ASSERT_TRUE(printer.channel.openPrinterChannel("LPT2"));
  // The six bytes fit into the pipe's buffer, so the job can end before anything is read.
  ASSERT_TRUE(job("durch"));
  char buffer[64];
  ssize_t got = ::read(reader, buffer, sizeof buffer);
  // read gives -1 on an error; max turns that into an empty string, not a huge size.
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(std::max<ssize_t>(got, 0))), "\rdurch");
  EXPECT_TRUE(messages().empty());
  // The reader goes: the next job fails at its first write.
  ::close(reader);
  EXPECT_FALSE(job("weg"));
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].code, platform::dosDeviceWriteFault);
}

TEST_F(Devices, ASerialPortIsSwitchedToRawMode) {
  int master = -1, slave = -1;
  char name[128];
  ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
  support::ScopedEnv port("MV4_COM3", name);
  ASSERT_TRUE(printer.channel.openPrinterChannel("COM3"));
  termios mode{};
  // Terminal modes belong to the device and not to a descriptor, so the slave descriptor shows
  // what the channel set through its own.
  ASSERT_EQ(::tcgetattr(slave, &mode), 0);
  EXPECT_EQ(mode.c_oflag & OPOST, 0u) << "no output processing: LF stays LF";
  EXPECT_EQ(mode.c_lflag & (ICANON | ECHO), 0u);
  ASSERT_TRUE(job(std::string("A\nB\x1a\x03\x7f", 6)));
  char buffer[64];
  // What is written to the slave side can be read at the master, and the line feed must arrive
  // without a carriage return in front of it.
  ssize_t got = ::read(master, buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(std::max<ssize_t>(got, 0))),
            std::string("\rA\nB\x1a\x03\x7f", 7));
  printer.channel.closePrinterChannel();
  ::close(slave);
  ::close(master);
}

}  // namespace
}  // namespace printing
