// The calendar information window: its lines for a date in a Gregorian and an
// English calendar, the out-of-range message, the bottom frame with type letter
// and navigation line, and following another calendar.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "calendar_screen_fixture.h"
#include "calendar_views/calendar_events.h"
#include "calendar_views/calendar_info_view.h"
#include "calendar_views/calendar_navigator.h"
#include "calendar_views/calendar_window.h"

namespace calendar_views {
namespace {

using ::testing::ElementsAre;
using testing::CalendarScreen;
using namespace textui;

// On the 80 x 25 screen the desktop is rows 1-23; the window is 46 x 8 one
// column and one line away from its lower right corner: columns 33-78, rows 15-22.
constexpr int kLeft = 33, kTop = 15;

class InfoWindowScreen : public CalendarScreen {
 protected:
  std::vector<std::string> window() const { return region(kLeft, kTop, kLeft + 46, kTop + 8); }
};

TEST_F(InfoWindowScreen, NewYear2000InAGregorianCalendar) {
  auto& cal = german("C:\\DEUTSCH.CX3", 1, 1, 2000);
  openCalendarInfoWindow(cal);
  play();
  EXPECT_THAT(window(), ElementsAre(
      "╔═[■]════════ C:\\DEUTSCH.CX3 (I) ════════[↑]═╗",
      "║ Samstag,  1. 1. 2000 (Neujahr)             ║",
      "║ VM: 21. 1. 2000, 05:02                     ║",
      "║ NM:  6. 1. 2000, 17:31                     ║",
      "║   1. Tag d.J.,   0. Wt.d.M.,    0. Wt.d.J. ║",
      "║ 52. Woche  Schaltjahr  I:  7  GZ: 6        ║",
      "║ Jul. Tag: 2451545   Jul. Jahr: 6712        ║",
      "╚ G - Jh Jz J MM J Jz Jh +══════════════════─┘"));
  // Text in the window's colour 6 (entry 111), "~" parts in colour 7 (entry 112),
  // the navigation line in colour 9 (entry 114).
  const std::string& pal = app->appPalette(ScreenKind::color);
  auto entry = [&](int n) { return static_cast<std::uint8_t>(pal[static_cast<std::size_t>(n - 1)]); };
  EXPECT_EQ(backend->attr(kLeft + 1, kTop + 1), entry(111));  // the blank before the weekday
  EXPECT_EQ(backend->attr(kLeft + 2, kTop + 1), entry(112));  // "Samstag"
  EXPECT_EQ(backend->attr(kLeft + 24, kTop + 1), entry(111)); // "(Neujahr)"
  EXPECT_EQ(backend->attr(kLeft + 2, kTop + 2), entry(112));  // "VM:"
  EXPECT_EQ(backend->attr(kLeft + 8, kTop + 2), entry(111));  // the full moon's date
  EXPECT_EQ(backend->attr(kLeft + 5, kTop + 7), entry(114));  // "-"
}

TEST(CalendarInfoLines, EnglishCalendarHasNoGoldenNumber) {
  auto cal = testing_calendars::makeGermanCalendar<calendar::EnglishCalendar>("C:\\ENGLAND.CX3");
  cal->setCurrentDate(1, 1, 2000);
  auto lines = calendarInfoLines(*cal);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[4], " 52.~ Woche  ~Schaltjahr  ~I: ~ 7");
  cal->setCurrentDate(1, 1, 2001);
  EXPECT_EQ(calendarInfoLines(*cal)[4], "  1.~ Woche  ~kein Schaltjahr  ~I: ~ 8");
}

TEST(CalendarInfoLines, WorkingDaysAndHolidayOfAnOrdinaryDay) {
  auto cal = testing_calendars::makeGermanCalendar();
  cal->setCurrentDate(10, 3, 1999);  // a Wednesday, no holiday
  auto lines = calendarInfoLines(*cal);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], " ~Mittwoch, 10. 3. 1999~ (kein Feiertag)");
  // 69th day; 8th working day of March; 48th of the year (New Year is free).
  EXPECT_EQ(lines[3], " ~ 69.~ Tag d.J.,  ~ 8.~ Wt.d.M.,  ~ 48.~ Wt.d.J.");
  cal->setCurrentDayNumber(calendar::noDate);
  EXPECT_TRUE(calendarInfoLines(*cal).empty());
}

