// The year calendar on a print file: the whole sheet of 2026 written out by hand
// (frame, week numbers, holidays in the calendar and in the list, the control codes
// of the built-in driver), then the variations of the layout line by line, page
// ends, and the job on bad input, a failing port and a stop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "calendar/gregorian_calendar.h"
#include "common/scripted_prompter.h"
#include "platform/cp437.h"
#include "print_files.h"
#include "printing/printer.h"
#include "printing/year_calendar_job.h"
#include "recurrence/german_calendar.h"
#include "support/small_drive.h"
#include "support/temp_drive.h"

namespace printing {
namespace {

using testing_calendars::commonDay;
using testing_calendars::holiday;
using testing_support::bytes;
using testing_support::readFile;
using ::testing::ElementsAre;

using namespace testing_support::escp;
const std::string titleOn = bytes({27, 71, 27, 87, 1, 27, 69, 27, 119, 1});   // shadow, wide, bold, tall
const std::string titleOff = bytes({27, 119, 0, 27, 70, 27, 87, 0, 27, 72});

std::string cp(std::string_view utf8Literal) { return std::string(utf8Literal); }

std::unique_ptr<calendar::CalendarDefinition> makeCalendar(std::vector<calendar::HolidayRule> rules,
                                                           std::vector<std::string> weekdays =
                                                               testing_calendars::germanWeekdays(),
                                                           std::vector<std::string> months =
                                                               testing_calendars::germanMonths()) {
  auto cal = std::make_unique<calendar::GregorianCalendar>();
  cal->assignDefinition(calendar::CalendarHeader{}, std::move(weekdays), std::move(months), std::move(rules));
  cal->setLoaded(true);
  return cal;
}

class YearCalendar : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(printer.channel.openPrinterChannel(port));
    // Attributes only where a case asks for them, so the lines stay readable.
    PrintSettings& s = printer.settings;
    s.yearLeftMargin = 2;
    s.yearTopMargin = 1;
    s.yearBottomMargin = 0;
    s.yearMonthAttr = s.yearWeekdayAttr = s.yearWeekNumberAttr = 0;
    s.yearSaturdayAttr = s.yearSundayAttr = 0;
    s.yearHolidayAttr = attrBold;
    s.yearHolidayListAttr = attrUnderline;
    s.yearHolidayColumns = 0;
  }

  std::string printed() const { return readFile(drive.host("JAHR.PRN")); }
  // The printed lines (cut at carriage return and line feed), each without the
  // left margin that follows every line end.
  std::vector<std::string> printedLines() const {
    std::vector<std::string> lines;
    const std::string all = printed();
    const std::string margin(printer.settings.yearLeftMargin, ' ');
    std::size_t from = 0;
    for (;;) {
      std::size_t end = all.find("\r\n", from);
      std::string piece = all.substr(from, end == std::string::npos ? std::string::npos : end - from);
      if (!lines.empty() && piece.starts_with(margin)) piece.erase(0, margin.size());
      lines.push_back(piece);
      if (end == std::string::npos) break;
      from = end + 2;
    }
    return lines;
  }
  bool print(const calendar::CalendarDefinition& cal, int year = 2026) {
    return printYearCalendar(printer, cal, year, printer.settings);
  }
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const common::Question& q : script.questions()) out.push_back(q.text);
    return out;
  }

  support::TempDrive drive;
  std::string port = drive.dos("JAHR.PRN");
  common::ScriptedPrompter script;
  common::ScopedPrompter installed{script};
  Printer printer;
};

// The three holidays of the whole-sheet case: an active one on a Thursday, an
// inactive one (marked too: all holidays are shown) and an active one.
std::vector<calendar::HolidayRule> christmasRules() {
  return {holiday("Neujahr", 'D', 1), holiday("Heiligabend", 'D', commonDay(24, 12), false),
          holiday("1. Weihnachtstag", 'D', commonDay(25, 12))};
}

