// The printer-stream interpreter, code by code: a stream in, the printed characters
// out, each with its page, line, place and attributes, written as
// "page.line.x character attributes" (x in 1/120 inch; b bold, d double strike,
// i italic, w wide, t tall, u underline, q NLQ, e Elite; a character that is not
// printable ASCII by its number, "#205").
#include "printing/render/stream_interpreter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "printing/printer_driver.h"

namespace printing::render {
namespace {

using ::testing::ElementsAreArray;
using Cells = std::vector<std::string>;

// Each test hands interpretStream a byte stream, a driver and a default page length, and checks
// the StreamReading that comes back. For the printed characters, cellsOf and describe flatten its
// pages into short strings, so a table row can hold a stream and its whole expected result. The
// tables go from the codes a driver knows, through changed drivers, to codes foreign to the driver
// and streams that break off. Foreign codes and truncation are read from the reading's own fields,
// with offsets counted in bytes from the start of the stream.
const std::string esc = "\x1b";
// Builds a string from byte values. NUL bytes are kept, which a plain literal would lose, and many
// parameters below contain them.
std::string b(std::initializer_list<int> bytes) {
  std::string s;
  for (int v : bytes) s += static_cast<char>(v);
  return s;
}

// The letters come in a fixed order, whatever order the stream switched the attributes on in. Pica
// and draft have no letter, so a plain character has no second part.
std::string describe(const PrintedChar& c, std::size_t page, std::size_t line) {
  std::string out = std::to_string(page) + "." + std::to_string(line) + "." + std::to_string(c.x) + " ";
  // The blank (32) is left out of the printable range on purpose: an underlined blank appears as
  // "#32", visible in a table.
  out += c.code > 32 && c.code < 127 ? std::string(1, static_cast<char>(c.code)) : "#" + std::to_string(c.code);
  std::string flags;
  const PrintStyle& s = c.style;
  if (s.bold) flags += 'b';
  if (s.doubleStrike) flags += 'd';
  if (s.italic) flags += 'i';
  if (s.wide) flags += 'w';
  if (s.tall) flags += 't';
  if (s.underline) flags += 'u';
  if (s.nlq) flags += 'q';
  if (s.pitch == Pitch::elite) flags += 'e';
  if (!flags.empty()) out += " " + flags;
  return out;
}

// Pages and lines count from 0. Empty ones give no cell, so a blank page shows only as a gap:
// "A\f\fB" goes from 0.0.0 to 2.0.0.
Cells cellsOf(const StreamReading& r) {
  Cells cells;
  for (std::size_t p = 0; p < r.pages.size(); ++p)
    for (std::size_t l = 0; l < r.pages[p].lines.size(); ++l)
      for (const PrintedChar& c : r.pages[p].lines[l].chars) cells.push_back(describe(c, p, l));
  return cells;
}

// A driver without any codes, to which every escape sequence is foreign.
PrinterDriver textDriver() { return PrinterDriver{}; }

// The built-in driver with five codes replaced; all others, such as those for bold, stay as they
// are.
PrinterDriver proprinterDriver() {
  PrinterDriver d = builtInDriver();
  using F = PrinterFunction;
  // Ends with the byte 18, which alone is the Pica code, so the two can only be told apart by
  // matching the longer code first.
  d.code(F::initCode) = b({27, 54, 18});
  d.code(F::eliteCode) = b({27, 58});
  d.code(F::picaCode) = b({18});
  d.code(F::nlqOn) = b({27, 73, 2});
  d.code(F::nlqOff) = b({27, 73, 0});
  return d;
}

// Rows for the built-in driver and a default page length of 70.
struct GoldenCase {
  const char* what;
  std::string stream;
  Cells cells;
};

// Every code of the built-in (ESC/P) driver and every control the printer obeys.
TEST(StreamInterpreter, EachCodeGivesItsCells) {
  // Codes 196 and 179 in code page 437. Struck at one place they become the cross, 197, which is a
  // single cell.
  const std::string box = std::string("─"_cp), vertical = std::string("│"_cp);
  // Places follow from 120 units to the inch: a Pica character is 120 / 10 = 12 wide, an Elite one
  // 120 / 12 = 10, a wide Pica one 24. A left margin of 2 columns is 2 * 12 = 24, and the tab goes
  // to column 8, at 96. In the underline row the blank at 36 is no longer underlined and gives no
  // cell, but still moves C on to 48. With page length 3, the fourth line is 1.0.0.
  const GoldenCase cases[] = {
      {"plain text", "AB", {"0.0.0 A", "0.0.12 B"}},
      {"bold", esc + "EA" + esc + "FB", {"0.0.0 A b", "0.0.12 B"}},
      {"double strike", esc + "GA" + esc + "HB", {"0.0.0 A d", "0.0.12 B"}},
      {"italic", esc + "4A" + esc + "5B", {"0.0.0 A i", "0.0.12 B"}},
      {"wide: twice the width", esc + "W" + b({1}) + "A" + esc + "W" + b({0}) + "B", {"0.0.0 A w", "0.0.24 B"}},
      {"tall", esc + "w" + b({1}) + "A" + esc + "w" + b({0}) + "B", {"0.0.0 A t", "0.0.12 B"}},
      {"underline: the blank too", esc + "-" + b({1}) + "A B" + esc + "-" + b({0}) + " C",
       {"0.0.0 A u", "0.0.12 #32 u", "0.0.24 B u", "0.0.48 C"}},
      {"Elite is 12 to the inch, Pica 10", esc + "MAB" + esc + "PC", {"0.0.0 A e", "0.0.10 B e", "0.0.20 C"}},
      {"NLQ and draft", esc + "x" + b({1}) + "A" + esc + "x" + b({0}) + "B", {"0.0.0 A q", "0.0.12 B"}},
      {"all six attributes at once",
       esc + "w" + b({1}) + esc + "W" + b({1}) + esc + "G" + esc + "E" + esc + "4" + esc + "-" + b({1}) + "A",
       {"0.0.0 A bdiwtu"}},
      {"init switches everything off", esc + "E" + esc + "MA" + esc + "@B", {"0.0.0 A be", "0.0.10 B"}},
      {"carriage return prints over the line", "AB\r__", {"0.0.0 A", "0.0.12 B", "0.0.0 _", "0.0.12 _"}},
      {"backspace prints over the character", "A\b_", {"0.0.0 A", "0.0.0 _"}},
      {"a character struck again on itself adds nothing", "A\rA", {"0.0.0 A"}},
      {"a line over a vertical is the cross", box + "\r" + vertical, {"0.0.0 #197"}},
      {"a double line over a corner is the junction", std::string("═"_cp) + "\b" + std::string("╔"_cp),
       {"0.0.0 #203"}},
      {"a junction the code page lacks stays two characters", std::string("╧"_cp) + "\b" + std::string("╦"_cp),
       {"0.0.0 #207", "0.0.0 #203"}},
      {"at most four characters at one place", "A\rB\rC\rD\rE", {"0.0.0 A", "0.0.0 B", "0.0.0 C", "0.0.0 D"}},
      {"line feed with carriage return", "A\r\nB", {"0.0.0 A", "0.1.0 B"}},
      {"line feed alone goes back to the margin too", "AB\nC", {"0.0.0 A", "0.0.12 B", "0.1.0 C"}},
      {"vertical tab is a line feed", "A\vB", {"0.0.0 A", "0.1.0 B"}},
      {"form feed", "A\fB", {"0.0.0 A", "1.0.0 B"}},
      {"the driver's form feed", "A" + esc + "@\f" + esc + "@", {"0.0.0 A"}},
      {"a blank page between two form feeds stays", "A\f\fB", {"0.0.0 A", "2.0.0 B"}},
      {"page length: the line after the last begins a page",
       esc + "C" + b({3}) + "1\r\n2\r\n3\r\n4", {"0.0.0 1", "0.1.0 2", "0.2.0 3", "1.0.0 4"}},
      {"page length 0 leaves the default", esc + "C" + b({0}) + "1\r\n2\r\n3\r\n4",
       {"0.0.0 1", "0.1.0 2", "0.2.0 3", "0.3.0 4"}},
      {"left margin in columns", esc + "l" + b({2}) + "\rA\r\nB", {"0.0.24 A", "0.1.24 B"}},
      {"tab to the next eighth column", "A\tB", {"0.0.0 A", "0.0.96 B"}},
      {"blanks print nothing", "A  B", {"0.0.0 A", "0.0.36 B"}},
      {"code page 437 above 127", std::string("äß"_cp), {"0.0.0 #132", "0.0.12 #225"}},
      {"other control bytes print nothing", "A" + b({0, 1, 14, 127}) + "B", {"0.0.0 A", "0.0.12 B"}},
  };
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.what);
    const StreamReading r = interpretStream(c.stream, builtInDriver(), 70);
    // Order counts as well: characters struck over a line come after those already there, in the
    // order of the stream.
    EXPECT_THAT(cellsOf(r), ElementsAreArray(c.cells));
    // Every code in these rows must be recognised as the driver's own; a failure names the first
    // one that was not.
    EXPECT_EQ(r.foreignCodes, 0u) << r.firstForeign;
  }
}

