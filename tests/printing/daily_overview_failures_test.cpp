// The daily overview when something is wrong: no calendar, a period the calendar does
// not cover, a port that fails in the middle of the job, Esc, a note that cannot be
// read, absurd texts and settings. A job that does not go through is never reported
// as printed, and what it sent is taken back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "overview_fixture.h"
#include "support/small_drive.h"

namespace printing {
namespace {

using namespace testing_support;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(DailyOverviewTest, WithoutACalendarNothingIsSent) {
  calendar::CalendarSet none;
  std::vector<storage::AppointmentFile*> files;
  period = {day(5, 1, 2024), day(6, 1, 2024)};
  EXPECT_EQ(printDailyOverview(printer, settings, none, files, period), OverviewResult::noCalendar);
  EXPECT_THAT(messages(), ElementsAre("\x03" "Kein Kalender geladen!"));
  EXPECT_FALSE(support::hostFileExists(drive.host("OUT.PRN")));
}

TEST_F(DailyOverviewTest, APeriodTheMainCalendarDoesNotCoverSendsNothing) {
  const calendar::DayNumber beforeTheCalendar = main->firstDayNumber() - 1;
  const calendar::DayNumber afterIt = main->lastDayNumber() + 1;
  struct Case {
    calendar::DayNumber from, to;
  };
  for (const Case& c : {Case{beforeTheCalendar, day(5, 1, 2024)}, Case{day(5, 1, 2024), afterIt},
                        Case{afterIt, beforeTheCalendar}}) {
    script.clear();
    EXPECT_EQ(run(c.from, c.to), OverviewResult::outsideCalendar);
    EXPECT_THAT(messages(), ElementsAre("\x03" "Hauptkalender nicht für eingestellte Periode gültig!"_cp));
    EXPECT_LE(period.from, period.to) << "the bounds come back in order";
  }
  EXPECT_FALSE(support::hostFileExists(drive.host("OUT.PRN")));
}

TEST_F(DailyOverviewTest, APortThatFailsInTheMiddleStopsTheJob) {
  support::SmallDrive small(64 * 1024);
  if (!small.available()) GTEST_SKIP() << small.reason();
  ASSERT_TRUE(printer.channel.openPrinterChannel(small.dos("FULL.PRN")));
  add(day(3, 3, 2024), 10, 0, "Zahnarzt");  // a year of the built-in layout: far more than 64 KB
  EXPECT_EQ(run(day(1, 1, 2024), day(31, 12, 2024)), OverviewResult::failed);
  ASSERT_EQ(script.questions().size(), 1u) << "the file-error dialog, and no word of a printout";
  EXPECT_EQ(script.questions()[0].type, common::Question::Type::fileError);
  EXPECT_EQ(std::filesystem::file_size(small.host("FULL.PRN")), 0u) << "the piece of the job is taken back";
}

TEST_F(DailyOverviewTest, EscStopsTheJobAtOnce) {
  int asked = 0;
  printer.channel.cancelRequested = [&asked] { return ++asked == 40; };
  EXPECT_EQ(run(day(1, 1, 2024), day(31, 1, 2024)), OverviewResult::failed);
  EXPECT_EQ(asked, 40) << "nothing is sent after the stop";
  EXPECT_THAT(messages(), ElementsAre("\x03" "Druckvorgang abgebrochen!"));
  EXPECT_THAT(printed(), IsEmpty());
}

TEST_F(DailyOverviewTest, ANoteThatCannotBeReadEndsTheJobWithoutItsEnd) {
  settings = plainSettings(20, 0);
  settings.insertNotes = 1;
  add(day(5, 1, 2024), 255, 0, "mit Notiz", 7);
  add(day(6, 1, 2024), 255, 0, "danach");
  // Something that is no file stands where the note should be.
  std::filesystem::create_directories(drive.host("PRIVAT/00000007.NTZ"));
  EXPECT_EQ(run(day(5, 1, 2024), day(6, 1, 2024)), OverviewResult::failed);
  ASSERT_FALSE(script.questions().empty());
  EXPECT_EQ(script.questions().back().type, common::Question::Type::fileError);
  EXPECT_EQ(script.questions().back().fileName, drive.dos("PRIVAT\\00000007.NTZ"));
  EXPECT_THAT(printed(), IsEmpty()) << "taken back, and no end codes";
}

TEST_F(DailyOverviewTest, AMissingNoteFileIsAnEmptyNote) {
  settings = plainSettings(20, 0);
  settings.insertNotes = 1;
  add(day(5, 1, 2024), 255, 0, "mit Notiz", 8);
  EXPECT_EQ(run(day(5, 1, 2024), day(5, 1, 2024)), OverviewResult::printed);
  EXPECT_EQ(printed(), jobStart(false, 60, 0) + " 5. \r\n\rmit Notiz\r\n\r" + kJobEnd);
}

TEST_F(DailyOverviewTest, TextsOf255CharactersWithoutABlank) {
  settings.insertNotes = 1;  // the built-in layout: 64 columns beside a time, 70 without
  const std::string timed(255, 'z'), untimed(255, 'v');  // letters no other text here has
  add(day(5, 1, 2024), 8, 15, timed, 9);
  add(day(5, 1, 2024), 255, 0, untimed);
  note(9, std::string(255, 'q'));
  ASSERT_EQ(run(day(5, 1, 2024), day(5, 1, 2024)), OverviewResult::printed);
  const std::string out = printed();
  const std::string i16(16, ' '), i10(10, ' ');
  EXPECT_NE(out.find("08:15 \r" + i16 + std::string(64, 'z') + "\r\n" + i16 + std::string(64, 'z') + "\r\n" + i16 +
                     std::string(64, 'z') + "\r\n" + i16 + std::string(63, 'z') + "\r\n"),
            std::string::npos);
  EXPECT_NE(out.find(i10 + std::string(70, 'q') + "\r\n"), std::string::npos) << "the note at the indent, 70 wide";
  EXPECT_NE(out.find(i10 + std::string(70, 'v') + "\r\n"), std::string::npos);
  for (char c : {'z', 'v', 'q'}) EXPECT_EQ(std::count(out.begin(), out.end(), c), 255) << c;
}

TEST_F(DailyOverviewTest, AbsurdSettingsPrintWithoutHanging) {
  settings = PrintSettings{};
  settings.overviewCharsPerLine = 10;
  settings.overviewLeftMargin = 99;  // no room at all for the text
  settings.leftIndent = 99;
  settings.overviewLinesPerPage = 1;
  settings.overviewTopMargin = 3;
  settings.overviewBottomMargin = 9;
  settings.headLineKind = 200;  // no such line: none
  settings.separatorKind = 99;
  settings.separatorDistance = 0;
  settings.insertNotes = 1;
  add(day(5, 1, 2024), 9, 0, "Ein Termin mit Text", 3);
  note(3, "Eine Notiz\r\nmit zwei Zeilen");
  EXPECT_EQ(run(day(5, 1, 2024), day(5, 1, 2024)), OverviewResult::printed);
  const std::string out = printed();
  EXPECT_NE(out.find("E\r\n"), std::string::npos) << "one character a line";
  EXPECT_EQ(out.substr(out.size() - kJobEnd.size()), kJobEnd);
}

// A head longer than the page ends the page itself; were it repeated at every page
// start, each line after it would bring the whole head again (and a large top margin
// for each of its lines): a month took gigabytes. It then stands only where it is due
// at the start of a day.
TEST_F(DailyOverviewTest, AHeadLongerThanThePageIsNotRepeatedAtEveryPageStart) {
  settings = PrintSettings{};
  settings.overviewLinesPerPage = 10;
  settings.overviewTopMargin = 2;
  settings.overviewBottomMargin = 2;
  settings.overviewPageFeed = feedAtPageEnd;
  settings.headWhen = headNever;
  settings.headAtPageStart = 1;
  settings.headBlankLines = 20;
  settings.insertNotes = 0;
  for (int d = 5; d <= 7; ++d) add(day(d, 1, 2024), 9, 0, std::string("Besprechung mit Anna und Bernd im großen Saal"_cp));
  EXPECT_EQ(run(day(5, 1, 2024), day(7, 1, 2024)), OverviewResult::printed);
  const std::string out = printed();
  std::size_t heads = 0;
  for (std::size_t at = out.find("Januar"); at != std::string::npos; at = out.find("Januar", at + 1)) ++heads;
  EXPECT_GE(heads, 1u);
  EXPECT_LE(heads, 3u) << "at most one head a day";
  EXPECT_EQ(std::count(out.begin(), out.end(), 'B'), 6) << "every appointment once";
}

TEST_F(DailyOverviewTest, AStopAskedForBeforeADayTakesTheJobBack) {
  settings = plainSettings(10, 0);
  std::vector<calendar::DayNumber> asked;
  options.beforeDay = [&asked](calendar::DayNumber d, const OverviewPeriod&) {
    asked.push_back(d);
    return asked.size() < 3;
  };
  EXPECT_EQ(run(day(5, 1, 2024), day(9, 1, 2024)), OverviewResult::stopped);
  EXPECT_THAT(asked, ElementsAre(day(5, 1, 2024), day(6, 1, 2024), day(7, 1, 2024)));
  EXPECT_THAT(printed(), IsEmpty());
  EXPECT_THAT(messages(), IsEmpty()) << "no word of a printout";
}

TEST_F(DailyOverviewTest, WithoutAnOpenPortTheJobFailsAtItsStart) {
  printer.channel.closePrinterChannel();
  EXPECT_EQ(run(day(5, 1, 2024), day(5, 1, 2024)), OverviewResult::failed);
  EXPECT_THAT(messages(), ElementsAre("\x03" "Keine Druckausgabe mehr möglich!"_cp));
}

}  // namespace
}  // namespace printing
