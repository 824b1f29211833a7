// Printing an appointment list on a print file, the byte streams written out by hand:
// the head at the first appointment and at a change of month, one set of date lines
// per day, the closing lines between days and none after the last, planned page
// breaks, page ends within a text, notes, marked and unmarked appointments; then
// the job on bad input, a failing port and a note that cannot be read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "appointments/appointment_list.h"
#include "calendar/calendar_set.h"
#include "calendar/gregorian_calendar.h"
#include "common/scripted_prompter.h"
#include "notes/note_file.h"
#include "platform/cp437.h"
#include "print_files.h"
#include "printing/list_print_job.h"
#include "printing/printer.h"
#include "recurrence/german_calendar.h"
#include "storage/appointment_file.h"
#include "support/small_drive.h"
#include "support/temp_drive.h"

namespace printing {
namespace {

using appointments::Appointment;
using appointments::AppointmentList;
using testing_support::bytes;
using testing_support::readFile;
using ::testing::ElementsAre;

using namespace testing_support::escp;

const std::string jobEnd = formFeed + reset;

std::string repeated(std::string_view cp437Char, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += cp437Char;
  return s;
}
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

calendar::DayNumber dayOf(int day, int month, int year) {
  return calendar::GregorianCalendar().dateToDayNumber(day, month, year);
}

class ListPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(printer.channel.openPrinterChannel(port));
    auto cal = std::make_unique<calendar::GregorianCalendar>();
    cal->assignDefinition(calendar::CalendarHeader{}, testing_calendars::germanWeekdays(),
                          testing_calendars::germanMonths(), {});
    cal->setLoaded(true);
    calendars.addCalendar(std::move(cal));
    file.dataName = drive.dos("PRIVAT.TQ7");
    list.file = &file;
    // A small page: 40 characters a line, a left margin of 2, the appointments
    // indented by 3; the head is the month (bold) and the year over a single line;
    // the date line is the day (bold) and the weekday; a day closes with two blank
    // lines (the second a line of "-") and a double line.
    PrintSettings& s = printer.settings;
    s.overviewLinesPerPage = 30;
    s.overviewTopMargin = 1;
    s.overviewBottomMargin = 1;
    s.overviewLeftMargin = 2;
    s.overviewCharsPerLine = 40;
    s.leftIndent = 3;
    s.headItems = 0x03;
    s.headItemAttr = {attrBold, 0, 0, 0, 0, 0};
    s.headBlankLines = 0;
    s.headLineKind = lineSingle;
    s.headLineAttr = 0;
    s.dayBlankLines = 2;
    s.separatorKind = lineHyphen;
    s.separatorDistance = 2;
    s.bottomLineKind = lineDouble;
    s.bottomLineAttr = 0;
    s.mainItems = 0x02;
    s.mainDateAttr = attrBold;
    s.mainWeekNumbers = 2;
    s.mainHolidays = 2;
  }

  Appointment& add(calendar::DayNumber day, std::string text, int hour = 255, int minute = 255, bool marked = true,
                   std::int32_t note = 0) {
    Appointment a;
    a.file = &file;
    a.record.key.day = day;
    a.record.key.hour = static_cast<std::uint8_t>(hour);
    a.record.key.minute = static_cast<std::uint8_t>(minute);
    a.record.text = std::move(text);
    a.record.noteNumber = note;
    a.marked = marked;
    return list.at(list.insert(a));
  }
  bool print(bool all = true) { return printAppointmentList(printer, calendars, list, all, printer.settings); }
  std::string printed() const { return readFile(drive.host("LISTE.PRN")); }
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const common::Question& q : script.questions()) out.push_back(q.text);
    return out;
  }

  // What the job sends before the first appointment: the job start (a page length of
  // 30 lines, the top margin of one line), the empty line before the head, the head
  // with its line and the empty line after it.
  std::string start(std::string_view month) const {
    return bytes({27, 64}) + bytes({27, 80, 27, 120, 1, 27, 67, 30}) + "\r  " + "\r\n  " + head(month);
  }
  static std::string head(std::string_view month) {
    return "\r\n  " + bold + std::string(month) + " " + boldOff + "2026" + "\r\n  " + repeated("─"_cp, 38) +
           "\r\n  " + "\r\n  ";
  }
  // The date line of a day, and the closing lines of a day.
  static std::string dateLine(std::string_view day, std::string_view weekday) {
    return bold + std::string(day) + boldOff + "(" + std::string(weekday) + ") " + "\r\n  ";
  }
  static std::string dayEnd() { return "\r\n  " + blanks(3) + repeated("-", 35) + "\r\n  " + repeated("═"_cp, 38) + "\r\n  "; }
  // An appointment without a time: at the indent (3 + the margin of 2), its line, and
  // back to the margin.
  static std::string untimed(std::string_view text) {
    return "\r" + blanks(5) + std::string(text) + "\r\n" + blanks(5) + "\r  ";
  }

  support::TempDrive drive;
  std::string port = drive.dos("LISTE.PRN");
  common::ScriptedPrompter script;
  common::ScopedPrompter installed{script};
  Printer printer;
  calendar::CalendarSet calendars;
  storage::AppointmentFile file;
  AppointmentList list;
};