TEST(StreamInterpreter, PagesKeepTheirLengthAndTheFedEmptyPage) {
  // The job of an empty list: init, the setup, the top margin, the form feed, reset.
  const std::string empty = esc + "@" + esc + "P" + esc + "x" + b({1}) + esc + "C" + b({72}) + "\r  \r\n\r\n\f" + esc + "@";
  StreamReading r = interpretStream(empty, builtInDriver(), 70);
  // The form feed keeps the page although nothing is printed on it, while the reset code after it
  // does not begin a second one.
  ASSERT_EQ(r.pages.size(), 1u);
  EXPECT_TRUE(r.pages[0].empty());
  // The 72 sent in the stream wins over the default of 70 passed in.
  EXPECT_EQ(r.pages[0].length, 72);
  EXPECT_FALSE(r.truncated);

  // Without a page length, the default one; a line beyond it opens the next page.
  std::string lines;
  // One line more than the default page holds: 70 go on the first page and the last on the second.
  // Its closing line feed does not add another line, so the second page has exactly one.
  for (int i = 0; i < 71; ++i) lines += "x\r\n";
  r = interpretStream(lines, textDriver(), 70);
  ASSERT_EQ(r.pages.size(), 2u);
  EXPECT_EQ(r.pages[0].length, 70);
  EXPECT_EQ(r.pages[0].lines.size(), 70u);
  EXPECT_EQ(r.pages[1].lines.size(), 1u);

  // Unlike the fed empty page above, a stream without bytes has no page at all.
  EXPECT_TRUE(interpretStream("", builtInDriver(), 70).pages.empty());
}

