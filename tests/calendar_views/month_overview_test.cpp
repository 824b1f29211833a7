// The month overviews of an appointment file: the grid points of the time overview,
// the day lines of both kinds filled from the file's index, scrolling, the month
// dialog, following the list windows of the same file, and a day's list opened from
// the overview.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "appointments/list_fixture.h"
#include "appointments/loaded_files.h"
#include "calendar_views/month_overview_commands.h"
#include "calendar_views/month_overview_data.h"
#include "calendar_views/month_overview_window.h"
#include "platform/cp437.h"

namespace calendar_views {
namespace {

using ::testing::ElementsAre;
using appointments::testing_support::day;
using appointments::testing_support::hm;
using namespace textui;

// ---- the grid points

storage::FileSettings grid(int startH, int startM, int endH, int endM, int step) {
  storage::FileSettings s;
  s.gridStart = hm(startH, startM);
  s.gridEnd = hm(endH, endM);
  s.gridStep = static_cast<std::uint8_t>(step);
  return s;
}

TEST(GridPoints, CountBothEndsAndTheFirstPointNotBeforeTheEnd) {
  EXPECT_EQ(gridPointCount(grid(8, 0, 18, 0, 60)), 11);
  EXPECT_EQ(gridPointCount(grid(8, 0, 18, 0, 30)), 21);
  EXPECT_EQ(gridPointCount(grid(8, 0, 17, 45, 60)), 11);  // the last point is 18:00
  EXPECT_EQ(gridPointCount(grid(0, 0, 24, 0, 1)), 1441);
  EXPECT_EQ(gridPointCount(grid(8, 0, 8, 0, 30)), 1);
  EXPECT_EQ(gridPointCount(grid(8, 0, 18, 0, 0)), 0);  // no grid
}

struct PointCase {
  int hour, minute, point;
};

class GridPointOf : public ::testing::TestWithParam<PointCase> {};

TEST_P(GridPointOf, GoesToTheNearerPointAndHalfWayToTheLaterOne) {
  const PointCase& c = GetParam();
  EXPECT_EQ(gridPointOf(c.hour, c.minute, grid(8, 0, 18, 0, 30)), c.point) << c.hour << ":" << c.minute;
}

INSTANTIATE_TEST_SUITE_P(Table, GridPointOf,
                         ::testing::Values(PointCase{8, 14, 1}, PointCase{8, 15, 2}, PointCase{7, 0, 1},
                                           PointCase{19, 0, 21}, PointCase{8, 0, 1}, PointCase{18, 0, 21},
                                           PointCase{17, 44, 20}, PointCase{17, 45, 21}, PointCase{0, 0, 1},
                                           PointCase{10, 0, 5}));

// ---- the overview windows over list windows of a file

// A screen row (UTF-8) begins with the text.
void expectStart(const std::string& row, const std::string& start) { EXPECT_EQ(row.substr(0, start.size()), start); }

class MonthOverview : public appointments::testing_support::ListWindowTest {
 protected:
  // The month dialog's answer: each field reached by its hot key (which selects its
  // text, so that typing replaces it), then Enter.
  void answerMonth(int month, int year) {
    keys({kbAltJ});
    type(std::to_string(year));
    keys({kbAltM});
    type(std::to_string(month));
    keys({kbEnter});
  }
  MonthOverviewWindow* show(OverviewKind kind, appointments::AppointmentListWindow* list, int month, int year) {
    answerMonth(month, year);
    return showMonthOverview(kind, list != nullptr ? list->listView()->file() : nullptr, mainCal);
  }
  static std::vector<std::string> dayLines(const MonthOverviewWindow& w) {
    std::vector<std::string> out;
    for (int d = 1; d <= w.data().days(); ++d) out.push_back(w.dayList()->lineText(d));
    return out;
  }
  std::vector<std::string> shownMessages() const {
    std::vector<std::string> out;
    for (const common::Question& q : script.questions()) out.push_back(q.text);
    return out;
  }
  static void remove(appointments::AppointmentListWindow* w, int line) {
    w->listView()->focusItem(line);
    command(w, 139);  // "~Z~eile" in "~L~öschen"
  }
};

TEST_F(MonthOverview, FebruaryHasItsDaysInLeapAndCommonYears) {
  openFile();
  auto* list = open();
  MonthOverviewWindow* w = show(OverviewKind::counts, list, 2, 2000);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->data().days(), 29);
  EXPECT_EQ(w->dayList()->range(), 29);
  EXPECT_EQ(w->dayList()->lineText(1), "Di., 1. 2."_cp);
  EXPECT_EQ(w->dayList()->lineText(29), "Di.,29. 2."_cp);
  EXPECT_EQ(w->title, file->dataName + std::string(" (ÜA)"_cp));
  w = show(OverviewKind::counts, list, 2, 1999);
  EXPECT_EQ(w->data().days(), 28);
  EXPECT_EQ(w->dayList()->lineText(1), "Mo., 1. 2."_cp);
  EXPECT_EQ(w->dayList()->lineText(28), "So.,28. 2."_cp);
}

TEST_F(MonthOverview, TheBarsStartInColumnElevenAndScrollBesideTheDayLabels) {
  openFile();
  for (int h : {9, 10, 11}) put(day(1, 3, 1993), h, 0, "drei");
  put(day(2, 3, 1993), -1, 0, "ohne Zeit");
  put(day(28, 2, 1993), 9, 0, "vorher");
  put(day(1, 4, 1993), 9, 0, "danach");
  auto* list = open();
  MonthOverviewWindow* w = show(OverviewKind::counts, list, 3, 1993);
  ASSERT_NE(w, nullptr);
  auto lines = dayLines(*w);
  ASSERT_EQ(lines.size(), 31u);
  EXPECT_EQ(lines[0], "Mo., 1. 3. ■■■"_cp);
  EXPECT_EQ(lines[1], "Di., 2. 3. ■"_cp);
  EXPECT_EQ(lines[2], "Mi., 3. 3."_cp);
  EXPECT_EQ(w->data().largest(), 3);
  EXPECT_EQ(w->dayList()->hScrollBar(), nullptr);  // the bars scroll, not the labels

  // On the screen: the window spans the desktop, the scale line over the days.
  app->redraw();
  EXPECT_NE(rows(1, 2)[0].find("PRIVAT.TQ7 (ÜA)"), std::string::npos) << rows(1, 2)[0];
  auto screen = rows(2, 5);
  expectStart(screen[0], "║ 1993         5↓  10↓  15↓  20↓  25↓  30↓  ");
  expectStart(screen[1], "║Mo., 1. 3. ■■■      ");
  expectStart(screen[2], "║Di., 2. 3. ■    ");

  keys({kbRight, kbRight});
  play();
  EXPECT_EQ(w->dayList()->lineText(1), "Mo., 1. 3. ■"_cp);
  EXPECT_EQ(w->dayList()->lineText(2), "Di., 2. 3."_cp);
  expectStart(rows(2, 3)[0], "║ 1993       5↓  10↓  15↓  20↓  25↓  30↓  ");
  keys({kbLeft, kbLeft, kbLeft});
  play();
  EXPECT_EQ(w->dayList()->lineText(1), "Mo., 1. 3. ■■■"_cp);
}

TEST_F(MonthOverview, TheTimeColumnsLieOnTheFilesGridWithTheTimesRounded) {
  openFile(grid(8, 0, 18, 0, 30));
  put(day(1, 3, 1993), 8, 14, "8:14");
  put(day(2, 3, 1993), 8, 15, "8:15");
  put(day(3, 3, 1993), 7, 0, "7:00");
  put(day(4, 3, 1993), 19, 0, "19:00");
  put(day(5, 3, 1993), 10, 0, "10:00");
  put(day(5, 3, 1993), 10, 0, "auch 10:00");
  put(day(5, 3, 1993), 12, 0, "12:00");
  put(day(6, 3, 1993), -1, 0, "ohne Zeit");
  auto* list = open();
  MonthOverviewWindow* w = show(OverviewKind::times, list, 3, 1993);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->title, file->dataName + std::string(" (ÜZ)"_cp));
  EXPECT_EQ(w->data().points(), 21);
  auto lines = dayLines(*w);
  EXPECT_EQ(lines[0], "Mo., 1. 3.■"_cp);                        // 8:14 at 8:00
  EXPECT_EQ(lines[1], "Di., 2. 3. ■"_cp);                       // 8:15 at 8:30
  EXPECT_EQ(lines[2], "Mi., 3. 3.■"_cp);                        // 7:00 at the first point
  EXPECT_EQ(lines[3], "Do., 4. 3.                    ■"_cp);    // 19:00 at the last, 18:00
  EXPECT_EQ(lines[4], "Fr., 5. 3.    ◙   ■"_cp);                // two at 10:00, one at 12:00
  EXPECT_EQ(lines[5], "Sa., 6. 3."_cp);                         // no time: no column
  app->redraw();
  expectStart(rows(2, 3)[0], "║ 1993   08↓00 11↓00 14↓00 17↓00        ");
}

