// Printer streams drawn into PDF files, looked at as images (pdftoppm) and read back
// by pdfinfo; the streams it refuses and the files it never leaves half-written.
#include "printing/render/stream_to_pdf.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "pdf_image.h"
#include "printing/print_files.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "printing/driver_file.h"
#include "printing/printer_driver.h"
#include "printing/render/paper_size.h"
#include "support/small_drive.h"
#include "support/temp_drive.h"

namespace printing::render {
namespace {

using namespace pdf_testing;
using printing::testing_support::readFile;
using Status = RenderResult::Status;
using ::testing::HasSubstr;

const std::string esc = "\x1b";
std::string on(char code) { return esc + code; }
// Builds a three-byte sequence: ESC, the code letter and the value as one raw byte, not as digits.
// set('C', 72) gives 1B 43 48. Tests below that cut a code out of a job rely on this length of 3.
std::string set(char code, int value) { return esc + code + static_cast<char>(value); }
// The appended pieces have to be std::string, because operator+ on a string does not take a
// string_view. One character becomes one byte, which the byte counts in the tests below depend on.
std::string cp(std::string_view cp437) { return std::string(cp437); }

// A hand-made job of the built-in driver: a tall, wide, bold title; a frame with an
// overprinted junction; every attribute; Elite and Pica; draft and NLQ; and a
// second page after the form feed.
std::string framedTwoPageJob() {
  // The job opens with ESC @ and closes with the same code after the last form feed. The checked
  // renderer looks for both ends: a job without the first is refused as another driver's, one
  // without the last as truncated.
  std::string s = on('@') + on('P') + set('x', 1) + set('C', 72) + "\r     \r\n     \r\n     ";
  s += "       " + on('G') + set('W', 1) + on('E') + set('w', 1) + " 2027" + set('w', 0) + on('F') + set('W', 0) +
       on('H') + "\r\n\r\n     ";
  s += "       " + cp("╔══════════════════╤══════════════════╗"_cp) + "\r\n     ";
  s += "       " + cp("║"_cp) + " " + set('-', 1) + on('E') + "Januar" + on('F') + set('-', 0) +
       std::string(11, ' ') + cp("│"_cp) + " " + on('4') + "Februar" + on('5') + std::string(10, ' ') +
       cp("║"_cp) + "\r\n     ";
  // Draft is switched on just for the numbers of the right-hand month and NLQ comes back before
  // the frame character, so one line carries both qualities.
  s += "Mo.    " + cp("║"_cp) + "  4 11 18 25      " + cp("│"_cp) + set('x', 0) + "  1  8 15 22      " +
       set('x', 1) + cp("║"_cp) + "\r\n     ";
  // The backspace steps back one column, so ╦ is printed over ╧ and the two together form the
  // crossing. The pair takes up a single column, and the rest of the frame stays aligned.
  s += "       " + cp("╠══════════════════╧"_cp) + "\b" + cp("╦══════════════════╝"_cp) + "\r\n     ";
  s += "Unterstrichen: " + set('-', 1) + "auch die Leerzeichen" + set('-', 0) + "\r\n     ";
  s += on('M') + "Elite: 12 Zeichen je Zoll" + on('P') + "\r\n     ";
  s += "Pica: 10 Zeichen je Zoll, " + on('G') + "Schatten" + on('H') + "\r\n     ";
  // The first form feed ends page one, the second ends page two. Nothing printable follows the
  // second, so the job counts as two pages and not three.
  s += "\f     Seite 2: " + cp("äöüß ÄÖÜ ─│┌┐└┘├┤┬┴┼ ░▒▓█"_cp) + "\r\n     \f" + on('@');
  return s;
}

class RenderToPdf : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return drive.host(name); }
  // Every file in the directory, by name.
  std::vector<std::string> filesIn(const std::string& dir) const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // directory_iterator promises no order, so the names are sorted to let tests compare them with
    // a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }

  // The fixture is built anew for every test, so the drive starts without files of earlier tests,
  // and a listing of its root shows what this test left there.
  support::TempDrive drive;
  // Apart from the paper the options keep their defaults, and by default the stream is checked
  // against its driver. Tests that want it drawn unchecked make their own options and clear
  // checkStream.
  RenderOptions a4{a4Paper()};
};

