// What the desktop file keeps of the calendar windows, and the windows rebuilt
// from it.
#include <gtest/gtest.h>

#include "calendar/calendar_set.h"
#include "calendar_screen_fixture.h"
#include "calendar_views/calendar_events.h"
#include "calendar_views/calendar_view_record.h"
#include "calendar_views/calendar_window.h"
#include "calendar_views/date_calculation_window.h"

namespace calendar_views {
namespace {

using testing::CalendarScreen;

class CalendarViewRecords : public CalendarScreen {
 protected:
  // The last chosen date is set through a free function and outlives the fixture, so it is cleared
  // here; otherwise the next test would start with 1. 1. 1993.
  ~CalendarViewRecords() override { setLastChosenDate(calendar::noDate); }
  calendar::CalendarSet set;
};

// The three windows are locals that are never put on the desktop: a record is made from the window
// itself. The current date (24. 12. 1993) and the chosen date (1. 1. 1993) differ, so a mix-up of
// the two would show.
TEST_F(CalendarViewRecords, EachKindRoundTripsWithItsCalendarAndDates) {
  auto* cal = set.addCalendar(testing_calendars::makeGermanCalendar("C:\\DEUTSCH.CX3"));
  cal->setCurrentDate(24, 12, 1993);
  setLastChosenDate(cal->dateToDayNumber(1, 1, 1993));
  CalendarWindow window({3, 2}, *cal);
  CalendarInfoWindow info(textui::Rect(0, 0, 80, 23), *cal);
  DateCalculationWindow calculation(*cal);
  calculation.moveTo(5, 6);
  EXPECT_FALSE(calendarViewRecord(app->desktop()).has_value());

  for (textui::Window* w : std::initializer_list<textui::Window*>{&window, &info, &calculation}) {
    auto record = calendarViewRecord(w);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->calendarFile, "C:\\DEUTSCH.CX3");
    EXPECT_EQ(record->currentDate, cal->dateToDayNumber(24, 12, 1993));
    // Another date meanwhile: the restored window brings the stored one back.
    cal->setCurrentDate(1, 6, 2000);
    // The chosen date is cleared as well, so that finding it again below proves that it came out
    // of the record.
    setLastChosenDate(calendar::noDate);
    auto restored = restoreCalendarView(*record, set);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->getBounds(), w->getBounds());
    EXPECT_EQ(restored->title, w->title);
    EXPECT_EQ(date(*cal), "24.12.1993");
    EXPECT_EQ(calendarViewRecord(restored.get())->kind, record->kind);
    if (record->kind == CalendarViewKind::dateCalculation) {
      EXPECT_EQ(lastChosenDate(), cal->dateToDayNumber(1, 1, 1993));
      EXPECT_EQ(static_cast<DateCalculationWindow*>(restored.get())->fromText(), " 1. 1. 1993");
    }
    // The next round makes its record from this date, and only the date-calculation round is
    // checked for bringing it back. The current date needs no such reset, as the restored window
    // has already set it.
    setLastChosenDate(cal->dateToDayNumber(1, 1, 1993));
  }
  EXPECT_EQ(set.size(), 1u) << "the calendar was found, not loaded again";
}

// Calendar and information windows come back in their stored size when it is a
// sane one; the date-calculation window always keeps its own 37 x 11.
TEST_F(CalendarViewRecords, StoredSizeOfTheResizableWindows) {
  set.addCalendar(testing_calendars::makeGermanCalendar("C:\\DEUTSCH.CX3"));
  struct Case {
    CalendarViewKind kind;
    textui::Rect stored, expected;
  };
  // The stored upper left corner is kept in all five cases; only the size may be replaced. The 1 x
  // 1 calendar window becomes 54 x 18 (56 - 2, 19 - 1), and the information window 30000 columns
  // wide becomes 46 x 8.
  for (const Case& c : {Case{CalendarViewKind::information, {10, 3, 60, 15}, {10, 3, 60, 15}},
                        Case{CalendarViewKind::calendar, {0, 0, 80, 23}, {0, 0, 80, 23}},
                        Case{CalendarViewKind::calendar, {2, 1, 3, 2}, {2, 1, 56, 19}},          // too small
                        Case{CalendarViewKind::information, {2, 1, 30002, 9}, {2, 1, 48, 9}},  // absurd
                        Case{CalendarViewKind::dateCalculation, {4, 4, 70, 20}, {4, 4, 41, 15}}}) {
    CalendarViewRecord record;
    record.kind = c.kind;
    record.calendarFile = "C:\\DEUTSCH.CX3";
    record.currentDate = 2451545;
    record.bounds = c.stored;
    auto restored = restoreCalendarView(record, set);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->getBounds(), c.expected) << static_cast<int>(c.kind);
  }
}

// The set starts empty, so restoring has to try the file. The fixture's scripted prompter records
// the resulting message, and neither a window nor a half-loaded calendar remains.
TEST_F(CalendarViewRecords, MissingCalendarFileGivesNoWindow) {
  CalendarViewRecord record;
  record.calendarFile = "Q:\\FEHLT.CX3";
  record.currentDate = 2451545;
  EXPECT_EQ(restoreCalendarView(record, set), nullptr);
  EXPECT_TRUE(set.empty());
  EXPECT_FALSE(prompts.questions().empty()) << "the set reported the missing file";
}

}  // namespace
}  // namespace calendar_views