TEST_F(MonthOverview, ChangesInAListWindowOfTheFileMoveTheBarsAtOnce) {
  openFile();
  for (int h : {9, 10, 11}) put(day(1, 3, 1993), h, 0, "eins");
  put(day(2, 3, 1993), 9, 0, "zwei");
  auto* list = open();
  MonthOverviewWindow* w = show(OverviewKind::counts, list, 3, 1993);
  ASSERT_NE(w, nullptr);
  ScrollBar* columns = w->dayList()->columnBar();
  ASSERT_NE(columns, nullptr);
  EXPECT_EQ(columns->maxValue(), 14);

  remove(list, 0);  // one of the three on the 1st
  EXPECT_EQ(w->dayList()->lineText(1), "Mo., 1. 3. ■■"_cp);
  EXPECT_EQ(w->data().largest(), 3);
  EXPECT_EQ(columns->maxValue(), 14) << "the longest bar does not shrink the range";

  // Moved to another day: off the old one, onto the new one.
  appointments::Appointment moved = list->listView()->list()->at(2);  // the one of the 2nd
  moved.record.key.day = day(20, 3, 1993);
  moved.editState = appointments::esKeyChanged;
  ASSERT_TRUE(appointments::storeAppointment(moved, *file));
  EXPECT_EQ(w->dayList()->lineText(2), "Di., 2. 3."_cp);
  EXPECT_EQ(w->dayList()->lineText(20), "Sa.,20. 3. ■"_cp);

  // Stored ones raise the bar and, past the longest, the range.
  for (int i = 0; i < 3; ++i) put(day(20, 3, 1993), 12, i, "neu");
  put(day(20, 4, 1993), 12, 0, "in einem anderen Monat");
  EXPECT_EQ(w->dayList()->lineText(20), "Sa.,20. 3. ■■■■"_cp);
  EXPECT_EQ(columns->maxValue(), 15);
}