TEST_F(YearCalendar, TheWholeSheetOfAYear) {
  auto cal = makeCalendar(christmasRules());
  ASSERT_TRUE(print(*cal));
  const std::string m = "\r\n  ";  // a line end and the left margin of 2
  // February and March 2026 begin on a Sunday, the last weekday position: day 1
  // stands alone in week column 1, whose week number is that of day 1. Week
  // columns after the last day show blanks in the week-number line.
  const std::string expected =
      bytes({27, 64}) + bytes({27, 80, 27, 120, 1, 27, 67, 72}) + "\r  " + m +
      "       " + titleOn + " 2026" + titleOff + "\r\n" + m +
      cp("       ╔══════════════════╤══════════════════╤══════════════════╗"_cp) + m +
      cp("       ║ Januar           │ Februar          │ März             ║"_cp) + m +
      cp("Woche: ║  1  2  3  4  5   │  5  6  7  8  9   │  9 10 11 12 13 14║"_cp) + m +
      cp("Mo.    ║     5 12 19 26   │     2  9 16 23   │     2  9 16 23 30║"_cp) + m +
      cp("Di.    ║     6 13 20 27   │     3 10 17 24   │     3 10 17 24 31║"_cp) + m +
      cp("Mi.    ║     7 14 21 28   │     4 11 18 25   │     4 11 18 25   ║"_cp) + m +
      cp("Do.    ║"_cp) + bold + "  1" + boldOff + cp("  8 15 22 29   │     5 12 19 26   │     5 12 19 26   ║"_cp) + m +
      cp("Fr.    ║  2  9 16 23 30   │     6 13 20 27   │     6 13 20 27   ║"_cp) + m +
      cp("Sa.    ║  3 10 17 24 31   │     7 14 21 28   │     7 14 21 28   ║"_cp) + m +
      cp("So.    ║  4 11 18 25      │  1  8 15 22      │  1  8 15 22 29   ║"_cp) + m +
      cp("       ╟──────────────────┼──────────────────┼──────────────────╢"_cp) + m +
      cp("       ║ April            │ Mai              │ Juni             ║"_cp) + m +
      cp("Woche: ║ 14 15 16 17 18   │ 18 19 20 21 22   │ 23 24 25 26 27   ║"_cp) + m +
      cp("Mo.    ║     6 13 20 27   │     4 11 18 25   │  1  8 15 22 29   ║"_cp) + m +
      cp("Di.    ║     7 14 21 28   │     5 12 19 26   │  2  9 16 23 30   ║"_cp) + m +
      cp("Mi.    ║  1  8 15 22 29   │     6 13 20 27   │  3 10 17 24      ║"_cp) + m +
      cp("Do.    ║  2  9 16 23 30   │     7 14 21 28   │  4 11 18 25      ║"_cp) + m +
      cp("Fr.    ║  3 10 17 24      │  1  8 15 22 29   │  5 12 19 26      ║"_cp) + m +
      cp("Sa.    ║  4 11 18 25      │  2  9 16 23 30   │  6 13 20 27      ║"_cp) + m +
      cp("So.    ║  5 12 19 26      │  3 10 17 24 31   │  7 14 21 28      ║"_cp) + m +
      cp("       ╟──────────────────┼──────────────────┼──────────────────╢"_cp) + m +
      cp("       ║ Juli             │ August           │ September        ║"_cp) + m +
      cp("Woche: ║ 27 28 29 30 31   │ 31 32 33 34 35 36│ 36 37 38 39 40   ║"_cp) + m +
      cp("Mo.    ║     6 13 20 27   │     3 10 17 24 31│     7 14 21 28   ║"_cp) + m +
      cp("Di.    ║     7 14 21 28   │     4 11 18 25   │  1  8 15 22 29   ║"_cp) + m +
      cp("Mi.    ║  1  8 15 22 29   │     5 12 19 26   │  2  9 16 23 30   ║"_cp) + m +
      cp("Do.    ║  2  9 16 23 30   │     6 13 20 27   │  3 10 17 24      ║"_cp) + m +
      cp("Fr.    ║  3 10 17 24 31   │     7 14 21 28   │  4 11 18 25      ║"_cp) + m +
      cp("Sa.    ║  4 11 18 25      │  1  8 15 22 29   │  5 12 19 26      ║"_cp) + m +
      cp("So.    ║  5 12 19 26      │  2  9 16 23 30   │  6 13 20 27      ║"_cp) + m +
      cp("       ╟──────────────────┼──────────────────┼──────────────────╢"_cp) + m +
      cp("       ║ Oktober          │ November         │ Dezember         ║"_cp) + m +
      cp("Woche: ║ 40 41 42 43 44   │ 44 45 46 47 48 49│ 49 50 51 52 53   ║"_cp) + m +
      cp("Mo.    ║     5 12 19 26   │     2  9 16 23 30│     7 14 21 28   ║"_cp) + m +
      cp("Di.    ║     6 13 20 27   │     3 10 17 24   │  1  8 15 22 29   ║"_cp) + m +
      cp("Mi.    ║     7 14 21 28   │     4 11 18 25   │  2  9 16 23 30   ║"_cp) + m +
      cp("Do.    ║  1  8 15 22 29   │     5 12 19 26   │  3 10 17"_cp) + bold + " 24" + boldOff + cp(" 31   ║"_cp) + m +
      cp("Fr.    ║  2  9 16 23 30   │     6 13 20 27   │  4 11 18"_cp) + bold + " 25" + boldOff + cp("      ║"_cp) + m +
      cp("Sa.    ║  3 10 17 24 31   │     7 14 21 28   │  5 12 19 26      ║"_cp) + m +
      cp("So.    ║  4 11 18 25      │  1  8 15 22 29   │  6 13 20 27      ║"_cp) + m +
      cp("       ╚══════════════════╧══════════════════╧══════════════════╝"_cp) + m +
      m + m +  // two empty lines before the holiday list
      underline +
      " 1.  1.: Neujahr           " + m +  // the longest name (16) + 11 = 27 characters
      "24. 12.: Heiligabend       " + m +
      "25. 12.: 1. Weihnachtstag  " + m +
      underlineOff + formFeed + bytes({27, 64});
  EXPECT_EQ(printed(), expected);
  EXPECT_THAT(messages(), ElementsAre(std::string("\x03" "Der Ausdruck steht in der Datei\r\x03"_cp) +
                                      drive.host("JAHR.PRN")));
}