TEST_F(ListPrint, DaysOfAMonthAndAChangeOfMonth) {
  add(dayOf(5, 3, 2026), "Zahnarzt", 10, 30);
  add(dayOf(5, 3, 2026), "Einkaufen");
  add(dayOf(6, 3, 2026), "Konzert");
  add(dayOf(1, 4, 2026), "Steuer %%");
  std::vector<std::pair<int, int>> progress;
  ASSERT_TRUE(printAppointmentList(printer, calendars, list, true, printer.settings, [&](int done, int total) {
    progress.emplace_back(done, total);
    return true;
  }));
  // Two appointments of one day: one head, one date line. The time stands at the
  // indent, the text six columns to the right of it, where its line ends too. The
  // next day of the month follows the closing lines without a head; the first day of
  // April brings the closing lines, the head and its date line (no form feed: the
  // page feed acts only at the end of a page). The last day has no closing lines.
  EXPECT_EQ(printed(),
            start("März"_cp) + dateLine(" 5. ", "Donnerstag") +
                "\r" + blanks(5) + "10:30 " + "\r" + blanks(11) + "Zahnarzt" + "\r\n" + blanks(11) + "\r  " +
                untimed("Einkaufen") +
                dayEnd() + dateLine(" 6. ", "Freitag") + untimed("Konzert") +
                dayEnd() + head("April") + dateLine(" 1. ", "Mittwoch") + untimed("Steuer %") + jobEnd);
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));
}

TEST_F(ListPrint, MarkedAppointmentsAndWhatTheUnmarkedLeaveAlone) {
  add(dayOf(5, 3, 2026), "Eins", 8, 0);
  add(dayOf(5, 3, 2026), "nicht", 9, 0, false);
  add(dayOf(5, 3, 2026), "Zwei", 10, 0);
  add(dayOf(6, 3, 2026), "auch nicht", 7, 0, false);
  add(dayOf(6, 3, 2026), "Drei");
  ASSERT_TRUE(print(false));
  const auto timed = [](std::string_view time, std::string_view text) {
    return "\r" + blanks(5) + std::string(time) + " " + "\r" + blanks(11) + std::string(text) + "\r\n" + blanks(11) +
           "\r  ";
  };
  // "Zwei" goes on with the day of "Eins"; "Drei" gets the date line of its day,
  // which the unmarked appointment before it did not take for itself.
  EXPECT_EQ(printed(), start("März"_cp) + dateLine(" 5. ", "Donnerstag") + timed("08:00", "Eins") +
                           timed("10:00", "Zwei") + dayEnd() + dateLine(" 6. ", "Freitag") + untimed("Drei") + jobEnd);
}

TEST_F(ListPrint, ATimeWithoutATextEndsItsLine) {
  add(dayOf(5, 3, 2026), "", 10, 30);
  add(dayOf(5, 3, 2026), "Danach");
  ASSERT_TRUE(print());
  // The next appointment is not printed over the time.
  EXPECT_EQ(printed(), start("März"_cp) + dateLine(" 5. ", "Donnerstag") + "\r" + blanks(5) + "10:30 " + "\r" +
                           blanks(11) + "\r\n" + blanks(11) + "\r  " + untimed("Danach") + jobEnd);
}

TEST_F(ListPrint, NoMarkedAppointmentFeedsOneEmptyPage) {
  add(dayOf(5, 3, 2026), "nicht markiert", 255, 255, false);
  ASSERT_TRUE(print(false));
  EXPECT_EQ(printed(), bytes({27, 64, 27, 80, 27, 120, 1, 27, 67, 30}) + "\r  " + "\r\n  " + jobEnd);
  // An empty list too.
  list.clear();
  ASSERT_TRUE(printer.channel.openPrinterChannel(port));
  ASSERT_TRUE(print(true));
  EXPECT_EQ(printed(), bytes({27, 64, 27, 80, 27, 120, 1, 27, 67, 30}) + "\r  " + "\r\n  " + jobEnd);
}

