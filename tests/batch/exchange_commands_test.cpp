// --import and --export run in memory on a temporary drive.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "batch/batch_options.h"
#include "batch/batch_run.h"
#include "platform/cp437.h"
#include "storage/appointment_file.h"
#include "storage/file_settings.h"
#include "storage/storage_status.h"
#include "support/scoped_env.h"
#include "support/host_files.h"
#include "support/temp_drive.h"

namespace batch {
namespace {

using testing::Strings;

// Runs import, export and list commands on a temporary drive and compares exit codes, messages and
// written files with fixed texts. Parameters go from run() through the conversion to code page 437
// into runBatchInMemory, while write() and read() carry raw bytes to and from the drive, so line
// ends and quotes are checked as stored. SetUp creates no appointment file: an export or a list
// needs an import into PRIVAT earlier in the same test. The option test stops at the parser and
// uses no drive.
class ExchangeCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    storage::initStorage();
    storage::setCurrentSettings(storage::initialSettings());
  }
  // Binary mode keeps "\r\n" as given. The stream is a temporary, closed at the end of the
  // statement, so the file is complete before a command opens it.
  void write(const std::string& base, const std::string& bytes) {
    std::ofstream(drive.host(base), std::ios::binary) << bytes;
  }
  // A file that cannot be opened reads as an empty string. A check that some text is absent
  // therefore needs another that finds text in the same file.
  std::string read(const std::string& base) {
    std::ifstream in(drive.host(base), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  testing::BatchRun run(const Strings& utf8) {
    Strings p;
    for (const std::string& s : utf8) p.push_back(platform::utf8ToCp437(s));
    return testing::runBatchInMemory(p);
  }

  support::ScopedEnv programDirectory{"MV4DIR", MOLVENDA_PROGRAM_DIR};
  // A fixed time zone, so that results do not depend on the zone of the machine.
  support::ScopedEnv zone{"TZ", "UTC"};
  support::TempDrive drive;
  // Declared after the drive whose root it takes; in the reverse order of destruction the old
  // directory comes back before the drive goes.
  support::ScopedCurrentDirectory cwd{drive.hostRoot()};
};

TEST(ExchangeOptions, ImportAndExportTakeTwoFilesAndTheirOptions) {
  struct Case {
    Strings parameters;
    bool accepted;
  };
  // Two names are required and an export may name its format, but an import may not: its --format
  // is refused even with the valid value "ics".
  const std::vector<Case> cases{
      {{"--import", "A", "B"}, true},
      {{"--import", "A", "B", "--from", "1.1.2024", "--to", "31.1.2024", "--config", "X.CFG"}, true},
      {{"--import", "A"}, false},
      {{"--import", "A", "B", "--format", "ics"}, false},
      {{"--export", "A", "B.ICS", "--format", "ics", "--from", "1.1.2024"}, true},
      {{"--export", "A", "B", "--format", "pdf"}, false},
      {{"--export", "A", "--format", "txt"}, false},
  };
  for (const Case& c : cases) {
    BatchParse p = parseBatchOptions(c.parameters);
    EXPECT_EQ(p.options.has_value(), c.accepted) << c.parameters.size() << " " << c.parameters.back();
  }
  // The appointment file comes first and the target second; parsing leaves both names as typed.
  BatchParse p = parseBatchOptions({"--export", "A", "B", "--format", "dbf"});
  ASSERT_TRUE(p.options);
  EXPECT_EQ(p.options->command, BatchCommand::exportFile);
  EXPECT_EQ(p.options->file, "A");
  EXPECT_EQ(p.options->otherFile, "B");
  EXPECT_EQ(p.options->format, "dbf");
}

TEST_F(ExchangeCommandsTest, ImportMakesTheFileAndSkipsCollisionsWhenRunAgain) {
  write("IN.TXT", "20240305,\"09:00\",\"Zahnarzt\"\r\n20240306,\"\",\"Geburtstag\"\r\n");
  testing::BatchRun first = run({"--import", "PRIVAT", "IN.TXT"});
  EXPECT_EQ(first.code, 0) << first.err;
  EXPECT_EQ(first.out, "2 Termine eingelesen!\n");
  // The timed Zahnarzt collides with the one stored before and is passed over, while Geburtstag is
  // stored again: 1 read, 1 skipped, and three lines in the list below.
  testing::BatchRun again = run({"--import", "PRIVAT", "IN.TXT"});
  // An appointment without a time never collides.
  EXPECT_EQ(again.code, 0) << again.err;
  EXPECT_EQ(again.out, "1 Termine eingelesen!\n1 Termine übergangen\n");
  testing::BatchRun list = run({"--list", "PRIVAT"});
  EXPECT_EQ(list.out, " 5. 3. 2024, 09:00 Zahnarzt\n 6. 3. 2024,       Geburtstag\n 6. 3. 2024,       Geburtstag\n");
}

TEST_F(ExchangeCommandsTest, ImportFaultsEndWithTheirMessageAndKeepWhatCameBefore) {
  write("IN.TXT", "20240305,\"09:00\",\"eins\"\r\n2024030,\"\",\"kaputt\"\r\n20240307,\"\",\"drei\"\r\n");
  write("WAS.TXT", "irgendwas");
  struct Case {
    Strings parameters;
    int code;
    std::string out, err;
  };
  // The cases run in this order on one drive, so PRIVAT exists from the first case when the later
  // ones start.
  const std::vector<Case> cases{
      {{"--import", "PRIVAT", "IN.TXT"}, 2, "1 Termine eingelesen!\n", "Fehler in ASCII-Datei!\nZeile 2\n"},
      {{"--import", "PRIVAT", "FEHLT.TXT"}, 2, "", "Datei " + drive.dos("FEHLT.TXT") + " nicht gefunden!\n"},
      {{"--import", "PRIVAT", "WAS.TXT"}, 2, "", "Unbekanntes Dateiformat!\n"},
      {{"--import", "PRIVAT", "PRIVAT.TQ7"}, 2, "", "Aktuelle Datei kann nicht importiert werden!\n"},
      {{"--import", "PRIVAT", "IN.TXT", "--to", "gestern"}, 2, "", "Ungültiges Datum!\n"},
  };
  for (const Case& c : cases) {
    testing::BatchRun r = run(c.parameters);
    EXPECT_EQ(r.code, c.code) << c.parameters.back() << r.err;
    EXPECT_EQ(r.out, c.out) << c.parameters.back();
    EXPECT_EQ(r.err, c.err) << c.parameters.back();
  }
}

TEST_F(ExchangeCommandsTest, ExportByExtensionOrFormatAndPeriod) {
  write("MV4.CFG", "LADEKALENDER=DEUTSCH\r\n");  // the placeholders need a calendar
  write("IN.TXT", "20240305,\"09:00\",\"Er sagte \"\"ja\"\"\"\r\n20240306,\"\",\"%DWT\"\r\n20240401,\"\",\"April\"\r\n");
  ASSERT_EQ(run({"--import", "PRIVAT", "IN.TXT"}).code, 0);
  // The extension chooses the text format, and --to leaves out 1 April: two of the three
  // appointments remain.
  testing::BatchRun txt = run({"--export", "PRIVAT", "AUS.TXT", "--to", "31.3.2024"});
  EXPECT_EQ(txt.code, 0) << txt.err;
  EXPECT_EQ(txt.out, "2 Termine exportiert!\n");
  // Quotes inside a text are doubled again, and %DWT is written out as the weekday of 6 March
  // 2024.
  EXPECT_EQ(read("AUS.TXT"), "20240305,\"09:00\",\"Er sagte \"\"ja\"\"\"\r\n20240306,\"\",\"Mittwoch\"\r\n");
  // .LST stands for no format, so --format decides. The period includes its first day, 1 April.
  testing::BatchRun ics = run({"--export", "PRIVAT", "AUS.LST", "--format", "ics", "--from", "1.4.2024"});
  EXPECT_EQ(ics.out, "1 Termine exportiert!\n");
  EXPECT_NE(read("AUS.LST").find("SUMMARY:April\r\n"), std::string::npos);
  EXPECT_EQ(read("AUS.LST").find("SUMMARY:Mittwoch"), std::string::npos);
  testing::BatchRun copy = run({"--export", "PRIVAT", "KOPIE.TQ7"});
  EXPECT_EQ(copy.out, "3 Termine exportiert!\n");
  EXPECT_EQ(run({"--list", "KOPIE"}).out, run({"--list", "PRIVAT"}).out);

  struct Case {
    Strings parameters;
    int code;
    std::string err;
  };
  // Exit code 1 means that the period held nothing to export; the refused commands give 2.
  const std::vector<Case> cases{
      {{"--export", "PRIVAT", "AUS.LST"}, 2, "Dateiformat unbekannt: --format tq7, txt, dbf oder ics angeben!\n"},
      {{"--export", "PRIVAT", "K2.TQ7", "--from", "1.1.2024"}, 2,
       "Eine Termindatei wird nur ganz exportiert (ohne --from und --to)!\n"},
      {{"--export", "PRIVAT", "AUS.TXT", "--from", "1.1.2030"}, 1, "Datei ist leer!\n"},
      {{"--export", "FEHLT", "AUS.TXT"}, 2, "Datei FEHLT.TQ7: Datei nicht gefunden!\n"},
      {{"--export", "PRIVAT", "PRIVAT.TQ7"}, 2, "Datei " + drive.dos("PRIVAT.TQ7") + " ist die Quelle!\n"},
  };
  for (const Case& c : cases) {
    testing::BatchRun r = run(c.parameters);
    EXPECT_EQ(r.code, c.code) << c.parameters[2];
    EXPECT_EQ(r.err, c.err) << c.parameters[2];
  }
}

// A file for other programs is written under the name the user typed, as a shell
// user expects it (a script looks for termine.ics, not TERMINE.ICS); an appointment
// file, a pair of data and index, keeps the program's own names.
TEST_F(ExchangeCommandsTest, ExportWritesTheNameAsTyped) {
  write("IN.TXT", "20240305,\"09:00\",\"Zahnarzt\"\r\n");
  ASSERT_EQ(run({"--import", "PRIVAT", "IN.TXT"}).code, 0);
  std::filesystem::create_directory(drive.host("Ablage"));
  // The names mix upper and lower case, in the root and in a directory. Only .lst needs --format,
  // because its extension does not tell the format.
  for (const std::string name : {"aus.txt", "Termine.ics", "liste.dbf", "Ablage/aus.txt", "roh.lst", "tabelle.csv", "Daten.CSV"}) {
    Strings parameters{"--export", "PRIVAT", name};
    if (name.ends_with(".lst")) parameters.insert(parameters.end(), {"--format", "txt"});
    testing::BatchRun r = run(parameters);
    EXPECT_EQ(r.code, 0) << name << ": " << r.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(drive.host(name))) << name;
  }
  // A .csv is the comma-separated text, as a spreadsheet expects it.
  EXPECT_EQ(support::readHostFile(drive.host("tabelle.csv")), support::readHostFile(drive.host("aus.txt")));
  // Compared through --list rather than by host name, since an appointment file does not keep the
  // typed spelling.
  ASSERT_EQ(run({"--export", "PRIVAT", "kopie.tq7"}).code, 0);
  EXPECT_EQ(run({"--list", "kopie"}).out, run({"--list", "PRIVAT"}).out);
}

}  // namespace
}  // namespace batch