TEST_F(RenderToPdf, AFramedJobOfTwoPagesLooksAsStored) {
  const RenderResult r = renderStreamToPdf(framedTwoPageJob(), builtInDriver(), path("jahr.pdf"), a4);
  ASSERT_EQ(r.status, Status::rendered) << r.message;
  EXPECT_EQ(r.file, path("jahr.pdf"));
  EXPECT_EQ(r.pages, 2);
  EXPECT_EQ(pdfInfo(path("jahr.pdf"), "Pages"), "2");
  EXPECT_THAT(pdfInfo(path("jahr.pdf"), "Page size"), HasSubstr("(A4)"));
  std::filesystem::create_directory(path("scratch"));
  // Page one carries the frame, the attributes and the pitches, page two the umlauts, line and
  // shading characters. Both are compared, since the page count alone says nothing about what was
  // drawn.
  expectPageLooksLike(path("jahr.pdf"), 1, "framed_job_page1", 25, path("scratch"));
  expectPageLooksLike(path("jahr.pdf"), 2, "framed_job_page2", 25, path("scratch"));
}

// The comparison must see a fault as small as a missing underline, a frame junction
// drawn as the plain line or one number in NLQ instead of draft.
TEST_F(RenderToPdf, TheImageComparisonSeesSmallFaults) {
  std::filesystem::create_directory(path("scratch"));
  std::string noUnderline = framedTwoPageJob();
  // The underline code occurs earlier too, before "Januar", so the search includes the word after
  // it to hit the right one. The three bytes removed are the whole code, and the later switch-off
  // then has nothing to end.
  noUnderline.replace(noUnderline.find(set('-', 1) + "auch"), 3, "");
  std::string plainJunction = framedTwoPageJob();
  // Two bytes go, the backspace and the ╦. Together they moved the print position by nothing, so
  // the rest of the line keeps its place and the junction alone differs.
  plainJunction.replace(plainJunction.find("\b" + cp("╦"_cp)), 2, "");
  std::string nlq = framedTwoPageJob();
  // Without the switch to draft, the NLQ set at the start of the job simply stays on for these
  // numbers.
  nlq.replace(nlq.find(set('x', 0) + "  1"), 3, "");
  ASSERT_EQ(renderStreamToPdf(framedTwoPageJob(), builtInDriver(), path("good.pdf"), a4).status, Status::rendered);
  const GreyImage good = pageImage(path("good.pdf"), 1, 100, path("scratch"));
  // Each faulty job must still render, because the fault lies in the look and not in the stream.
  // All three write to the same bad.pdf, so this also needs an existing file to be replaced.
  for (const std::string& faulty : {noUnderline, plainJunction, nlq}) {
    ASSERT_EQ(renderStreamToPdf(faulty, builtInDriver(), path("bad.pdf"), a4).status, Status::rendered);
    EXPECT_GT(differingPixels(good, pageImage(path("bad.pdf"), 1, 100, path("scratch"))), 40);
  }
}

TEST_F(RenderToPdf, ThePaperIsTheLocalesA4OrLetter) {
  struct Case {
    int width, height;
    const char* name;
  };
  // 216 x 356 has the width of Letter but not its height and falls back to A4, so both measures
  // have to match. 0 x 0, a locale that names no paper, gives A4 as well.
  for (const Case& c : {Case{210, 297, "A4"}, Case{216, 279, "Letter"}, Case{216, 356, "A4"}, Case{0, 0, "A4"}})
    EXPECT_EQ(paperOfMillimetres(c.width, c.height).name, c.name) << c.width << " x " << c.height;
  // The test runs in a C or C.UTF-8 locale, whose paper is A4.
  EXPECT_EQ(localePaper().name, "A4");

  const RenderResult r =
      renderStreamToPdf(framedTwoPageJob(), builtInDriver(), path("letter.pdf"), RenderOptions{letterPaper()});
  ASSERT_EQ(r.status, Status::rendered) << r.message;
  // PDF sizes are in points, 72 to the inch: 8.5 x 72 = 612 and 11 x 72 = 792.
  EXPECT_THAT(pdfInfo(path("letter.pdf"), "Page size"), HasSubstr("612 x 792"));
}