TEST_F(ListPrint, APlannedPageBreakFeedsAPageWithoutPageFeedAndPrintsNoHead) {
  // 14 lines a page, so the lines of a day may reach line 12. After the first day
  // the counter stands at 10: the second day (4 lines) would pass 12 and starts a
  // new page, with a form feed although the page feed is "kein", and without a head
  // although the head stands at page starts.
  printer.settings.overviewLinesPerPage = 14;
  printer.settings.overviewPageFeed = 4;
  printer.settings.headAtPageStart = 1;
  add(dayOf(5, 3, 2026), "Eins");
  add(dayOf(6, 3, 2026), "Zwei");
  ASSERT_TRUE(print());
  EXPECT_EQ(printed(), bytes({27, 64, 27, 80, 27, 120, 1, 27, 67, 14}) + "\r  " + "\r\n  " + head("März"_cp) +
                           dateLine(" 5. ", "Donnerstag") + untimed("Eins") + dayEnd() +
                           bytes({12}) + "\r\n  " +  // the new page and its top margin
                           dateLine(" 6. ", "Freitag") + untimed("Zwei") + jobEnd);
}

TEST_F(ListPrint, APageEndWithinATextFollowsThePageFeedAndBringsTheHead) {
  // 12 lines a page: the page ends after line 11. A text of 255 characters without a
  // blank is cut into lines of the text width (35), 8 of them; the day with it needs
  // more than a page, so no page break is planned, and the page ends within the text:
  // with the page feed "kein" no form feed is sent, the counter starts again at the
  // top margin and the head is printed there.
  printer.settings.overviewLinesPerPage = 12;
  printer.settings.overviewPageFeed = 4;
  const std::string x(255, 'X');
  add(dayOf(5, 3, 2026), x);
  ASSERT_TRUE(print());
  const std::string piece = std::string(35, 'X');
  const std::string next = "\r\n" + blanks(5);  // a line end at the indent
  EXPECT_EQ(printed(), bytes({27, 64, 27, 80, 27, 120, 1, 27, 67, 12}) + "\r  " + "\r\n  " + head("März"_cp) +
                           dateLine(" 5. ", "Donnerstag") + "\r" + blanks(5) +
                           piece + next + piece + next + piece + next + piece + next + piece + next + piece + next +
                           // the head at the new page's start, at the indent the text stands at
                           next + bold + std::string("März "_cp) + boldOff + "2026" + next + repeated("─"_cp, 38) + next + next +
                           piece + next + std::string(10, 'X') + next + "\r  " + jobEnd);
}

TEST_F(ListPrint, ClosingLinesThatWouldNotFitStartANewPage) {
  // 14 lines a page. The first appointment (8 lines) does not fit after the date
  // line and starts a new page; the second (3 lines) makes the day need more than
  // a page, so it follows at once and leaves the counter at 12. The day's two blank
  // lines would reach the page's 14th line: the closing lines begin a new page.
  printer.settings.overviewLinesPerPage = 14;
  add(dayOf(5, 3, 2026), std::string(255, 'X'));
  add(dayOf(5, 3, 2026), std::string(100, 'Y'));
  add(dayOf(6, 3, 2026), "Zwei");
  ASSERT_TRUE(print());
  const std::string next = "\r\n" + blanks(5);
  std::string eightLines;
  for (int i = 0; i < 7; ++i) eightLines += std::string(35, 'X') + next;
  eightLines += std::string(10, 'X') + next;
  EXPECT_EQ(printed(), bytes({27, 64, 27, 80, 27, 120, 1, 27, 67, 14}) + "\r  " + "\r\n  " + head("März"_cp) +
                           dateLine(" 5. ", "Donnerstag") + "\r" + blanks(5) + bytes({12}) + next + eightLines +
                           "\r  " + "\r" + blanks(5) + std::string(35, 'Y') + next + std::string(35, 'Y') + next +
                           std::string(30, 'Y') + next + "\r  " +
                           bytes({12}) + "\r\n  " + dayEnd() + dateLine(" 6. ", "Freitag") + untimed("Zwei") + jobEnd);
}

TEST_F(ListPrint, TheNoteOfATimedAppointmentStartsAtTheLeftIndent) {
  const std::optional<std::string> dir = notes::notesDirectory(file.dataName);
  ASSERT_TRUE(dir);
  ASSERT_TRUE(notes::writeNoteFile(notes::noteFileName(7, *dir), "Bohrer mitnehmen"));
  add(dayOf(5, 3, 2026), "Zahnarzt", 10, 30, true, 7);
  ASSERT_TRUE(print());
  EXPECT_EQ(printed(), start("März"_cp) + dateLine(" 5. ", "Donnerstag") + "\r" + blanks(5) + "10:30 " + "\r" +
                           blanks(11) + "Zahnarzt" + "\r\n" + blanks(11) +
                           "\r" + blanks(5) + "Bohrer mitnehmen" + "\r\n" + blanks(5) + "\r" + blanks(5) +
                           "\r  " + jobEnd);
  // Without "~N~otizen einfügen" the note stays out.
  printer.settings.insertNotes = 0;
  ASSERT_TRUE(printer.channel.openPrinterChannel(port));
  ASSERT_TRUE(print());
  EXPECT_EQ(printed().find("Bohrer"), std::string::npos);
}