TEST_F(MonthOverview, TheTimeOverviewFollowsChangesAndANewTimeGrid) {
  openFile(grid(8, 0, 18, 0, 60));
  put(day(1, 3, 1993), 10, 0, "zehn");
  auto* list = open();
  MonthOverviewWindow* w = show(OverviewKind::times, list, 3, 1993);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->dayList()->lineText(1), "Mo., 1. 3.  ■"_cp);
  put(day(1, 3, 1993), 10, 20, "auch zehn");
  EXPECT_EQ(w->dayList()->lineText(1), "Mo., 1. 3.  ◙"_cp);
  remove(list, 0);
  EXPECT_EQ(w->dayList()->lineText(1), "Mo., 1. 3.  ■"_cp);

  // A new grid: the month is counted again on it.
  storage::FileSettings half = grid(8, 0, 18, 0, 30);
  storage::applyFileSettings(*file, half);
  appointments::notices().timeGridChanged(*file);
  EXPECT_EQ(w->data().points(), 21);
  EXPECT_EQ(w->dayList()->lineText(1), "Mo., 1. 3.     ■"_cp);  // 10:20 at 10:30
}

TEST_F(MonthOverview, ATimeOverviewNeedsATimeGrid) {
  openFile(grid(8, 0, 18, 0, 0));
  auto* list = open();
  EXPECT_EQ(showMonthOverview(OverviewKind::times, list->listView()->file(), mainCal), nullptr);
  EXPECT_THAT(shownMessages(), ElementsAre("\x03Kein Zeitraster definiert!"));
  EXPECT_EQ(app->desktop()->windows().size(), 1u);
}

TEST_F(MonthOverview, TheMonthDialogRefusesWhatIsNoMonthAndStartsOnTheMainCalendarsMonth) {
  openFile();
  auto* list = open();
  std::vector<std::string> dialog;
  backend->pushAction([&] {
    app->redraw();
    dialog = backend->lines(Rect(25, 9, 55, 16));  // the 30 x 7 dialog, centred
  });
  keys({kbEnter});  // the main calendar's month, as preset
  MonthOverviewWindow* w = showMonthOverview(OverviewKind::counts, list->listView()->file(), mainCal);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->data().month(), 3);
  EXPECT_EQ(w->data().year(), 1993);
  EXPECT_THAT(dialog, ElementsAre(
      "╔═[■]══ Übersicht für: ══════╗",
      "║                            ║",
      "║  Monat:  3         Ok    ▄ ║",
      "║                  ▀▀▀▀▀▀▀▀▀ ║",
      "║  Jahr:   1993    Zurück  ▄ ║",
      "║                  ▀▀▀▀▀▀▀▀▀ ║",
      "╚════════════════════════════╝"));

  list->select();
  script.clear();
  answerMonth(13, 1993);
  answerMonth(2, 1581);
  answerMonth(0, 2000);
  keys({kbEsc});
  EXPECT_EQ(showMonthOverview(OverviewKind::counts, list->listView()->file(), mainCal), nullptr);
  EXPECT_THAT(shownMessages(), ElementsAre("\x03Ungültige Eingabe!"_cp, "\x03Ungültige Eingabe!"_cp,
                                           "\x03Ungültige Eingabe!"_cp));
  EXPECT_EQ(w->data().month(), 3);
}