TEST_F(RenderToPdf, TheShippedDriversStreamsAreDrawn) {
  for (const char* name : {"ESCP", "ESCP2", "PROPRINT", "TEXT"}) {
    SCOPED_TRACE(name);
    PrinterDriver driver;
    ASSERT_TRUE(loadPrinterDriver(driver, std::string(MOLVENDA_PROGRAM_DIR) + "/" + name + ".Q7P"));
    using F = PrinterFunction;
    // As a job sends it: init, font, quality, page length, text with attributes, form feed, reset.
    const AttributeCodes bold = attributeCodes(driver, attrBold | attrUnderline);
    // The page length is a prefix followed by one value byte, here 48 hex = 72 lines. When a
    // driver has no such prefix, the byte must be left out too, or it would be printed as the
    // letter H.
    const std::string job = driver.code(F::initCode) + driver.code(F::picaCode) + driver.code(F::nlqOn) +
                            driver.code(F::pageLengthPrefix) + (driver.code(F::pageLengthPrefix).empty() ? "" : "\x48") +
                            "\r  " + bold.start + "Termine" + bold.end + "\r\n  " +
                            cp("╔══╗"_cp) + "\r\n  " + driver.code(F::formFeedCode) + driver.code(F::resetCode);
    const RenderResult r = renderStreamToPdf(job, driver, path(std::string(name) + ".pdf"), a4);
    EXPECT_EQ(r.status, Status::rendered) << r.message;
    EXPECT_EQ(pdfInfo(path(std::string(name) + ".pdf"), "Pages"), "1");
  }
}

TEST_F(RenderToPdf, A100PageStreamBecomesA100PagePdf) {
  // The page length is 72 lines and each page holds 60, so the form feeds alone break the pages.
  // The hundredth is followed by nothing but the reset, which must not open page 101.
  std::string s = on('@') + set('C', 72) + "\r";
  for (int page = 0; page < 100; ++page) {
    for (int line = 0; line < 60; ++line) s += "10:00 Besprechung im Werkzeugarten " + std::to_string(line) + "\r\n";
    s += "\f";
  }
  s += on('@');
  const RenderResult r = renderStreamToPdf(s, builtInDriver(), path("lang.pdf"), a4);
  ASSERT_EQ(r.status, Status::rendered) << r.message;
  EXPECT_EQ(r.pages, 100);
  EXPECT_EQ(pdfInfo(path("lang.pdf"), "Pages"), "100");
}

// The expected text is kept as UTF-8 and converted to code page 437 before the comparison, because
// the renderer's messages are in that code page.
struct RefusedCase {
  const char* what;
  std::string stream;
  PrinterDriver driver;
  Status status;
  const char* saying;
};

std::string randomBytes(std::size_t n) {
  // The seed is fixed and the C++ standard defines the output of mt19937, so every run tests the
  // same bytes and a failure can be repeated.
  std::mt19937 random(18);
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += static_cast<char>(random() & 0xff);
  return s;
}