TEST(StreamInterpreter, ALineBeyondTheWidestCarriageGoesOnInTheNext) {
  // At 12 units each, 136 characters fill 1632 units, and the 137th starts the next line at 0.
  const StreamReading r = interpretStream(std::string(137, 'x'), textDriver(), 70);
  ASSERT_EQ(r.pages.size(), 1u);
  ASSERT_EQ(r.pages[0].lines.size(), 2u);
  EXPECT_EQ(r.pages[0].lines[0].chars.size(), 136u);
  EXPECT_EQ(r.pages[0].lines[1].chars.at(0).x, 0);
  EXPECT_EQ(r.widest, widestLine);
}

// Like GoldenCase, but each row brings the driver its stream is read with.
struct DriverCase {
  const char* what;
  PrinterDriver driver;
  std::string stream;
  Cells cells;
};

TEST(StreamInterpreter, TheDriversCodesDecide) {
  using F = PrinterFunction;
  PrinterDriver toggle = builtInDriver();
  // With one code for both, each ESC E must flip the state: on for A, off for B, on again for C.
  toggle.code(F::boldOff) = toggle.code(F::boldOn);
  PrinterDriver printable = builtInDriver();
  // A code that starts like ordinary text cannot be told from it, so the X is printed and bold
  // stays off.
  printable.code(F::boldOn) = "X";
  PrinterDriver suffixOnly = builtInDriver();
  // Without a prefix, the length byte comes before anything that marks it as one: 2, then ESC c.
  // Read as a page length of 2, it puts the third line on the next page.
  suffixOnly.code(F::pageLengthPrefix).clear();
  suffixOnly.code(F::pageLengthSuffix) = b({27, 'c'});
  PrinterDriver longAndShort = builtInDriver();  // ESC/P2's init begins with the reset code
  // If the shorter reset code were taken first, ESC t 1 would be left over and counted as foreign.
  longAndShort.code(F::initCode) = esc + "@" + esc + "t" + b({1});
  const DriverCase cases[] = {
      {"one code for on and off switches over", toggle, esc + "EA" + esc + "EB" + esc + "EC",
       {"0.0.0 A b", "0.0.12 B", "0.0.24 C b"}},
      {"a code beginning with a printable character is printed", printable, "XA", {"0.0.0 X", "0.0.12 A"}},
      {"a page length with only a suffix", suffixOnly, b({2}) + esc + "c1\r\n2\r\n3", {"0.0.0 1", "0.1.0 2", "1.0.0 3"}},
      {"the longest code wins", longAndShort, esc + "@" + esc + "t" + b({1}) + "A" + esc + "@",
       {"0.0.0 A"}},
      {"the Proprinter's DC2 is Pica and ESC : Elite", proprinterDriver(), esc + ":A" + b({18}) + "B",
       {"0.0.0 A e", "0.0.10 B"}},
      {"the Proprinter's NLQ", proprinterDriver(), esc + "I" + b({2}) + "A", {"0.0.0 A q"}},
  };
  for (const DriverCase& c : cases) {
    SCOPED_TRACE(c.what);
    const StreamReading r = interpretStream(c.stream, c.driver, 70);
    EXPECT_THAT(cellsOf(r), ElementsAreArray(c.cells));
    EXPECT_EQ(r.foreignCodes, 0u) << r.firstForeign;
  }
}