// One variation of the settings or the calendar, and lines of the sheet as they
// must read (numbered from 0: the line of the job start and the top margin).
struct LayoutCase {
  const char* what;
  std::function<void(PrintSettings&)> settings;
  std::vector<std::string> weekdays;  // empty: the German names
  std::vector<std::string> months;
  std::vector<std::pair<std::size_t, std::string>> lines;
};

TEST_F(YearCalendar, LayoutVariations) {
  std::vector<std::string> thirteen = testing_calendars::germanMonths();
  thirteen.push_back("Zusatzmonat");
  std::vector<std::string> oneLetter = testing_calendars::germanWeekdays();
  oneLetter[0] = "M";     // a blank, the letter and a full stop
  oneLetter[1] = "";      // no name, or one that begins with two blanks or is a blank: 3 blanks
  oneLetter[2] = "  Mi";
  oneLetter[3] = " ";
  oneLetter[4] = " Fr";   // one blank first is kept
  const LayoutCase cases[] = {
      {"four months side by side", [](PrintSettings& s) { s.yearFourMonths = 1; }, {}, {},
       {{3, cp("       ╔══════════════════╤══════════════════╤══════════════════╤══════════════════╗"_cp)},
        {4, cp("       ║ Januar           │ Februar          │ März             │ April            ║"_cp)},
        {13, cp("       ╟──────────────────┼──────────────────┼──────────────────┼──────────────────╢"_cp)},
        {32, cp("So.    ║  6 13 20 27      │  4 11 18 25      │  1  8 15 22 29   │  6 13 20 27      ║"_cp)},
        {33, cp("       ╚══════════════════╧══════════════════╧══════════════════╧══════════════════╝"_cp)}}},
      {"without the frame every column stays where it was", [](PrintSettings& s) { s.yearFrame = 0; }, {}, {},
       {{3, ""},
        {4, "         Januar             Februar            M" + cp("ä"_cp) + "rz              "},
        {5, "Woche:    1  2  3  4  5      5  6  7  8  9      9 10 11 12 13 14 "},
        {6, "Mo.          5 12 19 26         2  9 16 23         2  9 16 23 30 "},
        {13, ""},
        {43, ""}}},
      {"without week numbers", [](PrintSettings& s) { s.yearWeekNumbers = 0; }, {}, {},
       {{4, cp("       ║ Januar           │ Februar          │ März             ║"_cp)},
        {5, cp("Mo.    ║     5 12 19 26   │     2  9 16 23   │     2  9 16 23 30║"_cp)}}},
      {"weekday labels", nullptr, oneLetter, {},
       {{6, cp(" M.    ║     5 12 19 26   │     2  9 16 23   │     2  9 16 23 30║"_cp)},
        {7, cp("       ║     6 13 20 27   │     3 10 17 24   │     3 10 17 24 31║"_cp)},
        {8, cp("       ║     7 14 21 28   │     4 11 18 25   │     4 11 18 25   ║"_cp)},
        {9, cp("       ║  1  8 15 22 29   │     5 12 19 26   │     5 12 19 26   ║"_cp)},
        {10, cp(" F.    ║  2  9 16 23 30   │     6 13 20 27   │     6 13 20 27   ║"_cp)}}},
      // A thirteenth month (here 31 days from 1 January 2027, a Friday) is a block of
      // its own below the first column; the bottom line of the last row opens
      // downwards there with two characters printed over each other.
      {"a thirteenth month", nullptr, {}, thirteen,
       {{43, cp("       ╠══════════════════╧"_cp) + "\b" + cp("╦══════════════════╧══════════════════╝"_cp)},
        {44, cp("       ║ Zusatzmonat      ║"_cp)},
        {46, cp("Mo.    ║     4 11 18 25   ║"_cp)},
        {50, cp("Fr.    ║  1  8 15 22 29   ║"_cp)},
        {52, cp("So.    ║  3 10 17 24 31   ║"_cp)},
        {53, cp("       ╚══════════════════╝"_cp)},
        {54, ""}}},
      {"a month name longer than its block is cut", nullptr, {},
       {"Januar", "Februar des Jahres 2026", "123456789012345678"},
       {{4, cp("       ║ Januar           │ Februar des Jahre│ 12345678901234567║"_cp)}}},
      {"a thirteenth month without the frame", [](PrintSettings& s) { s.yearFrame = 0; }, {}, thirteen,
       {{43, ""}, {44, "         Zusatzmonat       "}, {53, ""}}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    script.clear();
    ASSERT_TRUE(printer.channel.openPrinterChannel(port));
    PrintSettings saved = printer.settings;
    if (c.settings) c.settings(printer.settings);
    auto cal = makeCalendar({}, c.weekdays.empty() ? testing_calendars::germanWeekdays() : c.weekdays,
                            c.months.empty() ? testing_calendars::germanMonths() : c.months);
    ASSERT_TRUE(print(*cal));
    const std::vector<std::string> lines = printedLines();
    for (const auto& [index, text] : c.lines) {
      ASSERT_LT(index, lines.size());
      EXPECT_EQ(lines[index], text) << "line " << index;
    }
    printer.settings = saved;
  }
}

TEST_F(YearCalendar, SaturdaysSundaysAndHolidaysCarryTheirAttributes) {
  printer.settings.yearSaturdayAttr = attrUnderline;
  printer.settings.yearSundayAttr = attrItalic;
  // 1 February 2026 is a Sunday and a holiday: the holiday attributes replace the
  // Sunday's.
  auto cal = makeCalendar({holiday("Sonntagsfest", 'D', commonDay(1, 2))});
  ASSERT_TRUE(print(*cal));
  const std::vector<std::string> lines = printedLines();
  const std::string u = underline, uo = underlineOff, i = italic, io = italicOff;
  EXPECT_EQ(lines[11], cp("Sa.    ║"_cp) + u + "  3" + uo + u + " 10" + uo + u + " 17" + uo + u + " 24" + uo + u +
                           " 31" + uo + "   " + cp("│"_cp) + "   " + u + "  7" + uo + u + " 14" + uo + u + " 21" +
                           uo + u + " 28" + uo + "   " + cp("│"_cp) + "   " + u + "  7" + uo + u + " 14" + uo + u +
                           " 21" + uo + u + " 28" + uo + "   " + cp("║"_cp));
  EXPECT_EQ(lines[12], cp("So.    ║"_cp) + i + "  4" + io + i + " 11" + io + i + " 18" + io + i + " 25" + io +
                           "      " + cp("│"_cp) + bold + "  1" + boldOff + i + "  8" + io + i + " 15" + io + i +
                           " 22" + io + "      " + cp("│"_cp) + i + "  1" + io + i + "  8" + io + i + " 15" + io +
                           i + " 22" + io + i + " 29" + io + "   " + cp("║"_cp));
}

TEST_F(YearCalendar, MonthWeekNumberAndWeekdayAttributes) {
  printer.settings.yearMonthAttr = attrBold;
  printer.settings.yearWeekNumberAttr = attrItalic;
  printer.settings.yearWeekdayAttr = attrUnderline;
  auto cal = makeCalendar({});
  ASSERT_TRUE(print(*cal));
  const std::vector<std::string> lines = printedLines();
  EXPECT_EQ(lines[4], cp("       ║ "_cp) + bold + "Januar" + boldOff + cp("           │ "_cp) + bold + "Februar" +
                          boldOff + cp("          │ "_cp) + bold + cp("März"_cp) + boldOff +
                          cp("             ║"_cp));
  EXPECT_EQ(lines[5], italic + "Woche:" + italicOff + cp(" ║"_cp) + italic + "  1  2  3  4  5   " + italicOff +
                          cp("│"_cp) + italic + "  5  6  7  8  9   " + italicOff + cp("│"_cp) + italic +
                          "  9 10 11 12 13 14" + italicOff + cp("║"_cp));
  EXPECT_EQ(lines[6], underline + "Mo." + underlineOff + cp("    ║     5 12 19 26   │     2  9 16 23   │     2  9 16 23 30║"_cp));
}

TEST_F(YearCalendar, OnlyActiveHolidays) {
  printer.settings.yearHolidays = 1;
  // 1 January: an inactive and an active holiday, so it is marked and the list
  // shows the active one; 6 January has only an inactive one.
  auto cal = makeCalendar({holiday("Gedenktag", 'D', 1, false), holiday("Neujahr", 'D', 1),
                           holiday(cp("Heilige Drei Könige"_cp), 'D', 6, false)});
  ASSERT_TRUE(print(*cal));
  const std::vector<std::string> lines = printedLines();
  EXPECT_EQ(lines[7], cp("Di.    ║     6 13 20 27   │     3 10 17 24   │     3 10 17 24 31║"_cp));
  EXPECT_EQ(lines[9], cp("Do.    ║"_cp) + bold + "  1" + boldOff +
                          cp("  8 15 22 29   │     5 12 19 26   │     5 12 19 26   ║"_cp));
  const std::string list = printed().substr(printed().find(underline));
  // Entries are as wide as the longest name of the calendar (19) + 11.
  EXPECT_EQ(list, underline + " 1.  1.: Neujahr" + std::string(14, ' ') + "\r\n  " + underlineOff + formFeed + bytes({27, 64}));
}

TEST_F(YearCalendar, NoHolidays) {
  printer.settings.yearHolidays = 2;
  auto cal = makeCalendar(christmasRules());
  ASSERT_TRUE(print(*cal));
  EXPECT_EQ(printedLines()[4 + 5], cp("Do.    ║  1  8 15 22 29   │     5 12 19 26   │     5 12 19 26   ║"_cp))
      << "no day is marked";
  EXPECT_THAT(printed(), ::testing::EndsWith(cp("═╝"_cp) + "\r\n  \r\n  \r\n  " + formFeed + bytes({27, 64})))
      << "the two empty lines, then nothing is listed";
}

TEST_F(YearCalendar, TwoColumnsWithAnOddNumberOfHolidays) {
  printer.settings.yearHolidayColumns = 1;
  printer.settings.yearHolidayBlankLines = 1;
  auto cal = makeCalendar(christmasRules());
  ASSERT_TRUE(print(*cal));
  const std::string all = printed();
  // The third entry stands alone on its line, which is not ended before the end
  // codes and the form feed; a full line is followed by its blank line.
  EXPECT_EQ(all.substr(all.find(underline)),
            underline + " 1.  1.: Neujahr           24. 12.: Heiligabend       \r\n  \r\n  " +
                "25. 12.: 1. Weihnachtstag  " + underlineOff + formFeed + bytes({27, 64}));
}

TEST_F(YearCalendar, AHolidayNameOfTwoHundredFiftyFiveCharactersIsCutToTheEntryWidth) {
  auto cal = makeCalendar({holiday(std::string(255, 'X'), 'D', 1)});
  ASSERT_TRUE(print(*cal));
  const std::string all = printed();
  EXPECT_EQ(all.substr(all.find(underline)),
            underline + " 1.  1.: " + std::string(31, 'X') + "\r\n  " + underlineOff + formFeed + bytes({27, 64}));
}

TEST_F(YearCalendar, PageEnds) {
  struct Case {
    const char* what;
    int linesPerPage, topMargin, bottomMargin;
    std::vector<std::pair<std::size_t, std::string>> lines;
    std::size_t formFeeds;
  };
  const Case cases[] = {
      // The counter starts at the top margin (1), the title and top line bring it to 5,
      // and the page ends after the line that makes 18 (20 less 2): the 13th after the
      // top line, the Mo. line of April. The form feed follows the left margin of the
      // next line, then comes the top margin. Pages end after the 13th and the 30th
      // line after the top line; the 10 lines left and the two empty lines fit, and
      // the job's end feeds the last page.
      {"20 lines a page",
       20,
       1,
       2,
       {{16, cp("Mo.    ║     6 13 20 27   │     4 11 18 25   │  1  8 15 22 29   ║"_cp)},
        {17, formFeed},
        {18, cp("Di.    ║     7 14 21 28   │     5 12 19 26   │  2  9 16 23 30   ║"_cp)}},
       3},
      // A page shorter than its margins ends at every line after the top line (and
      // once after the two empty lines); without a top margin the title stands on the
      // line of the job start.
      {"0 lines a page",
       0,
       0,
       0,
       {{0, bytes({27, 64, 27, 80, 27, 120, 1, 27, 67, 0}) + "\r  " + "       " + titleOn + " 2026" + titleOff},
        {3, cp("       ║ Januar           │ Februar          │ März             ║"_cp)},
        {4, formFeed + cp("Woche: ║  1  2  3  4  5   │  5  6  7  8  9   │  9 10 11 12 13 14║"_cp)},
        {5, formFeed + cp("Mo.    ║     5 12 19 26   │     2  9 16 23   │     2  9 16 23 30║"_cp)}},
       42},
  };
  auto cal = makeCalendar({});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(printer.channel.openPrinterChannel(port));
    printer.settings.yearLinesPerPage = static_cast<std::uint8_t>(c.linesPerPage);
    printer.settings.yearTopMargin = static_cast<std::uint8_t>(c.topMargin);
    printer.settings.yearBottomMargin = static_cast<std::uint8_t>(c.bottomMargin);
    ASSERT_TRUE(print(*cal));
    const std::vector<std::string> lines = printedLines();
    for (const auto& [index, text] : c.lines) {
      ASSERT_LT(index, lines.size());
      EXPECT_EQ(lines[index], text) << "line " << index;
    }
    std::size_t feeds = 0;
    for (char ch : printed()) feeds += ch == '\x0C';
    EXPECT_EQ(feeds, c.formFeeds);
  }
}