TEST_F(MonthOverview, AnOverviewOfTheFileIsShownAgainForAnotherMonthAndTheFrontOneChangesItsMonth) {
  openFile();
  put(day(5, 4, 1993), 9, 0, "April");
  auto* list = open();
  MonthOverviewWindow* counts = show(OverviewKind::counts, list, 3, 1993);
  list->select();
  MonthOverviewWindow* again = show(OverviewKind::counts, list, 4, 1993);
  EXPECT_EQ(again, counts);
  EXPECT_EQ(app->desktop()->current(), counts);
  EXPECT_EQ(counts->dayList()->lineText(5), "Mo., 5. 4. ■"_cp);
  EXPECT_EQ(app->desktop()->windows().size(), 2u);

  // With the overview in front and no list window, the command is the overview's.
  MonthOverviewWindow* front = show(OverviewKind::counts, nullptr, 3, 1993);
  EXPECT_EQ(front, counts);
  EXPECT_EQ(counts->data().month(), 3);
  // A time overview is not the one in front.
  EXPECT_EQ(showMonthOverview(OverviewKind::times, nullptr, mainCal), nullptr);
}

TEST_F(MonthOverview, TheOverviewTakesTheFilesNewNameAndGoesWithTheFile) {
  openFile();
  auto* list = open();
  MonthOverviewWindow* w = show(OverviewKind::counts, list, 3, 1993);
  ASSERT_NE(w, nullptr);
  appointments::notices().fileRenamed({file->dataName, "D:\\NEU.TQ7"});
  EXPECT_EQ(w->title, std::string("D:\\NEU.TQ7 (ÜA)"_cp));
  appointments::notices().fileRenamed({"D:\\ANDERS.TQ7", "D:\\X.TQ7"});
  EXPECT_EQ(w->title, std::string("D:\\NEU.TQ7 (ÜA)"_cp));
  appointments::notices().fileDisposed("D:\\NEU.TQ7");
  auto windows = app->desktop()->windows();
  EXPECT_EQ(std::find(windows.begin(), windows.end(), w), windows.end());
}

TEST_F(MonthOverview, EnterOnADayOpensTheListOfThatDay) {
  openFile();
  put(day(2, 3, 1993), 9, 0, "Dienstag");
  put(day(2, 3, 1993), 14, 0, "auch Dienstag");
  put(day(3, 3, 1993), 9, 0, "Mittwoch");
  file.reset();
  appointments::openWholeFile(name);  // shared through the loaded files, as the program does
  auto* list = dynamic_cast<appointments::AppointmentListWindow*>(app->desktop()->current());
  ASSERT_NE(list, nullptr);
  MonthOverviewWindow* w = show(OverviewKind::counts, list, 3, 1993);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->dayList()->focused(), 0);  // the main calendar's 1 March
  keys({kbDown, kbEnter});
  play();
  auto* dayList = dynamic_cast<appointments::AppointmentListWindow*>(app->desktop()->current());
  ASSERT_NE(dayList, nullptr);
  ASSERT_NE(dayList, list);
  EXPECT_EQ(texts(*dayList->listView()), (std::vector<std::string>{"Dienstag", "auch Dienstag"}));
  EXPECT_EQ(appointments::loadedFiles().size(), 1u);

  // A day without appointments opens nothing.
  w->select();
  keys({kbUp, kbEnter});
  play();
  EXPECT_THAT(shownMessages(), ElementsAre("\x03Keine Termine gefunden!"));
  EXPECT_EQ(app->desktop()->current(), w);

  // When the last list of the file closes, the file goes, and its overview with it.
  app->desktop()->destroy(dayList);
  script.answer(common::cmNo);
  app->desktop()->destroy(list);
  play();  // the windows go for good, their file with them
  EXPECT_TRUE(app->desktop()->windows().empty());
  EXPECT_EQ(appointments::loadedFiles().size(), 0u);
}

}  // namespace
}  // namespace calendar_views