// A single foreign code per row, with the name it must be reported under.
struct ForeignCase {
  const char* what;
  PrinterDriver driver;
  std::string stream;  // followed by "A", which must stand at the start of the line
  std::string first;
};

// Codes the driver does not send are stepped over whole and never printed.
TEST(StreamInterpreter, ForeignCodesAreSteppedOverByTheirLengths) {
  // The lengths come from the parameters. ESC K 3 0 has 3 + 256 * 0 = 3 data bytes. ESC * 39 has 2
  // columns of 3 bytes, so 6; mode 72 has 1 column of 6; ESC ^ has 2 columns of 2. The
  // uncompressed raster is 9 dots wide, which takes 2 bytes a row, and has 2 rows, so 4. ESC &
  // loads characters 65 and 66, the first with 1 * 3 bytes, the second with 2 * 3. ESC C followed
  // by 0 takes one more byte, the inches.
  const ForeignCase cases[] = {
      {"no parameter", textDriver(), esc + "E", "ESC E"},
      {"one parameter", textDriver(), esc + "W" + b({1}), "ESC W"},
      {"page length in inches", textDriver(), esc + "C" + b({0, 11}), "ESC C"},
      {"two parameters", builtInDriver(), esc + "$" + b({65, 66}), "ESC $"},
      {"8-dot graphics with their data", builtInDriver(), esc + "K" + b({3, 0}) + "xyz", "ESC K"},
      {"24-dot graphics, three bytes a column", builtInDriver(), esc + "*" + b({39, 2, 0}) + "abcdef", "ESC *"},
      {"48-dot graphics, six bytes a column", builtInDriver(), esc + "*" + b({72, 1, 0}) + "abcdef", "ESC *"},
      {"9-pin graphics, two bytes a column", builtInDriver(), esc + "^" + b({0, 2, 0}) + "abcd", "ESC ^"},
      {"ESC/P2's character table", builtInDriver(), esc + "(t" + b({3, 0, 1, 1, 0}), "ESC ("},
      {"raster graphics, uncompressed", builtInDriver(), esc + "." + b({0, 10, 10, 2, 9, 0}) + "abcd", "ESC ."},
      {"raster graphics, run-length coded", builtInDriver(),
       esc + "." + b({1, 10, 10, 1, 24, 0}) + b({1, 'x', 'y', 255, 'z'}), "ESC ."},
      {"tab stops up to the NUL", builtInDriver(), esc + "B" + b({8, 16, 24, 0}), "ESC B"},
      {"characters loaded into the printer", builtInDriver(), esc + "&" + b({0, 65, 66, 0, 1, 0}) + "abc" + b({0, 2, 0}) + "abcdef",
       "ESC &"},
      {"an unknown command byte", builtInDriver(), esc + "~", "ESC ~"},
      {"ESC/P2 in a stream read as Proprinter", proprinterDriver(), esc + "X" + b({5, 80}), "ESC X"},
      {"the Proprinter's next characters printed as they are", proprinterDriver(), esc + "\\" + b({2, 0}) + "xy", "ESC \\"},
  };
  for (const ForeignCase& c : cases) {
    SCOPED_TRACE(c.what);
    // With a reset code in the driver, a stream that does not end with it would be reported as
    // truncated, and the check for that below would fail.
    PrinterDriver driver = c.driver;  // a piece of a stream: no init, no reset
    driver.code(PrinterFunction::initCode).clear();
    driver.code(PrinterFunction::resetCode).clear();
    // The A catches a wrong length both ways: a step too short prints parameter bytes before it, a
    // step too long swallows it.
    const StreamReading r = interpretStream(c.stream + "A", driver, 70);
    EXPECT_THAT(cellsOf(r), ElementsAreArray(Cells{"0.0.0 A"}));
    EXPECT_FALSE(r.truncated);
    // Parameters and data belong to the one code and are not counted again.
    EXPECT_EQ(r.foreignCodes, 1u);
    EXPECT_EQ(r.firstForeign, c.first);
    EXPECT_EQ(r.firstForeignAt, 0u);
  }
}

