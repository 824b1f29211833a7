// --print-year, --print-days and --print-list from the shell: what the printouts hold
// as text, in code page 437 and in UTF-8; the PDF files they draw, looked at page by
// page as images; the settings of a printer definition; the port when there is no
// --out; and every kind of bad input, which says why, exits with 2 and leaves no file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "batch/appointment_files.h"
#include "batch/batch_options.h"
#include "batch/batch_run.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "printing/print_files.h"
#include "printing/printer_definition.h"
#include "printing/render/pdf_image.h"
#include "storage/storage_status.h"
#include "support/host_files.h"
#include "support/scoped_env.h"
#include "support/temp_drive.h"

namespace batch {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using printing::render::pdf_testing::commandOutput;
using printing::render::pdf_testing::expectPageLooksLike;
using printing::render::pdf_testing::pdfInfo;
using printing::testing_support::readFile;
using testing::day;
using testing::Entry;
using testing::Strings;
namespace fs = std::filesystem;

// Drives the print commands through run() and checks what arrives on standard output, on error
// output and on the drive. The fixture supplies a German calendar, five appointments around 5
// January 2027 and a clock stopped on that day, which decides the default period and the names of
// generated files. Texts are searched for the parts that matter, PDF files are examined with
// outside tools and as page images, and filesIn() shows whether a command left anything behind.
// Tests that need other settings write a printer definition or replace MV4.CFG before they call
// run().
const char* const months[] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                              "Juli",   "August",  "September", "Oktober", "November", "Dezember"};

