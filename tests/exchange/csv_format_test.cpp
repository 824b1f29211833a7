/*
 * Checks the writing of single CSV lines and the reading of whole CSV texts. The reader hands its
 * appointments to a sink, which the helper collect supplies and whose catch is returned together
 * with the outcome. Most tests therefore look at two things: which appointments arrived, and which
 * faults were recorded. Reading stops at the first faulty line but keeps what came before it, and
 * written lines must come back unchanged.
 */
#include "exchange/csv_format.h"

#include <gtest/gtest.h>

#include "exchange_support.h"
#include "platform/cp437.h"

namespace exchange {
namespace {

using testing::Collected;
using testing::collect;
using testing::day;

Collected readAll(std::string_view text) {
  return collect([&](const ImportSink& s) { return readCsv(text, s); });
}

TEST(CsvFormat, WritesDateTimeAndTextWithDoubledQuotes) {
  // The last two numbers of the key are hour and minute; 255 in both means no time and is written
  // as an empty field, whereas 0 and 0 is midnight and gives 00:00.
  EXPECT_EQ(csvLine({6, day(5, 3, 1995), 9, 5}, "Zahnarzt"), "19950305,\"09:05\",\"Zahnarzt\"\r\n");
  EXPECT_EQ(csvLine({6, day(24, 12, 2399), 255, 255}, "Heiligabend"), "23991224,\"\",\"Heiligabend\"\r\n");
  EXPECT_EQ(csvLine({6, day(1, 1, 2000), 0, 0}, "Er sagte \"ja\""), "20000101,\"00:00\",\"Er sagte \"\"ja\"\"\"\r\n");
  EXPECT_EQ(csvLine({6, day(1, 1, 2000), 23, 59}, ""), "20000101,\"23:59\",\"\"\r\n");
}

struct LineCase {
  const char* name;
  std::string line;
  std::string expected;  // "key text", or empty for a fault of line 1
};

class CsvLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(CsvLine, ReadsAsExpected) {
  Collected c = readAll(GetParam().line);
  if (GetParam().expected.empty()) {
    ASSERT_TRUE(c.outcome.failed());
    // The literal is split after \x03 because a hex escape takes in all hex digits that follow,
    // and the F and e of Fehler would be among them.
    EXPECT_EQ(c.outcome.faults[0], std::string("\x03" "Fehler in ASCII-Datei!\r\x03Zeile 1"));
    EXPECT_TRUE(c.appointments.empty());
  } else {
    // The fault text is printed only when the check fails, and then the list has an entry, so
    // faults[0] is not read from an empty list.
    ASSERT_FALSE(c.outcome.failed()) << c.outcome.faults[0];
    ASSERT_EQ(c.lines().size(), 1u);
    EXPECT_EQ(c.lines()[0], GetParam().expected);
  }
}

// A quote followed by more text belongs to the text, as in earlierSingleQuotes. In
// earlierQuoteAtTheEnd the first of the two quotes before the line end is text and the second
// closes the field. The case names become part of the test names, so they must be unique and may
// not contain blanks.
INSTANTIATE_TEST_SUITE_P(
    Lines, CsvLine,
    ::testing::Values(
        LineCase{"timed", "19950305,\"09:05\",\"Zahnarzt\"\r\n", "05.03.1995 09:05 Zahnarzt"},
        LineCase{"emptyTime", "19950305,\"\",\"Geburtstag\"\r\n", "05.03.1995 --:-- Geburtstag"},
        LineCase{"anySeparator", "19950305,\"09.05\",\"x\"\r\n", "05.03.1995 09:05 x"},
        LineCase{"lfOnly", "19950305,\"\",\"x\"\n", "05.03.1995 --:-- x"},
        LineCase{"noLineEndAtTheEnd", "19950305,\"\",\"x\"", "05.03.1995 --:-- x"},
        LineCase{"restOfLineSkipped", "19950305,\"\",\"x\",\"mehr\",7\r\n", "05.03.1995 --:-- x"},
        LineCase{"doubledQuotes", "19950305,\"\",\"Er sagte \"\"ja\"\"\"\r\n", "05.03.1995 --:-- Er sagte \"ja\""},
        LineCase{"earlierSingleQuotes", "19950305,\"\",\"Er sagte \"ja\" laut\"\r\n",
                 "05.03.1995 --:-- Er sagte \"ja\" laut"},
        LineCase{"earlierQuoteAtTheEnd", "19950305,\"\",\"Er sagte \"ja\"\"\r\n", "05.03.1995 --:-- Er sagte \"ja\""},
        LineCase{"sevenDigitDate", "1995035,\"\",\"x\"\r\n", ""},
        LineCase{"lettersInDate", "1995O305,\"\",\"x\"\r\n", ""},
        LineCase{"invalidDate", "19950230,\"\",\"x\"\r\n", ""},
        LineCase{"beforeGregorian", "15000101,\"\",\"x\"\r\n", ""},
        LineCase{"hourTooBig", "19950305,\"24:00\",\"x\"\r\n", ""},
        LineCase{"oneDigitHour", "19950305,\"9:05\",\"x\"\r\n", ""},
        LineCase{"otherSeparator", "19950305;\"\",\"x\"\r\n", ""},
        LineCase{"textNotClosed", "19950305,\"\",\"x\r\n", ""},
        LineCase{"endOfFileInLine", "19950305,\"09:0", ""}),
    [](const ::testing::TestParamInfo<LineCase>& i) { return i.param.name; });

TEST(CsvFormat, AFaultStopsAtItsLineAndKeepsTheLinesBefore) {
  Collected c = readAll("19950305,\"\",\"eins\"\r\n19950306,\"10:00\",\"zwei\"\r\n1995031,\"\",\"drei\"\r\n"
                        "19950308,\"\",\"vier\"\r\n");
  ASSERT_EQ(c.outcome.faults.size(), 1u);
  EXPECT_EQ(c.outcome.faults[0], std::string("\x03" "Fehler in ASCII-Datei!\r\x03Zeile 3"));
  EXPECT_EQ(c.lines(), (std::vector<std::string>{"05.03.1995 --:-- eins", "06.03.1995 10:00 zwei"}));
}

TEST(CsvFormat, EndOfFileMarkEndsTheTextAndABlankLineIsAFault) {
  EXPECT_EQ(readAll("19950305,\"\",\"x\"\r\n\x1A").lines().size(), 1u);
  // The blank second line counts as a damaged one, so x is kept and y is not reached.
  Collected c = readAll("19950305,\"\",\"x\"\r\n\r\n19950306,\"\",\"y\"\r\n");
  EXPECT_TRUE(c.outcome.failed());
  EXPECT_EQ(c.appointments.size(), 1u);
}

TEST(CsvFormat, Utf8FilesAreReadAsUtf8AndOthersAsCodePage437) {
  // The euro sign has no place in code page 437 and is spelled out as EUR.
  Collected utf8 = readAll("19950305,\"\",\"Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC 5\"\r\n");
  EXPECT_EQ(utf8.appointments.at(0).record.text, std::string("Grüße EUR 5"_cp));
  // In code page 437 the ü is byte 0x81, which cannot begin a character in UTF-8, so this text is
  // recognisable as not being UTF-8.
  Collected cp437 = readAll(std::string("19950305,\"\",\"") + std::string("Grüße"_cp) + "\"\r\n");
  EXPECT_EQ(cp437.appointments.at(0).record.text, std::string("Grüße"_cp));
  // Saved again by an editor that marks UTF-8 with a byte-order mark.
  Collected marked = readAll("\xEF\xBB\xBF" "19950305,\"\",\"Gr\xC3\xBC\xC3\x9F" "e\"\r\n");
  EXPECT_FALSE(marked.outcome.failed());
  ASSERT_EQ(marked.appointments.size(), 1u);
  EXPECT_EQ(marked.appointments.at(0).record.text, std::string("Grüße"_cp));
}

TEST(CsvFormat, LongTextsAreCutAndCounted) {
  Collected c = readAll("19950305,\"\",\"" + std::string(300, 'x') + "\"\r\n");
  // Of 300 characters 255 remain. cutTexts counts the shortened texts, not the 45 characters lost.
  EXPECT_EQ(c.appointments.at(0).record.text.size(), 255u);
  EXPECT_EQ(c.outcome.cutTexts, 1);
}

TEST(CsvFormat, WrittenLinesReadBackAsTheyWere) {
  struct Case {
    storage::AppointmentKey key;
    std::string text;
  };
  // These texts are chosen to confuse the search for the closing quote. The fourth begins and ends
  // with a quote, so its field starts and ends with three in a row: one that delimits and a
  // doubled one. The last contains the sequence "," that otherwise separates two fields.
  const std::vector<Case> cases{{{6, day(1, 1, 1582), 0, 0}, "erster Tag"},
                                {{6, day(31, 12, 2399), 23, 59}, "letzter Tag"},
                                {{6, day(29, 2, 2000), 255, 255}, std::string("Schaltjahr mit Ümlaut ß"_cp)},
                                {{6, day(1, 5, 2026), 12, 0}, "\"zitiert\" und \"\" doppelt\""},
                                {{6, day(1, 5, 2026), 12, 0}, ",\",\" Komma-Anf\xFChrung"}};
  std::string file;
  for (const Case& c : cases) file += csvLine(c.key, c.text);
  Collected read = readAll(file);
  ASSERT_FALSE(read.outcome.failed()) << read.outcome.faults[0];
  // This must be an ASSERT, because the loop below indexes the appointments by the number of
  // cases.
  ASSERT_EQ(read.appointments.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(read.appointments[i].record.key, cases[i].key) << i;
    EXPECT_EQ(read.appointments[i].record.text, cases[i].text) << i;
  }
}

TEST(CsvFormat, TheSinkStopsTheReading) {
  // The 1 limits the sink to one appointment. The refusal ends the reading and is noted in
  // stoppedBySink, and the appointment already taken is kept.
  Collected c = collect([](const ImportSink& s) { return readCsv("19950305,\"\",\"a\"\r\n19950306,\"\",\"b\"\r\n", s); }, 1);
  EXPECT_TRUE(c.outcome.stoppedBySink);
  EXPECT_EQ(c.appointments.size(), 1u);
}

}  // namespace
}  // namespace exchange