// A stream its driver cannot have made is refused with its reason, and neither a new
// file nor a half-written one is left: an earlier file of that name stays as it was.
TEST_F(RenderToPdf, AStreamThatDoesNotFitItsDriverIsRefused) {
  // No file is loaded into the text driver. With it the job fails at its first code, ESC @ at byte
  // 1, and not for a wrong init code.
  PrinterDriver escp2, text;
  ASSERT_TRUE(loadPrinterDriver(escp2, std::string(MOLVENDA_PROGRAM_DIR) + "/ESCP2.Q7P"));
  const std::string job = framedTwoPageJob();
  // Byte positions in the messages count from 1. The ESC/P2 job passes as far as its leading ESC
  // @, bytes 1 and 2, and fails at the ESC ( that starts at byte 3. The last case cuts two bytes
  // into the underline code: ESC and the minus sign remain, the value byte is missing, so the
  // stream ends within a code.
  const RefusedCase cases[] = {
      {"empty", "", builtInDriver(), Status::nothingToPrint, "leer"},
      {"random bytes", randomBytes(4096), builtInDriver(), Status::notThisDriver, "beginnen nicht mit dem Init-Code"},
      {"a text file", "Liebe Anna,\r\nbis morgen.\r\n", builtInDriver(), Status::notThisDriver, "Init-Code"},
      {"an ESC/P job read with ESC/P2's driver", job, escp2, Status::notThisDriver, "Init-Code"},
      {"an ESC/P2 job read with the built-in driver", escp2.code(PrinterFunction::initCode) + "Text\f" + on('@'),
       builtInDriver(), Status::notThisDriver, "(ESC ( bei Byte 3)"},
      {"an ESC/P job read with the text driver", job, text, Status::notThisDriver, "(ESC @ bei Byte 1)"},
      {"cut off in the middle", job.substr(0, job.size() / 2), builtInDriver(), Status::truncated,
       "fehlt der Rücksetz-Code"},
      {"cut off inside a code", job.substr(0, job.find(set('-', 1)) + 2), builtInDriver(), Status::truncated,
       "mitten in einem Steuercode"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // renderer runs. It is written anew for each case, so no case depends on the one before.
    std::ofstream(path("alt.pdf")) << "der letzte Ausdruck";
    const RenderResult r = renderStreamToPdf(c.stream, c.driver, path("alt.pdf"), a4);
    EXPECT_EQ(r.status, c.status);
    EXPECT_THAT(r.message, HasSubstr(platform::utf8ToCp437(c.saying)));
    // The listing covers the whole directory, so a temporary file left under another name would
    // show up as well.
    EXPECT_EQ(filesIn(drive.hostRoot()), std::vector<std::string>{"alt.pdf"});
    EXPECT_EQ(readFile(path("alt.pdf")), "der letzte Ausdruck");
  }
}

// A print job's own stream is drawn without those checks: what does not fit is
// stepped over.
TEST_F(RenderToPdf, WithoutTheChecksAnyStreamIsDrawn) {
  RenderOptions unchecked{a4Paper()};
  unchecked.checkStream = false;
  // The length 5 is passed because the data contains zero bytes, at which a plain literal would
  // end. In ESC ( t the bytes 03 00 are the count, low byte first, and three data bytes follow.
  // All 8 bytes must be skipped for "Termin verschoben" to come out in one piece.
  const std::string stream = "Termin " + on('(') + "t" + std::string("\x03\x00\x01\x01\x00", 5) + "verschoben";
  const RenderResult r = renderStreamToPdf(stream, builtInDriver(), path("frei.pdf"), unchecked);
  ASSERT_EQ(r.status, Status::rendered) << r.message;
  EXPECT_THAT(commandOutput("pdftotext '" + path("frei.pdf") + "' -"), HasSubstr("Termin verschoben"));
  // Switching the checks off does not make an empty stream printable.
  EXPECT_EQ(renderStreamToPdf("", builtInDriver(), path("leer.pdf"), unchecked).status, Status::nothingToPrint);
}

TEST_F(RenderToPdf, RandomBytesWithoutTheChecksStillGiveAPdfAReaderOpens) {
  RenderOptions unchecked{a4Paper()};
  unchecked.checkStream = false;
  // One generator serves all eight rounds, so their contents differ. The lengths run from 2000 to
  // 9000 bytes.
  std::mt19937 random(1818);
  for (int i = 0; i < 8; ++i) {
    std::string bytes(2000 + 1000 * i, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    const std::string file = path("zufall" + std::to_string(i) + ".pdf");
    const RenderResult r = renderStreamToPdf(bytes, builtInDriver(), file, unchecked);
    ASSERT_EQ(r.status, Status::rendered) << r.message;
    // How many pages random bytes make is not known beforehand, so the reader's count is compared
    // with the renderer's own.
    EXPECT_EQ(pdfInfo(file, "Pages"), std::to_string(r.pages)) << i;
  }
}

TEST_F(RenderToPdf, AFileThatCannotBeWrittenLeavesNothingBehind) {
  std::ofstream(path("datei")) << "kein Verzeichnis";
  // The first target lies in a directory that does not exist, the second treats an ordinary file
  // as a directory. The user gets the same message for both.
  for (const std::string& target : {path("fehlt/jahr.pdf"), path("datei/jahr.pdf")}) {
    SCOPED_TRACE(target);
    const RenderResult r = renderStreamToPdf(framedTwoPageJob(), builtInDriver(), target, a4);
    EXPECT_EQ(r.status, Status::cannotWrite);
    EXPECT_THAT(r.message, HasSubstr("kann keine Datei angelegt werden: Pfad nicht gefunden"));
  }
  EXPECT_EQ(filesIn(drive.hostRoot()), std::vector<std::string>{"datei"});
}

TEST_F(RenderToPdf, AFullDiskLeavesNoHalfWrittenFile) {
  support::SmallDrive small(24 * 1024);
  if (!small.available()) GTEST_SKIP() << small.reason();
  std::string big = on('@');
  // The job has to give a PDF larger than the 24 KiB of the drive. The file can then be created
  // and writing fails later, which is why the message differs from the one for a path that is not
  // there.
  for (int page = 0; page < 200; ++page) big += "Seite " + std::to_string(page) + " " + std::string(100, 'x') + "\f";
  big += on('@');
  const RenderResult r = renderStreamToPdf(big, builtInDriver(), small.hostRoot() + "/voll.pdf", a4);
  EXPECT_EQ(r.status, Status::cannotWrite);
  EXPECT_THAT(r.message, HasSubstr("kann nicht geschrieben werden"));
  EXPECT_TRUE(filesIn(small.hostRoot()).empty());
}

// Root writes into every directory, so the drawing runs in a child that has given
// up root; each failed check shows in its exit code.
TEST_F(RenderToPdf, AUserWithoutWriteAccessGetsTheMessage) {
  // The child runs under another user id and has to get through the drive's root directory to
  // reach the read-only one below it.
  ASSERT_EQ(::chmod(drive.hostRoot().c_str(), 0777), 0);
  ASSERT_EQ(::mkdir(path("nur-lesen").c_str(), 0555), 0);
  // The group is given up before the user, since a process that is no longer root may not change
  // its group. Exit code 100 means root could not be given up; otherwise the bits add up, so 5 = 1
  // + 4 is a wrong status and a file left behind. _exit ends the child without running the exit
  // handlers it inherited from the test process.
  EXPECT_EXIT(
      {
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
        const RenderResult r = renderStreamToPdf(framedTwoPageJob(), builtInDriver(), path("nur-lesen/jahr.pdf"), a4);
        int failed = 0;
        if (r.status != Status::cannotWrite) failed |= 1;
        if (r.message.find("verweigert") == std::string::npos) failed |= 2;
        if (!filesIn(path("nur-lesen")).empty()) failed |= 4;
        ::_exit(failed);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(RenderToPdf, IntoADirectoryANewFileNamedByTheTimeEveryJob) {
  // The clock stands still, so all three jobs get the same time in their name and have to be told
  // apart by a number.
  platform::ScopedClock clock({2027, 1, 5, 14, 30, 12, 0});
  std::ofstream(path("ausdruck-2027-01-05-143012-2.pdf")) << "schon da";
  std::vector<std::string> made;
  for (int i = 0; i < 3; ++i) {
    const RenderResult r = renderStreamIntoDirectory(framedTwoPageJob(), builtInDriver(), drive.hostRoot(), true, a4);
    ASSERT_EQ(r.status, Status::rendered) << r.message;
    made.push_back(std::filesystem::path(r.file).filename().string());
    EXPECT_EQ(pdfInfo(r.file, "Pages"), "2");
  }
  // The first job takes the plain name. The second would be -2, which exists already, so it
  // becomes -3, and the third -4. An existing file is passed over and never replaced.
  EXPECT_EQ(made, (std::vector<std::string>{"ausdruck-2027-01-05-143012.pdf", "ausdruck-2027-01-05-143012-3.pdf",
                                            "ausdruck-2027-01-05-143012-4.pdf"}));
  EXPECT_EQ(readFile(path("ausdruck-2027-01-05-143012-2.pdf")), "schon da");
}

TEST_F(RenderToPdf, IntoADirectoryAFailureKeepsTheStreamWhenAsked) {
  platform::ScopedClock clock({2027, 1, 5, 9, 5, 0, 0});
  const std::string textFile = "Liebe Anna,\r\n";
  // On failure the file in the result is the saved stream, with the ending .prn, and not a PDF. It
  // holds the bytes exactly as they were passed in.
  RenderResult r = renderStreamIntoDirectory(textFile, builtInDriver(), drive.hostRoot(), true, a4);
  EXPECT_EQ(r.status, Status::notThisDriver);
  EXPECT_EQ(r.file, path("ausdruck-2027-01-05-090500.prn"));
  EXPECT_THAT(r.message, HasSubstr("Die Druckdaten stehen in der Datei " + r.file));
  EXPECT_EQ(readFile(r.file), textFile);

  // The directory "anderswo" does not exist, yet the result is notThisDriver: the stream's fault
  // is reported ahead of the missing directory. Without the request to keep the stream, no file
  // name comes back.
  r = renderStreamIntoDirectory(textFile, builtInDriver(), path("anderswo"), false, a4);
  EXPECT_EQ(r.status, Status::notThisDriver);
  EXPECT_TRUE(r.file.empty());
  r = renderStreamIntoDirectory(framedTwoPageJob(), builtInDriver(), path("fehlt"), true, a4);
  EXPECT_EQ(r.status, Status::cannotWrite);
  EXPECT_THAT(r.message, HasSubstr("Im Verzeichnis " + path("fehlt")));
  // Directories would be listed here too, so this also shows that neither "anderswo" nor "fehlt"
  // was created along the way.
  EXPECT_EQ(filesIn(drive.hostRoot()), std::vector<std::string>{"ausdruck-2027-01-05-090500.prn"});
}

}  // namespace
}  // namespace printing::render