TEST_F(YearCalendar, TheYearTyped) {
  auto cal = makeCalendar({});
  struct Case {
    const char* typed;
    int year;
    const char* message;
  };
  const Case cases[] = {
      {"2026", 2026, nullptr},
      {" 1582 ", 1582, nullptr},
      {"2399", 2399, nullptr},
      {"", 0, "\x03Ungültige Eingabe"},
      {"20x6", 0, "\x03Ungültige Eingabe"},
      {"2026.5", 0, "\x03Ungültige Eingabe"},
      {"1581", 0, "\x03Hauptkalender für 1581 ungültig!"},
      {"-5", 0, "\x03Hauptkalender für -5 ungültig!"},
      {"99999", 0, "\x03Hauptkalender für 99999 ungültig!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    script.clear();
    EXPECT_EQ(yearOfText(*cal, c.typed), c.year);
    if (c.message == nullptr) {
      EXPECT_TRUE(messages().empty());
    } else {
      ASSERT_EQ(script.questions().size(), 1u);
      EXPECT_EQ(script.questions()[0].kind, common::MessageKind::error);
      EXPECT_EQ(script.questions()[0].text, platform::utf8ToCp437(c.message));
    }
  }
}

TEST_F(YearCalendar, AYearOutsideTheCalendarSendsNothing) {
  auto cal = makeCalendar({});
  EXPECT_FALSE(print(*cal, 2400));
  EXPECT_THAT(messages(), ElementsAre(cp("\x03" "Hauptkalender für 2400 ungültig!"_cp)));
  EXPECT_FALSE(std::filesystem::exists(drive.host("JAHR.PRN")));
}

TEST_F(YearCalendar, APortThatFailsMidJobStopsItAndNothingCountsAsPrinted) {
  support::SmallDrive small(64 * 1024);
  if (!small.available()) GTEST_SKIP() << small.reason();
  // One page of the small file system stays free; with a wide left margin the
  // sheet (about 6 kB) does not fit.
  printer.settings.yearLeftMargin = 60;
  {
    std::ofstream filler(small.host("FILLER"), std::ios::binary);
    filler << std::string(60 * 1024, 'f');
  }
  ASSERT_TRUE(printer.channel.openPrinterChannel(small.dos("JAHR.PRN")));
  auto cal = makeCalendar(christmasRules());
  EXPECT_FALSE(print(*cal));
  ASSERT_EQ(script.questions().size(), 1u) << "the file-error dialog once, no \"Der Ausdruck steht ...\"";
  EXPECT_EQ(script.questions()[0].type, common::Question::Type::fileError);
  EXPECT_EQ(std::filesystem::file_size(small.host("JAHR.PRN")), 0u) << "the part sent is taken back";
}

TEST_F(YearCalendar, ProgressCountsTheLinesAndItsNoStopsTheJobAtOnce) {
  auto cal = makeCalendar(christmasRules());
  std::vector<std::pair<int, int>> seen;
  ASSERT_TRUE(printYearCalendar(printer, *cal, 2026, printer.settings, [&seen](int done, int total) {
    seen.emplace_back(done, total);
    return true;
  }));
  ASSERT_FALSE(seen.empty());
  // The title and top line, 4 rows of 10 lines, 2 empty lines, 3 holidays.
  EXPECT_EQ(seen.back(), std::make_pair(49, 49));
  EXPECT_EQ(seen.front(), std::make_pair(4, 49));

  script.clear();
  ASSERT_TRUE(printer.channel.openPrinterChannel(drive.dos("HALB.PRN")));
  int calls = 0;
  EXPECT_FALSE(printYearCalendar(printer, *cal, 2026, printer.settings,
                                 [&calls](int, int) { return ++calls < 10; }));
  EXPECT_EQ(calls, 10) << "not asked again once it said stop";
  EXPECT_THAT(messages(), ElementsAre(std::string("\x03" "Druckvorgang abgebrochen!")));
  EXPECT_EQ(readFile(drive.host("HALB.PRN")), "") << "nothing of the job is left";
  EXPECT_FALSE(printer.channel.cancelRequested) << "the channel's own check is back";
}

}  // namespace
}  // namespace printing
