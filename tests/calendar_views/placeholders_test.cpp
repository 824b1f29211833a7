/*
 * Runs expandPlaceholders over texts that mix plain words with percent keywords and compares the
 * strings that come back. Three dates feed the letters: the appointment's own for D, the day
 * passed as today for A, and a base date for E, which is the recurrence's start or, without a
 * recurrence, the main calendar's current date; N adds the next occurrence. The fixture fixes all
 * of them, so the expected strings are constants. Each test starts from the same plain appointment
 * and changes only the fields its keywords read, then expands through one helper.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "calendar/calendar_set.h"
#include "calendar_views/placeholders.h"
#include "platform/cp437.h"
#include "recurrence/german_calendar.h"

namespace calendar_views {
namespace {

using recurrence::RecurrenceKind;
using recurrence::RecurrenceRule;

// The _cp literals yield a string_view, and std::string takes one only through an explicit
// conversion, which Case::expected needs.
std::string cp(std::string_view s) { return std::string(s); }

// GoogleTest builds a new fixture for each test, so a test may move the calendar's current date or
// change an appointment without touching the next one.
class Placeholders : public ::testing::Test {
 protected:
  Placeholders() {
    // The pointer returned here leads to the same calendar that the expansion reads through
    // calendars, so setting its date later changes the result of E keywords.
    german = calendars.addCalendar(testing_calendars::makeGermanCalendar());
    // This date lies far from both the appointment and today, so a keyword that took the wrong one
    // of the three would give a visibly different result.
    german->setCurrentDate(15, 6, 1995);
    today = german->dateToDayNumber(6, 3, 2000);  // a Monday
  }

  calendar::DayNumber dn(int d, int m, int y) const { return german->dateToDayNumber(d, m, y); }

  // An appointment on 1 March 2000 at 9:15 for 50 minutes.
  PlaceholderAppointment appointment(std::string text = "Besprechung") const {
    PlaceholderAppointment a;
    a.date = dn(1, 3, 2000);
    a.hour = 9;
    a.minute = 15;
    a.duration = 50;
    a.text = std::move(text);
    return a;
  }

  // The casts narrow to the record's field widths, so arguments must fit 16 bits. A count of -1
  // makes a series without end, which %WDVREST prints as the infinity sign. The letter G has to
  // match the German calendar, or the recurrence finds no calendar and its keywords stay as
  // written.
  static RecurrenceRule rule(RecurrenceKind kind, int p1, int p2, int p3, int count, calendar::DayNumber start) {
    RecurrenceRule r;
    r.calendarLetter = 'G';
    r.kind = static_cast<std::uint8_t>(kind);
    r.p1 = static_cast<std::int16_t>(p1);
    r.p2 = static_cast<std::int16_t>(p2);
    r.p3 = static_cast<std::int16_t>(p3);
    r.count = static_cast<std::int16_t>(count);
    r.startDay = start;
    return r;
  }

  // The default origin treats the text as foreign to the appointment, which lets %TERMIN insert
  // the appointment's text. Pass ownText when the text is the appointment's own.
  std::string expand(std::string_view text, const PlaceholderAppointment& a,
                     TextOrigin origin = TextOrigin::otherText) const {
    return expandPlaceholders(text, a, calendars, today, origin);
  }

  calendar::CalendarSet calendars;
  calendar::CalendarDefinition* german = nullptr;
  calendar::DayNumber today = 0;
};

struct Case {
  const char* text;
  std::string expected;
};

TEST_F(Placeholders, DateLettersAndCalendarKeywords) {
  const PlaceholderAppointment a = appointment();  // no recurrence: base date = main calendar's date
  // The table fixes the matching rules: case does not matter, the longer keyword wins, and an
  // unknown or incomplete one is left as it stands. A doubled percent gives one percent that is
  // not scanned again, so "%%DT" ends as "%DT" and not as "%1". A colon with digits cuts the value
  // to that many characters, where 0 or a number beyond its length keeps it whole; a colon without
  // digits is plain text.
  const Case cases[] = {
      {"Geburtstag %%", "Geburtstag %"},
      {"%DTIJ", "61"},
      {"%DT.%DMZ.%DJ", "1.3.2000"},
      {"%dwnr", "9"},
      {"%DWNR", "9"},
      {"%DWT", "Mittwoch"},
      {"%DMT", cp("März"_cp)},
      {"%DJD", "2451605"},
      {"%DJJ", "6713"},
      {"%DWTDM", "1"},      // WTDM is tried before WT
      {"%DWTDJ", "43"},     // 21 working days each in January and February 2000, and 1 March
      {"%AWT", "Montag"},
      {"%AWT:2", "Mo"},
      {"%AWT:0", "Montag"},
      {"%AWT:255", "Montag"},
      {"%AWT:00003", "Mon"},
      {"%AWT:123456", "Montag6"},  // five digits at most
      {"%AWT:x", "Montag:x"},
      {"%ET.%EMZ.%EJ", "15.6.1995"},  // the main calendar's current date
      {"%NWT", "%NWT"},                // only with a recurrence
      {"100% sicher, %DT.", "100% sicher, 1."},
      {"%X %", "%X %"},
      {"%D", "%D"},
      {"%%DT", "%DT"},
  };
  for (const auto& c : cases) EXPECT_EQ(expand(c.text, a), c.expected) << c.text;
}

TEST_F(Placeholders, DistancesToTheBaseDate) {
  PlaceholderAppointment a = appointment();
  a.date = dn(10, 1, 1995);
  a.recurrence = rule(RecurrenceKind::everyNDays, 1, 0, 0, -1, dn(1, 1, 1995));
  // From 1 to 10 January is 9 days, which holds one full week. The years are equal, so %ZJ is 0.
  EXPECT_EQ(expand("%ZT %ZW %ZWT %ZJ", a), "9 1 7 0");  // working days 2 ... 10 January 1995
  a.recurrence.startDay = dn(20, 1, 1995);
  // With the base date after the appointment, days and weeks turn negative and the week is cut
  // toward zero: -10 / 7 gives -1. The count of working days stays positive.
  EXPECT_EQ(expand("%ZT %ZW %ZWT", a), "-10 -1 8");

  struct MonthsCase { calendar::DayNumber date, start; const char* expected; };
  // Months are counted by adding whole month lengths to the earlier date for as long as the later
  // one is not passed. From 31 January 1995, 31 days lead to 3 March, so 2 March still gives 0 and
  // 3 March gives 1. Years are just the difference of the year numbers: 1999 to 2001 is 2,
  // although only 11 months are counted.
  const MonthsCase months[] = {
      {dn(15, 3, 1995), dn(15, 1, 1995), "2 0"},
      {dn(2, 3, 1995), dn(31, 1, 1995), "0 0"},
      {dn(3, 3, 1995), dn(31, 1, 1995), "1 0"},
      {dn(15, 1, 1995), dn(15, 3, 1995), "2 0"},  // either order
      {dn(1, 1, 2001), dn(31, 12, 1999), "11 2"},  // 31 January + 31 days is 2 March
  };
  for (const auto& m : months) {
    a.date = m.date;
    a.recurrence.startDay = m.start;
    EXPECT_EQ(expand("%ZM %ZJ", a), m.expected);
  }
}

TEST_F(Placeholders, TimesAndDuration) {
  struct TimeCase { int hour, minute, duration; const char* expected; };
  // An end of exactly 1440 minutes is written 24:00, not 00:00; only a later one wraps into the
  // next day. 23:30 plus 90 minutes is 1500, which leaves 60 and prints 01:00.
  const TimeCase cases[] = {
      {23, 30, 30, "23:30-24:00 30"},
      {9, 15, 50, "09:15-10:05 50"},
      {0, 0, 1440, "00:00-24:00 1440"},
      {23, 30, 90, "23:30-01:00 90"},
      {8, 0, 1, "08:00-08:01 1"},
      {255, 255, 30, "- 30"},  // no time: the times are empty
  };
  for (const auto& c : cases) {
    PlaceholderAppointment a = appointment();
    a.hour = c.hour;
    a.minute = c.minute;
    a.duration = c.duration;
    EXPECT_EQ(expand("%ZEIT-%ZEIT2 %MINUTEN", a), c.expected) << c.hour << ":" << c.minute;
  }
}

TEST_F(Placeholders, RecurrenceKeywords) {
  PlaceholderAppointment a = appointment();
  a.date = dn(1, 3, 2000);
  a.recurrence = rule(RecurrenceKind::weekly, 1, 2, 0, -1, dn(2, 2, 2000));  // Wednesdays from 2 February
  EXPECT_EQ(expand("%WDVREST", a), cp("∞"_cp));
  // The start day itself is not counted, while the appointment's own day is.
  EXPECT_EQ(expand("%WDVANZ", a), "4");  // 9, 16, 23 February, 1 March
  EXPECT_EQ(expand("%WDVART", a), cp("Alle 1 Wochen Mittwoch. (exakt)   ∞ G"_cp));
  EXPECT_EQ(expand("%NT.%NMZ. %NWT", a), "8.3. Mittwoch");
  EXPECT_EQ(expand("%ET.%EMZ.", a), "2.2.");
  a.recurrence.count = 7;
  // The count is printed as stored: 7 stays 7 although four repetitions have already passed by
  // this date.
  EXPECT_EQ(expand("noch %WDVREST Mal", a), "noch 7 Mal");

  // A series that leaves the calendar's range before the date.
  a.recurrence = rule(RecurrenceKind::yearly, 1, 1, 1, -1, dn(1, 1, 2399));
  a.date = dn(1, 6, 2399);
  EXPECT_EQ(expand("%WDVANZ", a), cp("Kalendarium nicht mehr gültig"_cp));
  EXPECT_EQ(expand("%NJ", a), "2399");  // no next occurrence: the base date

  // Without a recurrence the recurrence keywords stay as written.
  EXPECT_EQ(expand("%WDVREST %WDVANZ %WDVART", appointment()), "%WDVREST %WDVANZ %WDVART");
}

TEST_F(Placeholders, HolidayRecurrenceCountsFromTheHolidayInTheCalendarsYear) {
  PlaceholderAppointment a = appointment();
  a.date = dn(19, 4, 1995);
  RecurrenceRule r = rule(RecurrenceKind::fromHoliday, 0, 0, 0, -1, 0);
  calendar::HolidayRuleRecord easter;
  easter.kind = 'O';
  easter.firstYear = 3;  // three days after Easter Sunday
  r.setHolidayRule(easter);
  a.recurrence = r;
  // The calendar's current date lies in 1995: Easter Sunday was 16 April.
  EXPECT_EQ(expand("%ET.%EMZ.%EJ %ZT", a), "16.4.1995 3");
  // Moving the current date to 1996 moves the base year with it. Easter Sunday is then 7 April,
  // and three days later gives the 10 April expected as next occurrence.
  german->setCurrentDate(1, 1, 1996);
  EXPECT_EQ(expand("%EJ %NT.%NMZ.%NJ", a), "1996 10.4.1996");
}

TEST_F(Placeholders, OwnTextAndOtherTexts) {
  PlaceholderAppointment a = appointment("Zahnarzt um %ZEIT %TERMIN");
  // Inside its own text %TERMIN stays, because inserting the text into itself would never end.
  EXPECT_EQ(expand(a.text, a, TextOrigin::ownText), "Zahnarzt um 09:15 %TERMIN");
  // The inserted text is expanded first and cut afterwards: the 15 characters end within the time,
  // after "09:". The %TERMIN inside it is not expanded again.
  EXPECT_EQ(expand("Notiz: %TERMIN:15", a), "Notiz: Zahnarzt um 09:");
  EXPECT_EQ(expand("%termin", a), "Zahnarzt um 09:15 %TERMIN");
}

TEST_F(Placeholders, WithoutCalendarOrPercentTheTextStays) {
  PlaceholderAppointment a = appointment();
  a.recurrence = rule(RecurrenceKind::everyNDays, 1, 0, 0, -1, dn(1, 1, 2000));
  a.recurrence.calendarLetter = 'E';  // no English calendar loaded
  EXPECT_EQ(expand("%DT %ZT", a), "%DT %ZT");
  calendar::CalendarSet none;
  EXPECT_EQ(expandPlaceholders("%DT", appointment(), none, today, TextOrigin::otherText), "%DT");
  EXPECT_EQ(expand("kein Platzhalter", a), "kein Platzhalter");
  // An appointment without a date: its date keywords stay.
  PlaceholderAppointment undated = appointment();
  undated.date = 0;
  // Only the keywords that need the appointment's date stay; %AT reads today, 6 March, and is
  // still filled.
  EXPECT_EQ(expand("%DT %ZT %AT", undated), "%DT %ZT 6");
}

TEST_F(Placeholders, ResultIsCutTo255Characters) {
  PlaceholderAppointment a = appointment(std::string(200, 'x'));
  std::string out = expand("%TERMIN%TERMIN", a);
  // The second copy of 200 characters has room for 55, so the cut may fall inside an inserted
  // value.
  EXPECT_EQ(out, std::string(255, 'x'));
  std::string longText(250, 'y');
  EXPECT_EQ(expand(longText + "%DWT", a), longText + "Mittw");
}

TEST_F(Placeholders, FromAStoredRecord) {
  storage::AppointmentRecord record;
  record.key = {6, dn(1, 3, 2000), 23, 30};
  record.duration = 30;
  record.text = "Ende %ZEIT2, %DWT, noch %WDVREST";
  // The record holds the recurrence in its byte form, so this overload has to decode it before
  // %WDVREST can print the 4.
  record.recurrence = rule(RecurrenceKind::everyNDays, 1, 0, 0, 4, dn(1, 1, 2000)).bytes();
  EXPECT_EQ(expandPlaceholders(record.text, record, calendars, today, TextOrigin::ownText),
            "Ende 24:00, Mittwoch, noch 4");
  record.key = storage::AppointmentKey::dayEnd(dn(1, 3, 2000));  // no time
  EXPECT_EQ(expandPlaceholders("[%ZEIT]", record, calendars, today, TextOrigin::otherText), "[]");
}

// Any text, however odd, comes back within 255 characters, and one without "%" unchanged.
TEST_F(Placeholders, ArbitraryTextsAreSafe) {
  // The fixed seed gives the same engine output on every run, so a failure can be repeated with
  // the same standard library.
  std::mt19937 random(4711);
  // The pieces are halves of keywords, lengths and near misses, so joining them at random forms
  // valid, overlapping and broken keywords alike.
  const std::string pieces[] = {"%", "%%", "%D", "%A", "%E", "%N", "WT", "WTDM", "T", "J", ":", ":9", ":00012",
                                "ZEIT", "ZEIT2", "TERMIN", "WDVANZ", "x", " ", std::string("ä"_cp), "%termin"};
  PlaceholderAppointment a = appointment();
  for (int i = 0; i < 3000; ++i) {
    std::string text;
    int n = std::uniform_int_distribution<int>(0, 120)(random);
    for (int k = 0; k < n; ++k) text += pieces[random() % std::size(pieces)];
    // The text is also the appointment's text, so a %TERMIN in it inserts the whole text once more
    // and pushes many results to the limit.
    a.text = text;
    // Odd rounds carry a recurrence with an interval from 1 to 5 and even rounds none, so the
    // keywords meet both states.
    a.recurrence = i % 2 ? rule(RecurrenceKind::everyNWorkingDays, 1 + i % 5, 0, 0, -1, dn(1, 1, 2000))
                         : RecurrenceRule{};
    std::string out = expand(text, a);
    ASSERT_LE(out.size(), 255u) << text;
    if (text.find('%') == std::string::npos) {
      ASSERT_EQ(out, text);
    }
  }
}

}  // namespace
}  // namespace calendar_views