// A path that is missing or is no directory gives an empty list instead of an exception. The names
// are sorted because a directory is read in no fixed order, and callers compare whole lists.
std::vector<std::string> filesIn(const std::string& dir) {
  std::vector<std::string> names;
  if (!fs::is_directory(dir)) return names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Counts occurrences that do not overlap, going on behind the one just found. The part must not be
// empty: the search would then stay at one place and the loop would not end.
int count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// Members are built in the order of declaration, before SetUp runs: the drive has to come before
// the current directory and the data directory, which both take their paths from it. Each test
// gets a new fixture, so files, definitions and changes to MV4.CFG do not reach the next test.
class PrintCommands : public ::testing::Test {
 protected:
  // Puts the storage settings back to their initial state, since they outlive a single test, and
  // then fills the drive. The appointments on 3 and 7 January lie just outside the period most
  // often asked for, so a bound that is off by a day shows up.
  void SetUp() override {
    storage::initStorage();
    storage::setCurrentSettings(storage::initialSettings());
    support::writeHostFile(drive.host("MV4.CFG"), "LADEKALENDER=DEUTSCH\r\n");  // dates as installed
    // Monday 4 to Wednesday 6 January 2027, one before and one after.
    testing::makeAppointmentFile(drive, "PRIVAT",
                                 {{day(3, 1, 2027), 11, 0, "Neujahrsempfang"},
                                  {day(4, 1, 2027), 9, 0, "Besprechung mit Anna"},
                                  {day(5, 1, 2027), -1, 0, "Bericht abgeben"},
                                  {day(6, 1, 2027), 14, 30, "Zahnarzt Dr. Grün"},
                                  {day(7, 1, 2027), 8, 15, "Zahnarzt, zweiter Termin"}});
  }

  // The parameters are converted to code page 437 in either case; utf8 concerns the output and
  // stands for the locale of the shell.
  testing::BatchRun run(const Strings& utf8Parameters, bool utf8 = true) {
    Strings parameters;
    for (const std::string& p : utf8Parameters) parameters.push_back(platform::utf8ToCp437(p));
    return testing::runBatchInMemory(parameters, utf8);
  }

  // A printer definition of the settings on the drive.
  void writeDefinition(const std::string& name, const printing::PrintSettings& settings) {
    // A failing ASSERT_TRUE returns from this helper and not from the test, which runs on without
    // the definition.
    ASSERT_TRUE(printing::writePrinterDefinition(settings, drive.dos(name)));
  }

  support::ScopedEnv programDirectory{"MV4DIR", MOLVENDA_PROGRAM_DIR};  // the shipped calendars and drivers
  support::TempDrive drive;
  support::ScopedCurrentDirectory cwd{drive.hostRoot()};
  // Printouts for an unmapped port go below this directory, so they land on the temporary drive
  // and not in the home of whoever runs the tests.
  support::ScopedEnv data{"XDG_DATA_HOME", drive.host("data")};
  // A null value leaves the variable unset, so a port mapping in the environment of the developer
  // has no effect here.
  support::ScopedEnv lpt1{"MV4_LPT1", nullptr};
  // The time becomes part of generated file names: 14:30:12 on this day gives "2027-01-05-143012".
  platform::ScopedClock clock{{2027, 1, 5, 14, 30, 12, 0}};
};

// ---- the year calendar

TEST_F(PrintCommands, TheYearCalendarReadsInTheShell) {
  const testing::BatchRun r = run({"--print-year", "DEUTSCH", "2027", "--driver", "TEXT.Q7P", "--out", "-"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The blanks on both sides make the month a word of its own, as in a heading.
  for (const char* month : months) EXPECT_THAT(r.out, HasSubstr(std::string(" ") + month + " ")) << month;
  // A row of three months has one line of week numbers: the year begins in week 53
  // of 2026 and ends in week 52.
  EXPECT_EQ(count(r.out, "Woche:"), 4);
  // January 2027 begins on a Friday, still in week 53. February begins on a Monday and has 28
  // days, so it fills weeks 5 to 8 exactly and has one column less than its neighbours.
  EXPECT_THAT(r.out, HasSubstr("Woche: ║ 53  1  2  3  4   │  5  6  7  8      │  9 10 11 12 13   ║"));
  EXPECT_THAT(r.out, HasSubstr("│ 48 49 50 51 52   ║"));
  // The first Sunday of January is the 3rd. February and March both begin on a Monday, so their
  // Sundays fall on the same dates, 7 to 28.
  EXPECT_THAT(r.out, HasSubstr("So.    ║  3 10 17 24 31   │  7 14 21 28      │  7 14 21 28      ║"));
  // The frame, and the holiday list in two columns.
  EXPECT_THAT(r.out, HasSubstr("╔══════════════════╤"));
  EXPECT_THAT(r.out, HasSubstr("╚══════════════════╧"));
  // Holidays with a fixed date stand beside those that move with the year: in 2027 Easter Sunday
  // is 28 March and Buß- und Bettag is 17 November.
  for (const char* holiday : {" 1.  1.: Neujahr", "28.  3.: Ostersonntag", " 3. 10.: Tag der Deutschen Einheit",
                              "17. 11.: Buß- und Bettag", "25. 12.: 1. Weihnachtstag"})
    EXPECT_THAT(r.out, HasSubstr(holiday));
  // Lines of text, no byte of the printer's: no carriage return, no escape code.
  EXPECT_EQ(r.out.find_first_of("\r\x1b"), std::string::npos);
}

// A file gets the printout as the driver made it: code page 437 with its carriage
// returns; so does standard output on a locale without UTF-8.
TEST_F(PrintCommands, AFileAndAPlainLocaleGetCodePage437) {
  // The driver is named without its extension here and with it in the test above; both forms find
  // TEXT.Q7P.
  const testing::BatchRun written = run({"--print-year", "DEUTSCH", "2027", "--driver", "TEXT", "--out", "jahr.txt"});
  ASSERT_EQ(written.code, 0) << written.err;
  EXPECT_EQ(written.out, "");
  EXPECT_EQ(written.err, "");
  const std::string bytes = readFile(drive.host("jahr.txt"));
  EXPECT_THAT(bytes, HasSubstr(std::string(" März "_cp)));
  EXPECT_THAT(bytes, HasSubstr(std::string("═╗"_cp) + "\r\n"));
  // The full list shows that the printout is the one new file and that nothing temporary stays.
  // Capitals sort before small letters, hence jahr.txt at the end.
  EXPECT_EQ(filesIn(drive.hostRoot()), (std::vector<std::string>{"MV4.CFG", "PRIVAT.TDX", "PRIVAT.TQ7", "jahr.txt"}));

  const testing::BatchRun plain = run({"--print-year", "DEUTSCH", "2027", "--driver", "TEXT", "--out", "-"}, false);
  ASSERT_EQ(plain.code, 0) << plain.err;
  // Byte for byte the same as the file, carriage returns included: without UTF-8, standard output
  // gets no conversion.
  EXPECT_EQ(plain.out, bytes);
}

// The printer's codes of the ESC/P driver go into the file and stay out of the text.
TEST_F(PrintCommands, ThePrinterDriversCodesGoIntoTheFileOnly) {
  // No driver and no definition are named, so the driver of the initial settings is used, and that
  // one sends escape codes.
  ASSERT_EQ(run({"--print-year", "DEUTSCH", "2027", "--out", "jahr.prn"}).code, 0);
  const std::string stream = readFile(drive.host("jahr.prn"));
  EXPECT_TRUE(stream.starts_with("\x1b@")) << "the init code";
  EXPECT_TRUE(stream.ends_with("\f\x1b@")) << "form feed and reset";
  // The same command with another target. On a UTF-8 locale standard output gets readable text,
  // from which the escape codes are removed.
  const testing::BatchRun shown = run({"--print-year", "DEUTSCH", "2027", "--out", "-"});
  ASSERT_EQ(shown.code, 0) << shown.err;
  EXPECT_EQ(shown.out.find('\x1b'), std::string::npos);
  EXPECT_THAT(shown.out, HasSubstr("2 0 2 7"));  // the title is printed wide
  EXPECT_THAT(shown.out, HasSubstr("Woche: ║ 53  1  2  3  4"));
}

TEST_F(PrintCommands, WithTheEscpDriverAPdfOfOnePage) {
  // The extension .pdf alone asks for a PDF; the same command with jahr.prn gives the raw printer
  // stream.
  const testing::BatchRun r = run({"--print-year", "DEUTSCH", "2027", "--out", "year.pdf"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(pdfInfo(drive.host("year.pdf"), "Pages"), "1");
  // -layout keeps words at their place on the page, and "-" sends the text to standard output. The
  // path is quoted because the command is a single string.
  const std::string text = commandOutput("pdftotext -layout '" + drive.host("year.pdf") + "' -");
  for (const char* part : {"Januar", "Dezember", "Woche:", "Neujahr", "Silvester"}) EXPECT_THAT(text, HasSubstr(part));
  fs::create_directory(drive.host("scratch"));
  expectPageLooksLike(drive.host("year.pdf"), 1, "shell_year_calendar_2027", 60, drive.host("scratch"));
}

TEST_F(PrintCommands, TheSettingsOfAPrinterDefinitionAreUsed) {
  printing::PrintSettings settings;
  settings.yearFrame = 0;
  settings.yearWeekNumbers = 0;
  settings.yearHolidays = 2;  // none
  settings.yearLeftMargin = 0;
  settings.driverFileName = "TEXT.Q7P";
  // A printer definition has the extension .PDF too, but it holds settings and is no document.
  // --definition OHNE finds it without the extension.
  writeDefinition("OHNE.PDF", settings);
  const testing::BatchRun r = run({"--print-year", "DEUTSCH", "2027", "--definition", "OHNE", "--out", "-"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("Januar"));
  EXPECT_THAT(r.out, Not(HasSubstr("║")));
  EXPECT_THAT(r.out, Not(HasSubstr("Woche:")));
  EXPECT_THAT(r.out, Not(HasSubstr("Neujahr")));
  // With neither frame nor margin the name of the weekday is the first thing on its line.
  EXPECT_THAT(r.out, HasSubstr("\nMo.    "));  // the margin of 0

  // MV4.CFG names it too; --driver goes before the definition's driver.
  support::writeHostFile(drive.host("MV4.CFG"), "DRUCKERDEFINITION=OHNE\r\n");
  // This MV4.CFG replaces the one from SetUp, so no calendar is loaded from it; the year calendar
  // still prints, as its calendar is named on the command line.
  const testing::BatchRun named = run({"--print-year", "DEUTSCH", "2027", "--out", "-"});
  EXPECT_EQ(named.out, r.out);
  // The definition asks for TEXT, which writes no escape codes. The code at the start of the file
  // proves that ESCP from the command line was used.
  ASSERT_EQ(run({"--print-year", "DEUTSCH", "2027", "--driver", "ESCP", "--out", "jahr.prn"}).code, 0);
  EXPECT_TRUE(readFile(drive.host("jahr.prn")).starts_with("\x1b@"));
}

// ---- the daily overview and the list

TEST_F(PrintCommands, TheDailyOverviewOfAPeriod) {
  // Both ends of the period count: the 4th and the 6th are printed, the 3rd and the 7th are not.
  const testing::BatchRun r =
      run({"--print-days", "PRIVAT", "--from", "4.1.2027", "--to", "6.1.2027", "--driver", "TEXT", "--out", "-"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_THAT(r.out, HasSubstr("Januar 2027"));
  EXPECT_THAT(r.out, HasSubstr(" 4. (Montag)"));
  EXPECT_THAT(r.out, HasSubstr(" 6. (Mittwoch)"));
  EXPECT_THAT(r.out, HasSubstr("09:00 Besprechung mit Anna"));  // the time printed over the text's line
  EXPECT_THAT(r.out, HasSubstr("Bericht abgeben"));
  EXPECT_THAT(r.out, HasSubstr("14:30 Zahnarzt Dr. Grün"));
  EXPECT_THAT(r.out, Not(HasSubstr("Neujahrsempfang")));
  EXPECT_THAT(r.out, Not(HasSubstr("zweiter Termin")));

  // Without --from and --to the period of the settings: by default today, 5 January.
  const testing::BatchRun today = run({"--print-days", "PRIVAT", "--driver", "TEXT", "--out", "-"});
  ASSERT_EQ(today.code, 0) << today.err;
  EXPECT_THAT(today.out, HasSubstr(" 5. (Dienstag)"));
  EXPECT_THAT(today.out, HasSubstr("Bericht abgeben"));
  EXPECT_THAT(today.out, Not(HasSubstr("Anna")));
  // ... or the one a definition saved.
  printing::PrintSettings settings;
  // Day numbers saved with the definition take the place of today. The clock still stands on the
  // 5th, so "Bericht abgeben" from that day must be missing.
  settings.overviewFrom = day(6, 1, 2027);
  settings.overviewTo = day(7, 1, 2027);
  writeDefinition("TAGE.PDF", settings);
  const testing::BatchRun saved =
      run({"--print-days", "PRIVAT", "--definition", "TAGE", "--driver", "TEXT", "--out", "-"});
  ASSERT_EQ(saved.code, 0) << saved.err;
  EXPECT_THAT(saved.out, HasSubstr("Zahnarzt Dr. Grün"));
  EXPECT_THAT(saved.out, HasSubstr("Zahnarzt, zweiter Termin"));
  EXPECT_THAT(saved.out, Not(HasSubstr("Bericht")));
}

// Two pages: the month changes between 30 January and 2 February, and the daily
// overview feeds a new page at each month.
TEST_F(PrintCommands, TheDailyOverviewAsAPdfLooksAsStored) {
  // Two days on either side of the change of month, among them one without a time and one with a
  // long text, so that the stored pages cover these forms as well.
  testing::makeAppointmentFile(drive, "MONAT",
                               {{day(30, 1, 2027), 10, 0, "Abgabe der Steuererklärung beim Finanzamt in der Stadt"},
                                {day(31, 1, 2027), -1, 0, "Geburtstag von Tante Käthe"},
                                {day(1, 2, 2027), 18, 30, "Elternabend"},
                                {day(2, 2, 2027), 7, 45, "Zug nach Hamburg"}});
  const testing::BatchRun r =
      run({"--print-days", "MONAT", "--from", "30.1.2027", "--to", "2.2.2027", "--out", "tage.pdf"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Stops the test if the number of pages is wrong, because the image check below asks for page 2.
  ASSERT_EQ(pdfInfo(drive.host("tage.pdf"), "Pages"), "2");
  fs::create_directory(drive.host("scratch"));
  expectPageLooksLike(drive.host("tage.pdf"), 1, "shell_daily_overview_page1", 40, drive.host("scratch"));
  expectPageLooksLike(drive.host("tage.pdf"), 2, "shell_daily_overview_page2", 40, drive.host("scratch"));
}

TEST_F(PrintCommands, TheListOfAPeriodOrASearch) {
  // The options are added to a common command. "printed" lists texts that must appear and "left"
  // those that must not.
  struct Case {
    Strings options;
    std::vector<const char*> printed, left;
  };
  // A search ignores case unless --case is given: "zahnarzt" finds both dentist appointments. With
  // --to 6.1.2027 the one on the 7th drops out, so text and period apply together. Without options
  // the whole file is printed.
  const Case cases[] = {
      {{"--from", "4.1.2027", "--to", "5.1.2027"}, {"Besprechung mit Anna", "Bericht abgeben"},
       {"Neujahrsempfang", "Zahnarzt"}},
      {{"--text", "zahnarzt"}, {"14:30 Zahnarzt Dr. Grün", "08:15 Zahnarzt, zweiter Termin"}, {"Anna", "Bericht"}},
      {{"--text", "zahnarzt", "--to", "6.1.2027"}, {"Zahnarzt Dr. Grün"}, {"zweiter"}},
      {{"--text", "Dr. Grün", "--case"}, {"Zahnarzt Dr. Grün"}, {"zweiter"}},
      {{}, {"Neujahrsempfang", "Besprechung mit Anna", "zweiter Termin"}, {}},
  };
  for (const Case& c : cases) {
    Strings parameters{"--print-list", "PRIVAT", "--driver", "TEXT", "--out", "-"};
    parameters.insert(parameters.end(), c.options.begin(), c.options.end());
    SCOPED_TRACE(::testing::PrintToString(c.options));
    const testing::BatchRun r = run(parameters);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_THAT(r.out, HasSubstr("Januar 2027"));  // the head of the month
    for (const char* part : c.printed) EXPECT_THAT(r.out, HasSubstr(part));
    for (const char* part : c.left) EXPECT_THAT(r.out, Not(HasSubstr(part)));
  }
  // Nothing found: nothing printed, nothing written.
  const testing::BatchRun none = run({"--print-list", "PRIVAT", "--text", "Urlaub", "--out", "liste.pdf"});
  // Exit code 1 says that nothing matched, as distinct from 2 for bad input. The PDF is not even
  // created.
  EXPECT_EQ(none.code, 1);
  EXPECT_EQ(none.err, "Keine Termine gefunden!\n");
  EXPECT_FALSE(fs::exists(drive.host("liste.pdf")));
}

// ---- where the printout goes without --out

TEST_F(PrintCommands, WithoutOutThePortOfTheSettingsAndItsFileIsNamed) {
  fs::create_directory(drive.host("aus"));
  printing::PrintSettings toFile;
  // A port name may be the path of a file; the raw printout then goes straight into it.
  toFile.portName = drive.dos("DRUCK.PRN");
  writeDefinition("DATEI.PDF", toFile);
  struct Case {
    const char* what;
    std::string lpt1;  // empty: unmapped
    Strings more;
    std::string file;  // the file named, which holds the printout
  };
  // "pdf:" and a directory puts a PDF with a generated name there. An unmapped LPT1 does the same
  // below the data directory, and the third case shows that the port of a definition is followed
  // without any mapping.
  const Case cases[] = {
      {"LPT1 mapped to pdf:", "pdf:" + drive.host("aus"), {}, drive.host("aus/ausdruck-2027-01-05-143012.pdf")},
      {"an unmapped LPT1", "", {}, drive.host("data/molvenda/ausdruck-2027-01-05-143012.pdf")},
      {"the definition's port", "", {"--definition", "DATEI"}, drive.host("DRUCK.PRN")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Lives for one round of the loop and then restores the variable, so a mapping does not reach
    // the next case.
    support::ScopedEnv mapped("MV4_LPT1", c.lpt1.empty() ? nullptr : c.lpt1.c_str());
    Strings parameters{"--print-year", "DEUTSCH", "2027"};
    parameters.insert(parameters.end(), c.more.begin(), c.more.end());
    const testing::BatchRun r = run(parameters);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    // The name of the file goes to error output, which leaves standard output empty for a caller
    // that reads it.
    EXPECT_EQ(r.err, "Der Ausdruck steht in der Datei\n" + c.file + "\n");
    if (c.file.ends_with(".pdf"))
      EXPECT_EQ(pdfInfo(c.file, "Pages"), "1");
    else
      EXPECT_THAT(readFile(c.file), HasSubstr("Neujahr"));
  }
  EXPECT_THAT(readFile(drive.host("data/molvenda/LPT1.PRN")), HasSubstr("Neujahr"));  // kept beside its PDF
}

// ---- bad input

TEST_F(PrintCommands, BadInputSaysWhyAndLeavesNoFile) {
  printing::PrintSettings settings;
  writeDefinition("GUT.PDF", settings);
  // A valid definition serves as the model for two damaged ones: half of it, and the whole with
  // one byte more. Both must be refused, so extra bytes count as damage just like missing ones.
  const std::string whole = readFile(drive.host("GUT.PDF"));
  support::writeHostFile(drive.host("KURZ.PDF"), whole.substr(0, whole.size() / 2));
  support::writeHostFile(drive.host("LANG.PDF"), whole + "x");
  support::writeHostFile(drive.host("KAPUTT.Q7P"), "MV4 Treiber\r\n");
  // This definition is valid in itself but names a driver that does not exist, so the message has
  // to be about the driver file.
  settings.driverFileName = "WEG.Q7P";
  writeDefinition("OHNETREIBER.PDF", settings);
  // Loads no calendar. The case that uses it also has the date 32.1.2027 and must still be told
  // about the date.
  support::writeHostFile(drive.host("LEER.CFG"), "VORANZEIGE=3\r\n");
  // A plain file standing where the path "datei/out.pdf" needs a directory.
  support::writeHostFile(drive.host("datei"), "kein Verzeichnis");
  struct Case {
    Strings parameters;  // the output is "out.pdf" unless they name another
    const char* saying;
  };
  // The cases run from definition and driver over year, calendar and target to dates and options
  // that do not belong to the command. Messages are compared in part, since some of them also hold
  // a path.
  const Case cases[] = {
      {{"--print-year", "DEUTSCH", "2027", "--definition", "KURZ"}, "Ungültige Definitionsdatei!"},
      {{"--print-year", "DEUTSCH", "2027", "--definition", "LANG.PDF"}, "Ungültige Definitionsdatei!"},
      {{"--print-year", "DEUTSCH", "2027", "--definition", "FEHLT"}, "Datei FEHLT.PDF: Datei nicht gefunden!"},
      {{"--print-year", "DEUTSCH", "2027", "--definition", "OHNETREIBER"}, "WEG.Q7P: Datei nicht gefunden!"},
      {{"--print-year", "DEUTSCH", "2027", "--driver", "KAPUTT"}, "Gewählter Druckertreiber ist ungültig!"},
      {{"--print-year", "DEUTSCH", "2027", "--driver", "FEHLT"}, "FEHLT: Datei nicht gefunden!"},
      {{"--print-year", "DEUTSCH", "3000"}, "Ungültiger Parameter! (3000)"},
      {{"--print-year", "DEUTSCH", "20x7"}, "Ungültiger Parameter! (20x7)"},
      {{"--print-year", "FEHLT", "2027"}, "Datei FEHLT.CX3: Datei nicht gefunden!"},
      {{"--print-year", "DEUTSCH", "2027", "--out", "fehlt/out.txt"}, "Datei fehlt/out.txt: Pfad nicht gefunden!"},
      {{"--print-year", "DEUTSCH", "2027", "--out", "datei/out.pdf"}, "kann keine Datei angelegt werden"},
      {{"--print-days", "PRIVAT", "--config", "LEER.CFG", "--from", "32.1.2027"}, "Ungültiges Datum!"},
      {{"--print-days", "FEHLT", "--to", "6.1.2027"}, "Datei FEHLT.TQ7: Datei nicht gefunden!"},
      {{"--print-list", "PRIVAT", "--definition", "FEHLT"}, "Datei FEHLT.PDF: Datei nicht gefunden!"},
      {{"--print-year", "DEUTSCH"}, "Ungültiger Parameter! (--print-year)"},
      {{"--print-year", "DEUTSCH", "2027", "--from", "1.1.2027"}, "Ungültiger Parameter! (--from)"},
      {{"--print-days", "PRIVAT", "--text", "x"}, "Ungültiger Parameter! (--text)"},
      {{"--print-list", "PRIVAT", "--out", "out.pdf", "--definition"}, "Ungültiger Parameter! (--definition)"},
      {{"--print-list", "PRIVAT", "--out", ""}, "Ungültiger Parameter! (--out)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.parameters));
    support::writeHostFile(drive.host("out.pdf"), "der letzte Ausdruck");
    // Taken after out.pdf is written, so the old printout belongs to the expected state.
    const std::vector<std::string> before = filesIn(drive.hostRoot());
    Strings parameters = c.parameters;
    // A case with its own --out is left as it is. The one ending in "--definition" needs this: an
    // added "--out" would stand where the missing value belongs, and the case would test something
    // else.
    if (std::find(parameters.begin(), parameters.end(), "--out") == parameters.end())
      parameters.insert(parameters.end(), {"--out", "out.pdf"});
    const testing::BatchRun r = run(parameters);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, HasSubstr(c.saying));
    // The target existed before the command, and a failed one must leave its old contents
    // untouched.
    EXPECT_EQ(readFile(drive.host("out.pdf")), "der letzte Ausdruck");
    EXPECT_EQ(filesIn(drive.hostRoot()), before);
    EXPECT_TRUE(filesIn(drive.host("datei")).empty());
  }
}

// A job that stops on the way (here at a note that cannot be read) writes nothing.
TEST_F(PrintCommands, AJobThatStopsWritesNothing) {
  // The last value of the entry is the number of its note, which leads to the file 00000001.NTZ.
  testing::makeAppointmentFile(drive, "NOTIZ", {{day(4, 1, 2027), 9, 0, "Mit Notiz", 0, false, std::nullopt, 1}});
  // A directory cannot be read as a file by any user, so the failure also occurs when the tests
  // run as root, whom file permissions would not stop.
  fs::create_directories(drive.host("NOTIZ/00000001.NTZ"));  // a directory where the note should be
  for (const char* command : {"--print-days", "--print-list"}) {
    SCOPED_TRACE(command);
    support::writeHostFile(drive.host("out.pdf"), "der letzte Ausdruck");
    const testing::BatchRun r = run({command, "NOTIZ", "--from", "4.1.2027", "--to", "4.1.2027", "--out", "out.pdf"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, HasSubstr("00000001.NTZ"));
    EXPECT_EQ(readFile(drive.host("out.pdf")), "der letzte Ausdruck");
  }
}

// Without a calendar the overview and the list have no dates; the message says how
// to load one.
TEST_F(PrintCommands, WithoutACalendarTheOverviewAndTheListSaySo) {
  // Replaces the configuration from SetUp, which loads the German calendar.
  support::writeHostFile(drive.host("MV4.CFG"), "VORANZEIGE=3\r\n");
  for (const char* command : {"--print-days", "--print-list"}) {
    SCOPED_TRACE(command);
    const testing::BatchRun r = run({command, "PRIVAT", "--out", "out.txt"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err,
              "Kein Kalender geladen!\n"
              "Einen Kalender lädt LadeKalender=<Kalenderdatei> in MV4.CFG oder in der Datei von --config.\n");
    EXPECT_FALSE(fs::exists(drive.host("out.txt")));
  }
  // The year calendar needs only its own.
  EXPECT_EQ(run({"--print-year", "DEUTSCH", "2027", "--out", "out.txt"}).code, 0);
}

// A directory its user may not write into: the printout is refused there and nothing
// is left. Root writes anywhere, so the command runs in a child that has given up root.
TEST_F(PrintCommands, ADirectoryWithoutWriteAccessGetsTheMessage) {
  // Opens the drive to the child, which may run as another user, so that the directory below is
  // the one place that refuses it.
  ASSERT_EQ(::chmod(drive.hostRoot().c_str(), 0777), 0);
  // The umask can take rights away but not add any, so the directory has no write permission
  // whatever the umask is.
  ASSERT_EQ(::mkdir(drive.host("nurlesen").c_str(), 0555), 0);
  // The block runs in a child process, so giving up root does not affect the tests that follow.
  // The group is changed before the user, because after setuid the right to change it is gone.
  // Exit code 100 means that root could not be given up; _exit ends the child at once without
  // running exit handlers.
  EXPECT_EXIT(
      {
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
        int failed = 0;
        for (const char* out : {"nurlesen/jahr.txt", "nurlesen/jahr.pdf"}) {
          // Each kind of failure sets its own bit, and the sum is the exit code: 1 for a wrong
          // code, 2 for a missing message, 4 for a file left behind. A result of 3 thus means that
          // the code and the message were both wrong.
          const testing::BatchRun r = run({"--print-year", "DEUTSCH", "2027", "--out", out});
          if (r.code != 2) failed |= 1;
          if (r.err.find("verweigert") == std::string::npos) failed |= 2;
        }
        if (!filesIn(drive.host("nurlesen")).empty()) failed |= 4;
        ::_exit(failed);
      },
      ::testing::ExitedWithCode(0), "");
}

// ---- the command line

TEST(PrintOptions, EachPrintCommandTakesItsOptions) {
  // Gives --print-list its full set of options at once. The parser keeps dates and names as text;
  // a date is judged when the command runs, with its own message.
  BatchParse p = parseBatchOptions({"--print-list", "PRIVAT", "--from", "1.1.2027", "--to", "2.1.2027", "--text", "x",
                                    "--case", "--definition", "D", "--driver", "T", "--out", "-", "--config", "C"});
  ASSERT_TRUE(p.options) << p.error;
  EXPECT_EQ(p.options->command, BatchCommand::printList);
  EXPECT_EQ(p.options->file, "PRIVAT");
  EXPECT_EQ(p.options->from, "1.1.2027");
  EXPECT_EQ(p.options->to, "2.1.2027");
  EXPECT_EQ(p.options->text, "x");
  EXPECT_TRUE(p.options->caseSensitive);
  EXPECT_EQ(p.options->definitionFile, "D");
  EXPECT_EQ(p.options->driverFile, "T");
  EXPECT_EQ(p.options->outFile, "-");
  EXPECT_EQ(p.options->configFile, "C");
  // The year also stays text here, so "20x7" is not a matter of the option's presence but of its
  // later use.
  p = parseBatchOptions({"--print-year", "DEUTSCH", "2027", "--out", "x.pdf"});
  ASSERT_TRUE(p.options) << p.error;
  EXPECT_EQ(p.options->command, BatchCommand::printYear);
  EXPECT_EQ(p.options->yearOrDate, "2027");
  p = parseBatchOptions({"--print-days", "PRIVAT", "--from", "1.1.2027"});
  ASSERT_TRUE(p.options) << p.error;
  EXPECT_EQ(p.options->command, BatchCommand::printDays);
}

TEST(PrintOptions, TheHelpNamesThem) {
  const std::string help = platform::cp437ToUtf8(batchHelpText());
  EXPECT_THAT(help, HasSubstr("molvenda --print-year <Kalenderdatei> <Jahr> [--out <Datei>]\n"));
  EXPECT_THAT(help, HasSubstr("molvenda --print-days <Termindatei> [--from <Datum>] [--to <Datum>]\n"));
  EXPECT_THAT(help, HasSubstr("molvenda --print-list <Termindatei> [--from <Datum>] [--to <Datum>]\n"));
  EXPECT_THAT(help, HasSubstr("[--definition <Druckerdefinition>]\n"));
  EXPECT_THAT(help, HasSubstr("[--driver <Druckertreiber>] [--config <Datei>]\n"));
  // Each line fits a terminal of 80 columns.
  std::size_t start = 0;
  // Lines are measured in code page 437, where a character is one byte; in UTF-8 an umlaut would
  // count twice. The longest line allowed has 79 characters.
  for (std::size_t end = help.find('\n'); end != std::string::npos; start = end + 1, end = help.find('\n', start))
    EXPECT_LT(platform::utf8ToCp437(help.substr(start, end - start)).size(), 80u) << help.substr(start, end - start);
}

}  // namespace
}  // namespace batch