TEST_F(InfoWindowScreen, DateOutsideTheRangeShowsTheMessage) {
  auto& cal = german("C:\\DEUTSCH.CX3", 1, 1, 2000);
  cal.setCurrentDayNumber(calendar::noDate);
  openCalendarInfoWindow(cal);
  play();
  EXPECT_THAT(window(), ElementsAre(
      "╔═[■]════════ C:\\DEUTSCH.CX3 (I) ════════[↑]═╗",
      "║                                            ║",
      "║                                            ║",
      "║                                            ║",
      "║   Datum außerhalb des Geltungsbereichs!    ║",
      "║                                            ║",
      "║                                            ║",
      "╚ G - Jh Jz J MM J Jz Jh +══════════════════─┘"));
  // The last valid day (a click on "+") brings the information back.
  backend->pushClick({kLeft + 4 + 21, kTop + 7});
  play();
  EXPECT_EQ(window()[1], "║ Freitag, 31.12. 2399 (Silvester)           ║");
}

// A taller information window: the view grows with it, the lines after the sixth
// stay blank, the out-of-range message moves to the middle of the taller view, and
// the type letter and the navigation line stay on the bottom frame line.
TEST_F(InfoWindowScreen, TallerWindowGrowsTheViewAndKeepsTheBottomLine) {
  auto& cal = german("C:\\DEUTSCH.CX3", 1, 1, 2000);
  Window* info = openCalendarInfoWindow(cal);
  play();
  info->locate(Rect(kLeft, kTop - 5, kLeft + 46, kTop + 7));  // 46 x 12, desktop rows 10-21
  play();
  auto rows = region(kLeft, kTop - 4, kLeft + 46, kTop + 8);
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(rows[1], "║ Samstag,  1. 1. 2000 (Neujahr)             ║");
  EXPECT_EQ(rows[6], "║ Jul. Tag: 2451545   Jul. Jahr: 6712        ║");
  EXPECT_EQ(rows[7], "║                                            ║");
  EXPECT_EQ(rows[10], "║                                            ║");
  EXPECT_EQ(rows[11], "╚ G - Jh Jz J MM J Jz Jh +══════════════════─┘");
  cal.setCurrentDayNumber(calendar::noDate);
  announce(cmCalendarChanged, &cal);
  play();
  rows = region(kLeft, kTop - 4, kLeft + 46, kTop + 8);
  EXPECT_EQ(rows[6], "║   Datum außerhalb des Geltungsbereichs!    ║");  // line 10 div 2 of the view
  EXPECT_EQ(rows[1], "║                                            ║");
}

TEST_F(InfoWindowScreen, FollowsAnotherCalendarAndMovesWithTheKeys) {
  auto& english = german<calendar::EnglishCalendar>("C:\\ENGLAND.CX3", 1, 1, 2000);
  auto& cal = german("C:\\DEUTSCH.CX3", 1, 1, 2000);
  openCalendarWindow(english, {1, 1});
  Window* info = openCalendarInfoWindow(cal);
  backend->pushKey(kbRight);  // the information window is in front: its own line moves
  backend->pushAction([&] { EXPECT_EQ(date(english), "2.1.2000"); });
  backend->pushKey(kbF6);
  play();
  EXPECT_NE(app->desktop()->current(), info);
  // The navigation line shows only while its window has the focus.
  EXPECT_EQ(window()[7], "└ G ─────────────────────────────────────────┘");
  english.setCurrentDate(24, 12, 2003);
  announce(cmCalendarChanged, &english);
  play();
  EXPECT_EQ(date(cal), "24.12.2003");
  // The calendar window covers the left part of the information window.
  EXPECT_EQ(region(55, kTop + 1, kLeft + 46, kTop + 2)[0], "3 (Heiligabend)        │");
}

}  // namespace
}  // namespace calendar_views

namespace calendar_views {
namespace {

TEST(CalendarInfoWindowPlace, LowerRightCornerOrTopLeftOnASmallDesktop) {
  auto cal = testing_calendars::makeGermanCalendar();
  CalendarInfoWindow onWide(textui::Rect(0, 0, 100, 40), *cal);
  EXPECT_EQ(onWide.getBounds(), textui::Rect(53, 31, 99, 39));
  CalendarInfoWindow onSmall(textui::Rect(0, 0, 40, 6), *cal);
  EXPECT_EQ(onSmall.getBounds(), textui::Rect(0, 0, 46, 8));
}

}  // namespace
}  // namespace calendar_views
