// The daily overview on a print file, compared byte for byte, escape codes included,
// with what was worked out by hand from the layout rules for small cases.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "overview_fixture.h"

namespace printing {
namespace {

using namespace testing_support;
using ::testing::ElementsAre;

const std::string m5(5, ' ');

TEST_F(DailyOverviewTest, AnOrdinaryDayWithTheBuiltInSettings) {
  main->appendRule(fixedHoliday("Neujahr", 1));
  add(day(1, 1, 2024), 10, 0, "Neujahrsempfang im Rathaus");
  add(day(1, 1, 2024), 255, 0, "Urlaub");
  ASSERT_EQ(run(day(1, 1, 2024), day(1, 1, 2024)), OverviewResult::printed);
  const std::string i10(10, ' '), i16(16, ' ');
  const std::string headOn = kTallOn + kWideOn + kShadowOn + kBoldOn, headOff = kBoldOff + kShadowOff + kWideOff + kTallOff;
  EXPECT_EQ(printed(),
            jobStart(true, 72, 5) + "\r\n" + m5 + "\r\n" + m5 +  // two lines of top margin
                // the head: month and year double width, bold, shadow and tall; the leap year
                "\r\n" + m5 + headOn + "Januar " + headOff + headOn + "2024, " + headOff + kShadowOn + kBoldOn +
                "Schaltjahr" + kBoldOff + kShadowOff + "\r\n" + m5 + "\r\n" + m5 + kBoldOn + std::string(75, '\xDB') +
                kBoldOff + "\r\n" + m5 + "\r\n" + m5 +
                // the date line: weekday, day of the year, the week on a Monday, the holiday in italics
                kWideOn + kBoldOn + " 1. " + kBoldOff + kWideOff + "(Montag) Tagnummer 1, 1. Woche, " + kItalicOn +
                "Neujahr" + kItalicOff + "\r\n" + m5 +
                // the appointments at the indent, the text of the timed one beside its time
                "\r" + i10 + "10:00 \r" + i16 + "Neujahrsempfang im Rathaus\r\n" + i16 + "\r" + i10 + "Urlaub\r\n" +
                i10 + "\r" + m5 +
                // three blank lines, the second a separator line at the indent; the bottom line
                "\r\n" + m5 + m5 + std::string(70, '-') + "\r\n" + m5 + "\r\n" + m5 + kBoldOn +
                std::string(75, '\xCD') + kBoldOff + "\r\n" + m5 + kJobEnd);
  EXPECT_THAT(messages(), ElementsAre(toldFile()));
}

// The appointments of one day of January 2024 in the plain settings: the date line,
// the appointments at the indent, nothing after them.
std::string plainDay(int day, int indent, const std::string& lines) {
  const std::string margin(static_cast<std::size_t>(indent), ' ');
  return jobStart(false, 60, 0) + (day < 10 ? " " : "") + std::to_string(day) + ". \r\n" + "\r" + margin + lines +
         "\r" + kJobEnd;
}

TEST_F(DailyOverviewTest, ParagraphsAreHyphenatedAndJustified) {
  struct Case {
    const char* why;
    int charsPerLine;  // less the indent of 2: the text width
    std::vector<std::string> texts;
    std::string lines;  // each followed by the line end and the indent
  };
  const std::string x20(20, 'x');
  const Case cases[] = {
      {"Zuckerlieferungen divided as Zuk-/kerlieferungen", 10, {"Die Zuckerlieferungen kommen"},
       "Die Zuk-|kerlie-|ferungen|kommen"},
      // "Hol den" widened to the width: it is not the last line of its paragraph.
      {"four letters divided in the middle, three letters never", 12, {"In die Ecke", "Hol den Tee"},
       "Hol    den|Tee|In die Ek-|ke"},
      {"WERKZEUGARTEN only as WERK-ZEUG-ARTEN, not Werkzeugarten-", 17, {"Werkzeugartenhaus", "Im Werkzeugartenhaus"},
       "Im    Werkzeug-|artenhaus|Werkzeug-|artenhaus"},
      {"aaa bbb ccc dddd justified to 20; no blanks: never justified; the last line neither", 22,
       {"aaa bbb ccc dddd eeee", std::string(25, 'x'), "a b c d e f g h i j k"},
       "a b c d e  f g h i j|k|aaa  bbb   ccc  dddd|eeee|" + x20 + "|xxxxx"},
  };
  int d = 8;
  for (const Case& c : cases) {
    ++d;
    settings = plainSettings(c.charsPerLine, 2);
    for (const std::string& t : c.texts) add(day(d, 1, 2024), 255, 0, t);
    ASSERT_TRUE(printer.channel.openPrinterChannel(drive.dos("OUT.PRN")));  // a new file
    ASSERT_EQ(run(day(d, 1, 2024), day(d, 1, 2024)), OverviewResult::printed) << c.why;
    std::string lines, line;
    for (std::istringstream in(c.lines); std::getline(in, line, '|');) lines += line + "\r\n  ";
    EXPECT_EQ(printed(), plainDay(d, 2, lines)) << c.why;
  }
}

TEST_F(DailyOverviewTest, ANoteLineOfOneOverlongWordIsCutIntoPiecesOfTheWidth) {
  settings = plainSettings(14, 2);  // notes 12 wide, the text of a timed appointment 6
  settings.insertNotes = 1;
  settings.hyphenation = 0;
  add(day(5, 1, 2024), 9, 30, "Hafen", 1);
  note(1, "Treffpunkt:\r\nDonaudampfschifffahrtsgesellschaft\r\nAnleger 100%%");
  ASSERT_EQ(run(day(5, 1, 2024), day(5, 1, 2024)), OverviewResult::printed);
  const std::string i8(8, ' ');
  // The note starts at the indent again, each piece on a line of its own.
  EXPECT_EQ(printed(), plainDay(5, 2, "09:30 \r" + i8 + "Hafen\r\n" + i8 + "\r  " +
                                       "Treffpunkt:\r\n  \r  Donaudampfsc\r\n  \r  hifffahrtsge\r\n  \r  "
                                       "sellschaft\r\n  \r  Anleger 100%\r\n  \r  "));
}

TEST_F(DailyOverviewTest, ATimeWithoutTextStillEndsItsLine) {
  settings = plainSettings(20, 0);
  add(day(5, 1, 2024), 10, 0, "");
  add(day(5, 1, 2024), 11, 0, "b");
  ASSERT_EQ(run(day(5, 1, 2024), day(5, 1, 2024)), OverviewResult::printed);
  const std::string i6(6, ' ');
  EXPECT_EQ(printed(), plainDay(5, 0, "10:00 \r" + i6 + "\r\n" + i6 + "\r11:00 \r" + i6 + "b\r\n" + i6 + "\r"));
}

TEST_F(DailyOverviewTest, ADayLongerThanAPageRunsOverThePageEnd) {
  settings = plainSettings(10, 0);
  settings.overviewLinesPerPage = 6;
  settings.overviewTopMargin = 1;
  settings.overviewBottomMargin = 1;
  for (const char* t : {"a1", "a2"}) add(day(5, 1, 2024), 255, 0, t);
  for (const char* t : {"b1", "b2", "b3"}) add(day(6, 1, 2024), 255, 0, t);
  for (const char* t : {"c1", "c2", "c3", "c4", "c5", "c6", "c7"}) add(day(7, 1, 2024), 255, 0, t);
  ASSERT_EQ(run(day(5, 1, 2024), day(7, 1, 2024)), OverviewResult::printed);
  EXPECT_EQ(printed(), jobStart(false, 6, 0) + "\r\n" +
                           " 5. \r\n\ra1\r\na2\r\n\r" +
                           // 4 lines would not fit on the 4 that are left: a new page first
                           "\x0c\r\n 6. \r\n\rb1\r\nb2\r\nb3\r\n\r" +
                           // 8 lines never fit on a page of 6: the day starts where it is, and
                           // its lines go on over the page ends
                           " 7. \r\n\x0c\r\n\rc1\r\nc2\r\nc3\r\nc4\r\nc5\r\n\x0c\r\nc6\r\nc7\r\n\r" + kJobEnd);
}

TEST_F(DailyOverviewTest, ContinuousPaperGetsNoFormFeedButTheHeadAtEveryPageStart) {
  settings = plainSettings(10, 0);
  settings.overviewPageFeed = feedNone;
  settings.overviewLinesPerPage = 7;
  settings.overviewTopMargin = 1;
  settings.headAtPageStart = 1;
  settings.headItems = 2;  // the year alone
  settings.headItemAttr[1] = attrBold;
  settings.headBlankLines = 0;
  settings.headLineKind = lineHyphen;
  settings.headLineAttr = 0;
  add(day(5, 1, 2024), 255, 0, "x");
  add(day(6, 1, 2024), 255, 0, "y");
  ASSERT_EQ(run(day(5, 1, 2024), day(6, 1, 2024)), OverviewResult::printed);
  const std::string head = "\r\n" + kBoldOn + "2024" + kBoldOff + "\r\n----------\r\n\r\n";
  // The date line of the 6th fills the page: the counter starts again at the top margin,
  // and the head stands there, within the day.
  EXPECT_EQ(printed(), jobStart(false, 7, 0) + "\r\n" + head + " 5. \r\n\rx\r\n\r" + " 6. \r\n" + head + "\ry\r\n\r" +
                           kJobEnd);
}

TEST_F(DailyOverviewTest, APeriodGivenBackwardsIsPrintedInOrder) {
  settings = plainSettings(10, 0);
  ASSERT_EQ(run(day(7, 1, 2024), day(5, 1, 2024)), OverviewResult::printed);
  EXPECT_EQ(period.from, day(5, 1, 2024));
  EXPECT_EQ(period.to, day(7, 1, 2024));
  EXPECT_EQ(printed(), jobStart(false, 60, 0) + " 5. \r\n 6. \r\n 7. \r\n" + kJobEnd);
}

TEST_F(DailyOverviewTest, BoundsOfZeroAreTheCurrentDay) {
  settings = plainSettings(10, 0);
  ASSERT_EQ(run(calendar::noDate, calendar::noDate), OverviewResult::printed);
  EXPECT_EQ(period.from, day(15, 1, 2024));
  EXPECT_EQ(period.to, day(15, 1, 2024));
  EXPECT_EQ(printed(), jobStart(false, 60, 0) + "15. \r\n" + kJobEnd);
}

TEST_F(DailyOverviewTest, TheWorkingDayOfTheMonthIsLeftOutWhenItIsZero) {
  settings = plainSettings(60, 0);
  settings.mainItems = 0x60;       // working day of the month and of the year
  settings.mainDateAttr = 20;      // bold and wide: the items start in column 8
  add(day(6, 1, 2024), 255, 0, "Markt");
  ASSERT_EQ(run(day(5, 1, 2024), day(6, 1, 2024)), OverviewResult::printed);
  const std::string dateOn = kWideOn + kBoldOn, dateOff = kBoldOff + kWideOff;
  EXPECT_EQ(printed(), jobStart(false, 60, 0) +
                           // Friday: the fifth working day of the month and of the year
                           dateOn + " 5. " + dateOff + "5. Werktag d. Mon., 5. Werktag d. J.\r\n" +
                           // Saturday: no working day of the month, the year's count stays 5
                           dateOn + " 6. " + dateOff + "5. Werktag d. J.\r\n" + "\rMarkt\r\n\r" + kJobEnd);
}

TEST_F(DailyOverviewTest, DateLinesOfTheOtherCalendarsAndTheirItems) {
  auto second = std::make_unique<calendar::GregorianCalendar>();
  second->makeEmptyDefinition();  // names "1" ... "12"
  calendars.addCalendar(std::move(second));
  calendars.addCalendar(germanNamedCalendar());  // the main one again; the other is the secondary
  settings = plainSettings(40, 0);
  settings.overviewCalendars = calendarsMainAndSecondary;
  settings.mainItems = 0x01;                     // month and year
  settings.otherHolidays = holidaysNone;
  settings.otherWeekNumbers = weekNumbersDaily;  // with the built-in items: month, letter, day of year
  settings.otherDateAttr = 0;
  ASSERT_EQ(run(day(5, 1, 2024), day(5, 1, 2024)), OverviewResult::printed);
  EXPECT_EQ(printed(), jobStart(false, 60, 0) + " 5. Januar 2024\r\n" + " 5. 1 2024, " + kShadowOn + kBoldOn + "G, " +
                           kBoldOff + kShadowOff + "Tagnummer 5, 1. Woche\r\n" + kJobEnd);
}

TEST_F(DailyOverviewTest, ItemsThatDoNotFitStartANewLine) {
  main->appendRule(fixedHoliday(std::string("Heilige Drei Könige"_cp), 6));
  settings = plainSettings(30, 0);
  settings.mainItems = 0x1A;  // weekday, Julian day, day of the year; then the holiday
  settings.mainHolidays = holidaysAll;
  settings.mainHolidayAttr = 0;
  ASSERT_EQ(run(day(6, 1, 2024), day(6, 1, 2024)), OverviewResult::printed);
  // Column 4 + 10 + 13 = 27: "Tagnummer 6, " would reach 40 (at least 30), the holiday 32.
  EXPECT_EQ(printed(), jobStart(false, 60, 0) + " 6. (Samstag) JD: 2460316, \r\nTagnummer 6, \r\n" +
                           std::string("Heilige Drei Könige"_cp) + "\r\n" + kJobEnd);
}

TEST_F(DailyOverviewTest, AppointmentsOfAllFilesInTheOrderOfAList) {
  settings = plainSettings(20, 0);
  add(day(5, 1, 2024), 9, 0, "b", 0, "PRIVAT.TQ7");
  add(day(5, 1, 2024), 255, 0, "c", 0, "PRIVAT.TQ7");
  add(day(5, 1, 2024), 8, 0, "a", 0, "BERUF.TQ7");
  // A day far away, read in another stretch of days.
  add(day(20, 2, 2024), 255, 0, "d", 0, "BERUF.TQ7");
  ASSERT_EQ(run(day(5, 1, 2024), day(20, 2, 2024)), OverviewResult::printed);
  const std::string out = printed();
  const std::string i6(6, ' ');
  EXPECT_NE(out.find(" 5. \r\n\r08:00 \r" + i6 + "a\r\n" + i6 + "\r09:00 \r" + i6 + "b\r\n" + i6 + "\rc\r\n\r 6. \r\n"),
            std::string::npos);
  EXPECT_NE(out.find("20. \r\n\rd\r\n\r" + kJobEnd), std::string::npos);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\x0c'), 1);
}

TEST_F(DailyOverviewTest, PageFeedsAndHeadsByDayWeekAndMonth) {
  // 29 January to 6 February 2024: a Monday, the 1st of February a Thursday, the next
  // Monday the 5th.
  struct Case {
    std::uint8_t feed;
    std::uint8_t headWhen;
    long formFeeds;  // with the one of the job end
    long heads;
  };
  const Case cases[] = {
      {feedDaily, headNever, 9, 0},   {feedWeekly, headNever, 2, 0},   {feedMonthly, headNever, 2, 0},
      {feedAtPageEnd, headNever, 1, 0}, {feedNone, headNever, 1, 0},   {feedAtPageEnd, headWeekly, 1, 2},
      {feedAtPageEnd, headMonthly, 1, 1},
  };
  for (const Case& c : cases) {
    settings = plainSettings(20, 0);
    settings.overviewPageFeed = c.feed;
    settings.headWhen = c.headWhen;
    settings.headItems = 2;
    settings.headItemAttr[1] = 0;
    settings.headLineKind = lineNone;
    ASSERT_TRUE(printer.channel.openPrinterChannel(drive.dos("OUT.PRN")));
    ASSERT_EQ(run(day(29, 1, 2024), day(6, 2, 2024)), OverviewResult::printed);
    const std::string out = printed();
    long heads = 0;
    for (std::size_t at = out.find("2024"); at != std::string::npos; at = out.find("2024", at + 1)) ++heads;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\x0c'), c.formFeeds) << int(c.feed) << " " << int(c.headWhen);
    EXPECT_EQ(heads, c.heads) << int(c.feed) << " " << int(c.headWhen);
  }
}

}  // namespace
}  // namespace printing