TEST_F(ListPrint, AppointmentAttributesAndAPlannedBreakWithinADay) {
  printer.settings.appointmentAttr = attrItalic;
  // 16 lines a page: lines of a day may reach line 14. The lines a day needs (its
  // own 4, its date line and its appointments so far) are not reduced by what is
  // printed: at the third appointment they are 8, with the counter at 8 that passes
  // 14, and a new page starts within the day, between its attribute codes.
  printer.settings.overviewLinesPerPage = 16;
  add(dayOf(5, 3, 2026), "Anton");  // the same day and time: the list orders them by text
  add(dayOf(5, 3, 2026), "Berta");
  add(dayOf(5, 3, 2026), "Clara");
  ASSERT_TRUE(print());
  const auto inItalics = [](std::string_view text) {
    return "\r" + blanks(5) + italic + std::string(text) + "\r\n" + blanks(5) + italicOff + "\r  ";
  };
  EXPECT_EQ(printed(), bytes({27, 64, 27, 80, 27, 120, 1, 27, 67, 16}) + "\r  " + "\r\n  " + head("März"_cp) +
                           dateLine(" 5. ", "Donnerstag") + inItalics("Anton") + inItalics("Berta") +
                           "\r" + blanks(5) + italic + bytes({12}) + "\r\n" + blanks(5) + "Clara" + "\r\n" +
                           blanks(5) + italicOff + "\r  " + jobEnd);
}

TEST_F(ListPrint, WithoutAMainCalendarNothingIsSent) {
  calendar::CalendarSet none;
  add(dayOf(5, 3, 2026), "Eins");
  EXPECT_FALSE(printAppointmentList(printer, none, list, true, printer.settings));
  EXPECT_THAT(messages(), ElementsAre("\x03" "Kein Kalender geladen!"));
  EXPECT_FALSE(std::filesystem::exists(drive.host("LISTE.PRN")));
}

TEST_F(ListPrint, ADayOutsideTheMainCalendarGetsNoDateLine) {
  // 1 January 1500 lies before the calendar's first day: its head is printed, but
  // no date line.
  add(dayOf(1, 1, 1500), "Alt");
  ASSERT_TRUE(print());
  const std::string all = printed();
  EXPECT_THAT(all, ::testing::HasSubstr(bold + "Januar " + boldOff + "1500"));
  EXPECT_THAT(all, ::testing::EndsWith("\r\n  " + untimed("Alt") + jobEnd));
  EXPECT_EQ(all.find("(Montag)"), std::string::npos);
}

TEST_F(ListPrint, APortThatFailsMidJobStopsItAndNothingCountsAsPrinted) {
  support::SmallDrive small(64 * 1024);
  if (!small.available()) GTEST_SKIP() << small.reason();
  {
    std::ofstream filler(small.host("FILLER"), std::ios::binary);
    filler << std::string(60 * 1024, 'f');
  }
  ASSERT_TRUE(printer.channel.openPrinterChannel(small.dos("LISTE.PRN")));
  for (int d = 1; d <= 28; ++d) add(dayOf(d, 2, 2026), std::string(255, 'T'), 9, 0);
  EXPECT_FALSE(print());
  ASSERT_EQ(script.questions().size(), 1u) << "the file-error dialog once, no \"Der Ausdruck steht ...\"";
  EXPECT_EQ(script.questions()[0].type, common::Question::Type::fileError);
  EXPECT_EQ(std::filesystem::file_size(small.host("LISTE.PRN")), 0u) << "the part sent is taken back";
}

TEST_F(ListPrint, ANoteThatCannotBeReadStopsTheJob) {
  const std::optional<std::string> dir = notes::notesDirectory(file.dataName);
  ASSERT_TRUE(dir);
  // A directory where the note file should be: it cannot be read.
  std::filesystem::create_directory(drive.host("PRIVAT/00000003.NTZ"));
  add(dayOf(5, 3, 2026), "Eins", 255, 255, true, 3);
  add(dayOf(6, 3, 2026), "Zwei");
  EXPECT_FALSE(print());
  ASSERT_FALSE(script.questions().empty());
  EXPECT_EQ(script.questions()[0].type, common::Question::Type::fileError);
  EXPECT_EQ(readFile(drive.host("LISTE.PRN")), "") << "what was sent is taken back";
  for (const common::Question& q : script.questions())
    EXPECT_EQ(q.text.find("Der Ausdruck steht"), std::string::npos) << "nothing is reported as printed";
}

}  // namespace
}  // namespace printing