// Rows for both ends of a stream; truncatedAt is compared only where truncated is true and is a
// mere filler elsewhere.
struct EndCase {
  const char* what;
  PrinterDriver driver;
  std::string stream;
  bool startsWithInit;
  bool truncated;
  std::size_t truncatedAt;
};

TEST(StreamInterpreter, WhereTheStreamDoesNotFitItsDriver) {
  const std::string job = esc + "@" + "Text\r\n\f" + esc + "@";
  // The offset is where the unfinished code begins, not where the bytes run out: ESC @ and "Text"
  // take 2 + 4 = 6 bytes, so a code cut off after them is reported at 6, however much of its data
  // arrived. A missing reset code is reported at the end of the stream, 2 + 4 + 2 = 8. A driver
  // without init and reset codes has nothing to miss, so its stream counts as begun properly and
  // complete.
  const EndCase cases[] = {
      {"a whole job", builtInDriver(), job, true, false, 0},
      {"without the init code", builtInDriver(), "Text\r\n\f" + esc + "@", false, false, 0},
      {"without the reset code", builtInDriver(), esc + "@Text\r\n", true, true, 8},
      {"cut inside a driver code", builtInDriver(), esc + "@Text" + esc + "W", true, true, 6},
      {"cut inside the page length", builtInDriver(), esc + "@Text" + esc + "C", true, true, 6},
      {"cut inside graphics data", builtInDriver(), esc + "@Text" + esc + "K" + b({9, 0}) + "abc", true, true, 6},
      {"cut after the escape byte", builtInDriver(), esc + "@Text" + esc, true, true, 6},
      {"the text driver knows no init or reset", textDriver(), "Text", true, false, 0},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.what);
    const StreamReading r = interpretStream(c.stream, c.driver, 70);
    EXPECT_EQ(r.startsWithInit, c.startsWithInit);
    EXPECT_EQ(r.truncated, c.truncated);
    if (c.truncated) {
      EXPECT_EQ(r.truncatedAt, c.truncatedAt);
    }
    // What came before the cut is there.
    ASSERT_FALSE(r.pages.empty());
    // Asserted before the indexing below, which would be undefined on an empty page or line list.
    ASSERT_FALSE(r.pages[0].lines.empty());
    EXPECT_EQ(r.pages[0].lines[0].chars.at(0).code, 'T');
  }
}

TEST(StreamInterpreter, DescribesCodesAsPeopleWriteThem) {
  // After ESC, a printable byte is shown as its character and any other as its number, as with 200
  // below. A control byte standing alone goes by its ASCII name.
  EXPECT_EQ(describeCode(esc + "W"), "ESC W");
  EXPECT_EQ(describeCode(b({12})), "FF");
  EXPECT_EQ(describeCode(b({27, 200})), "ESC 200");
  EXPECT_EQ(describeCode(b({127})), "DEL");
}

}  // namespace
}  // namespace printing::render
