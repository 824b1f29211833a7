/*
 * Checks both directions of the iCalendar exchange: rules and events written by rruleOf and
 * IcsWriter, and calendar text read by readIcalendar. Text comes either from the writer or from
 * literals wrapped by calendarOf(), goes through readIcs() and ends in a Collected with
 * appointments and outcome. A foreign series either becomes one appointment with a rule of ours or
 * is expanded into single copies within a period, and many cases turn on which of the two happens.
 * The reading tests depend on the Berlin zone that the fixture sets up.
 */
#include "exchange/icalendar_format.h"

#include <gtest/gtest.h>
#include <time.h>

#include "exchange_support.h"
#include "platform/cp437.h"
#include "recurrence/rule_maker.h"
#include "support/scoped_env.h"

namespace exchange {
namespace {

using testing::Collected;
using testing::collect;
using testing::day;
using testing::keyText;
using K = recurrence::RecurrenceKind;

// The tests run in a zone with summer time, whatever the machine's zone is.
class IcsTest : public ::testing::Test {
 protected:
  // The zone member is constructed before SetUp runs, so tzset makes the C library take over
  // Europe/Berlin before a test converts a time.
  void SetUp() override { tzset(); }
  void TearDown() override { tzset(); }
  support::ScopedEnv zone{"TZ", "Europe/Berlin"};
};

// A count of -1 is a series without end; otherwise it is the number of repetitions after the first
// date, one less than COUNT in an RRULE.
recurrence::RecurrenceRule rule(K kind, int p1, int p2 = 0, int p3 = 0, int count = -1) {
  recurrence::RecurrenceRule r = testing_rules::makeRule(kind, p1, p2, p3);
  r.count = static_cast<std::int16_t>(count);
  return r;
}

std::string calendarOf(std::string_view events) {
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n" + std::string(events) + "END:VCALENDAR\r\n";
}

// Without a period the callback stays unset, which is how a test asks for reading without
// expansion. The default of 5000 copies is far above what the tests here reach, so only a test
// that passes its own limit sees a series cut.
Collected readIcs(std::string_view text, std::optional<Period> period = std::nullopt, std::size_t maxCopies = 5000) {
  IcsReadOptions options;
  if (period) options.expansionPeriod = [period] { return period; };
  options.maxCopiesPerSeries = maxCopies;
  return collect([&](const ImportSink& s) { return readIcalendar(text, options, s); });
}

recurrence::RecurrenceRule ruleOf(const ImportedAppointment& a) { return recurrence::RecurrenceRule::decode(a.record.recurrence); }

// An empty string means that no RRULE gives the same dates. COUNT includes the first date, so a
// count of 4 becomes COUNT=5. Our day 30 falls back to the last day of a shorter month, whereas
// BYMONTHDAY=30 would skip that month; the list 28,29,30 with BYSETPOS=-1 takes the latest day
// that exists, 28 in a February of 28 days. The yearly 29 February works the same way, and a fifth
// weekday means the last one, hence -1WE.
TEST(IcsRule, OursBecomeRrulesWhereTheDatesAreTheSame) {
  struct Case {
    recurrence::RecurrenceRule rule;
    calendar::DayNumber on;
    std::string rrule;
  };
  // 15 March 1995 is a Wednesday; 31 January 2024 a Wednesday, the last of the month.
  const std::vector<Case> cases{
      {rule(K::everyNDays, 1), day(15, 3, 1995), "FREQ=DAILY"},
      {rule(K::everyNDays, 3, 0, 0, 4), day(15, 3, 1995), "FREQ=DAILY;INTERVAL=3;COUNT=5"},
      {rule(K::weekly, 2, 2), day(15, 3, 1995), "FREQ=WEEKLY;BYDAY=WE;INTERVAL=2"},
      {rule(K::weekly, 1, 4), day(15, 3, 1995), ""},  // not on its weekday: the first step differs
      {rule(K::monthlyOnDay, 1, 15), day(15, 3, 1995), "FREQ=MONTHLY;BYMONTHDAY=15"},
      {rule(K::monthlyOnDay, 1, 10), day(15, 3, 1995), ""},  // dated before: next month's 10th first
      {rule(K::monthlyOnDay, 2, 30), day(30, 1, 2024), "FREQ=MONTHLY;BYMONTHDAY=28,29,30;BYSETPOS=-1;INTERVAL=2"},
      {rule(K::monthlyOnDay, 1, 31), day(31, 1, 2024), "FREQ=MONTHLY;BYMONTHDAY=-1"},
      {rule(K::monthlyOnDay, 1, -1), day(31, 1, 2024), "FREQ=MONTHLY;BYMONTHDAY=-1"},
      {rule(K::monthlyOnDay, 1, -3), day(29, 1, 2024), "FREQ=MONTHLY;BYMONTHDAY=-3"},
      {rule(K::monthlyNthWeekday, 1, 3, 2), day(15, 3, 1995), "FREQ=MONTHLY;BYDAY=3WE"},
      {rule(K::monthlyNthWeekday, 1, -1, 2), day(31, 1, 2024), "FREQ=MONTHLY;BYDAY=-1WE"},
      {rule(K::monthlyNthWeekday, 1, 5, 2), day(31, 1, 2024), "FREQ=MONTHLY;BYDAY=-1WE"},
      {rule(K::yearly, 15, 3, 1), day(15, 3, 1995), "FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=15"},
      {rule(K::yearly, 29, 2, 1), day(29, 2, 2024), "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=28,29;BYSETPOS=-1"},
      {rule(K::yearly, 15, 3, 5), day(15, 3, 1995), "FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=15;INTERVAL=5"},
      {rule(K::dateOnWeekday, 13, 4), day(13, 1, 1995), "FREQ=MONTHLY;BYMONTHDAY=13;BYDAY=FR"},
      {rule(K::everyNWorkingDays, 1), day(15, 3, 1995), ""},
      {rule(K::monthlyOnWorkingDay, 1, 3), day(15, 3, 1995), ""},
      {rule(K::monthlyWeekOfMonth, 1, 2, 2), day(15, 3, 1995), ""},
      {rule(K::everyNDays, 1, 0, 0, 0), day(15, 3, 1995), ""},  // used up
  };
  // The kind is printed too, since several cases expect the same empty string and could not be
  // told apart by it.
  for (const Case& c : cases) EXPECT_EQ(rruleOf(c.rule, c.on), c.rrule) << c.rrule << " kind " << int(c.rule.kind);
  recurrence::RecurrenceRule shifted = rule(K::everyNDays, 1);
  shifted.holidayShift = 1;  // depends on the holidays
  EXPECT_EQ(rruleOf(shifted, day(15, 3, 1995)), "");
}

// Every kind comes back exactly through our own property; the kinds with an RRULE
// come back from the RRULE alone too.
TEST_F(IcsTest, EveryRecurrenceKindComesBack) {
  // A rule relative to a holiday: two days before Easter Sunday, which was 16 April in 1995, so
  // the series starts on Friday, 14 April.
  recurrence::RecurrenceRule holiday = rule(K::fromHoliday, 0);
  calendar::HolidayRuleRecord easter;
  easter.kind = 'O';
  holiday.setHolidayRelative(easter, -2);
  holiday.count = 7;
  // hasRrule says whether the rule survives once our own property is taken out of the text.
  struct Case {
    recurrence::RecurrenceRule rule;
    calendar::DayNumber on;
    bool hasRrule;
  };
  std::vector<Case> cases{{rule(K::everyNDays, 2, 0, 0, 10), day(15, 3, 1995), true},
                          {rule(K::everyNWorkingDays, 3), day(15, 3, 1995), false},
                          {rule(K::monthlyOnDay, 1, 15), day(15, 3, 1995), true},
                          {rule(K::monthlyOnWorkingDay, 2, -2), day(15, 3, 1995), false},
                          {rule(K::monthlyWeekOfMonth, 1, -1, 4), day(15, 3, 1995), false},
                          {rule(K::monthlyNthWeekday, 1, 3, 2), day(15, 3, 1995), true},
                          {rule(K::yearly, 15, 3, 1, 20), day(15, 3, 1995), true},
                          {rule(K::weekly, 1, 2), day(15, 3, 1995), true},
                          {rule(K::dateOnWeekday, 13, 4), day(13, 1, 1995), true},
                          {holiday, day(14, 4, 1995), false}};
  IcsWriter writer("Europe/Berlin", 0);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // The reader dates a rule by the day of its appointment, so the rule gets the same start day
    // before it is encoded and compared.
    cases[i].rule.startDay = cases[i].on;
    IcsEvent e;
    // The hour grows with the index, from 8:30 to 17:30, so each event has a key of its own and a
    // mix-up in the order would show.
    e.record.key = {6, cases[i].on, static_cast<std::uint8_t>(8 + i), 30};
    e.record.duration = 45;
    cases[i].rule.encode(e.record.recurrence);
    e.recordNumber = static_cast<std::int32_t>(i + 1);
    e.summary = "Regel " + std::to_string(i);
    writer.add(e);
  }
  const std::string text = writer.finish();
  // With our property present no period is needed: all ten kinds come back as rules, one
  // appointment each.
  Collected exact = readIcs(text);
  ASSERT_FALSE(exact.outcome.failed()) << exact.outcome.faults[0];
  ASSERT_EQ(exact.appointments.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(ruleOf(exact.appointments[i]), cases[i].rule) << i;
    EXPECT_EQ(exact.appointments[i].record.key, (storage::AppointmentKey{6, cases[i].on, static_cast<std::uint8_t>(8 + i), 30}));
    EXPECT_EQ(exact.appointments[i].record.duration, 45);
  }

  // Without our property (another program kept only the standard ones).
  std::string standard;
  // Copies the text line by line without our rule property. Each line must end in CR LF: if find
  // met none, adding 2 to npos would wrap round to 1 and the loop would start over.
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find("\r\n", start) + 2;
    if (text.compare(start, 16, "X-MOLVENDA-RULE:") != 0) standard += text.substr(start, end - start);
    start = end;
  }
  // An event whose kind has no RRULE is now a plain single event. So each case still gives one
  // appointment, and k can run along with the cases.
  Collected mapped = readIcs(standard, Period{day(1, 1, 1995), day(31, 12, 1995)});
  ASSERT_FALSE(mapped.outcome.failed()) << mapped.outcome.faults[0];
  std::size_t k = 0;
  for (const Case& c : cases) {
    ASSERT_LT(k, mapped.appointments.size());
    const recurrence::RecurrenceRule got = ruleOf(mapped.appointments[k]);
    if (c.hasRrule) {
      EXPECT_EQ(got.kind, c.rule.kind) << k;
      EXPECT_EQ(got.p1, c.rule.p1) << k;
      EXPECT_EQ(got.p2, c.rule.p2) << k;
      EXPECT_EQ(got.p3, c.rule.p3) << k;
      // The count passes through COUNT and back: 10 is written as COUNT=11 and read as 10 again.
      EXPECT_EQ(got.count, c.rule.count) << k;
    } else {
      EXPECT_FALSE(got.hasRecurrence());
    }
    ++k;
  }
}

// Berlin is one hour ahead of UTC in winter and two in summer, so 08:30 UTC becomes 09:30 in
// January and 10:30 in July. New York had already gone over to summer time on 10 March 2024 and
// Berlin had not, so 18:00 there is 22:00 UTC and 23:00 here. A time without a zone stays as it
// stands, a cancelled event is dropped, and 90 minutes carry into the hour: 13:90 is 14:30.
TEST_F(IcsTest, TimesOfOtherProgramsBecomeLocalTime) {
  const std::string text = calendarOf(
      "BEGIN:VEVENT\r\nUID:a\r\nDTSTART;VALUE=DATE:20240501\r\nDTEND;VALUE=DATE:20240502\r\nSUMMARY:ganztags\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:b\r\nDTSTART:20240115T083000Z\r\nDTEND:20240115T100000Z\r\nSUMMARY:UTC Winter\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:c\r\nDTSTART:20240715T083000Z\r\nDURATION:PT2H15M\r\nSUMMARY:UTC Sommer\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:d\r\nDTSTART;TZID=America/New_York:20240310T180000\r\nSUMMARY:New York\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:e\r\nDTSTART:20240310T180000\r\nSUMMARY:schwebend\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:f\r\nDTSTART:20241231T233000Z\r\nSUMMARY:Silvester UTC\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:g\r\nDTSTART:20240101T000000Z\r\nSTATUS:CANCELLED\r\nSUMMARY:abgesagt\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:h\r\nDTSTART:20240105T139000\r\nSUMMARY:90 Minuten\r\nEND:VEVENT\r\n");
  Collected c = readIcs(text);
  ASSERT_FALSE(c.outcome.failed()) << c.outcome.faults[0];
  EXPECT_EQ(c.lines(), (std::vector<std::string>{"01.05.2024 --:-- ganztags", "15.01.2024 09:30 UTC Winter",
                                                 "15.07.2024 10:30 UTC Sommer", "10.03.2024 23:00 New York",
                                                 "10.03.2024 18:00 schwebend", "01.01.2025 00:30 Silvester UTC",
                                                 "05.01.2024 14:30 90 Minuten"}));
  // The length comes from DTEND in one event, 8:30 to 10:00, and from DURATION in the next, 2
  // hours 15 minutes.
  EXPECT_EQ(c.appointments[1].record.duration, 90);
  EXPECT_EQ(c.appointments[2].record.duration, 135);
}

// An appointment has no length in days: an all-day event of several days is on each of them.
TEST_F(IcsTest, AllDayEventsOfSeveralDaysAreOnEachDay) {
  const std::string text = calendarOf(
      "BEGIN:VEVENT\r\nUID:a\r\nDTSTART;VALUE=DATE:20250729\r\nDTEND;VALUE=DATE:20250802\r\nSUMMARY:Urlaub\r\n"
      "DESCRIPTION:Hotel am See\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:b\r\nDTSTART;VALUE=DATE:20250910\r\nDURATION:P2D\r\nSUMMARY:Messe\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:c\r\nDTSTART;VALUE=DATE:20251003\r\nDTEND;VALUE=DATE:20251004\r\nSUMMARY:Feiertag\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:d\r\nDTSTART;VALUE=DATE:20251010\r\nDTEND;VALUE=DATE:20251010\r\nSUMMARY:ohne Dauer\r\nEND:VEVENT\r\n");
  Collected c = readIcs(text);
  ASSERT_FALSE(c.outcome.failed()) << c.outcome.faults[0];
  EXPECT_EQ(c.lines(), (std::vector<std::string>{"29.07.2025 --:-- Urlaub", "30.07.2025 --:-- Urlaub", "31.07.2025 --:-- Urlaub",
                                                 "01.08.2025 --:-- Urlaub", "10.09.2025 --:-- Messe", "11.09.2025 --:-- Messe",
                                                 "03.10.2025 --:-- Feiertag", "10.10.2025 --:-- ohne Dauer"}));
  ASSERT_GE(c.appointments.size(), 4u);
  // The first day brings the note; the later ones carry the same text with shareNote set, so that
  // whoever stores them can keep a single note.
  EXPECT_FALSE(c.appointments[0].shareNote);
  for (std::size_t i = 1; i < 4; ++i) {  // one note for the days of the event
    EXPECT_TRUE(c.appointments[i].shareNote) << i;
    EXPECT_EQ(c.appointments[i].noteText, c.appointments[0].noteText) << i;
  }
}

// Characters outside code page 437 are replaced by near ones: the euro sign by EUR, typographic
// quotes by plain ones, the dash by a hyphen, and the Polish L and z lose their marks. Letters the
// code page has, such as é and ó, stay. Some literals are split because a following e or d would
// be read as part of the hex escape.
TEST_F(IcsTest, TextsNotesAlarmsAndPriority) {
  const std::string text = calendarOf(
      "BEGIN:VEVENT\r\nUID:a\r\nDTSTART;VALUE=DATE:20240501\r\n"
      "SUMMARY:Preis 5 \xE2\x82\xAC \xE2\x80\x9E" "Gr\xC3\xBC\xC3\x9F" "e\xE2\x80\x9C \xE2\x80\x93 Caf\xC3\xA9 \xC5\x81" "\xC3\xB3" "d\xC5\xBA\r\n"
      "DESCRIPTION:Zeile eins\\nZeile zwei\\, mit Komma\r\nPRIORITY:1\r\n"
      "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n"
      "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-P2DT1H\r\nEND:VALARM\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:b\r\nDTSTART;VALUE=DATE:20240502\r\nSUMMARY:" + std::string(300, 'x') + "\r\nPRIORITY:9\r\nEND:VEVENT\r\n");
  Collected c = readIcs(text);
  ASSERT_EQ(c.appointments.size(), 2u);
  const ImportedAppointment& a = c.appointments[0];
  EXPECT_EQ(a.record.text, std::string("Preis 5 EUR \"Grüße\" - Café Lódz"_cp));
  ASSERT_TRUE(a.noteText.has_value());
  // The escaped line break becomes CR LF, and the escaped comma loses its backslash.
  EXPECT_EQ(*a.noteText, "Zeile eins\r\nZeile zwei, mit Komma");
  // Of the two alarms the earlier one counts, and its part of a day is rounded up.
  EXPECT_EQ(a.record.previewDays, 3);  // two days and an hour, in whole days
  EXPECT_TRUE(a.hasPriority);
  // The scales run in opposite directions: 1 is the most urgent in iCalendar and becomes 9 here,
  // while 9 becomes 1.
  EXPECT_EQ(a.record.priority, 9);
  // A text holds 255 characters at most; the other 45 are dropped, and the event is counted once
  // in cutTexts.
  EXPECT_EQ(c.appointments[1].record.text, std::string(255, 'x'));
  EXPECT_EQ(c.appointments[1].record.priority, 1);
  EXPECT_EQ(c.outcome.cutTexts, 1);
}

// The second argument of the writer is the time stamp in seconds since 1970: 1700000000 is 14
// November 2023, 22:13:20 UTC, the DTSTAMP expected below.
TEST_F(IcsTest, WrittenEventsKeepEveryField) {
  IcsWriter writer("Europe/Berlin", 1700000000);
  IcsEvent e;
  e.record.key = {6, day(30, 3, 2024), 23, 45};  // summer time begins that night
  e.record.duration = 90;
  // A priority of 300 lies outside the 0 to 9 that PRIORITY allows, so it can come back unchanged
  // only if the writer adds something of its own to the standard property.
  e.record.priority = 300;
  e.record.previewDays = 4;
  e.record.previewInWorkingDays = 1;
  e.record.mayMove = 0;
  // Semicolon, comma and backslash have a meaning in iCalendar text and must be escaped; the 200
  // letters behind them force the line to be folded.
  e.summary = std::string("Über; Komma, Rück\\strich \"∞\" ") + std::string(200, 'y');
  e.note = "Erste Zeile\r\nZweite; Zeile";
  writer.add(e);
  IcsEvent untimed;
  // Hour and minute 255 stand for an appointment without a time, which is written as a plain date.
  untimed.record.key = {6, day(1, 1, 2025), 255, 255};
  untimed.record.mayMove = 1;
  untimed.summary = "Neujahr";
  writer.add(untimed);
  const std::string text = writer.finish();
  // The limit counts bytes without the CR LF, so end - start is the length to compare.
  for (std::size_t start = 0; start < text.size();) {  // folded at 75 bytes
    std::size_t end = text.find("\r\n", start);
    EXPECT_LE(end - start, 75u) << text.substr(start, end - start);
    start = end + 2;
  }
  EXPECT_NE(text.find("BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n"), std::string::npos);
  EXPECT_NE(text.find("DTSTART;TZID=Europe/Berlin:20240330T234500\r\n"), std::string::npos);
  EXPECT_NE(text.find("DTSTART;VALUE=DATE:20250101\r\n"), std::string::npos);
  EXPECT_NE(text.find("DTSTAMP:20231114T221320Z\r\n"), std::string::npos);
  Collected c = readIcs(text);
  ASSERT_EQ(c.appointments.size(), 2u);
  const ImportedAppointment& a = c.appointments[0];
  EXPECT_EQ(a.record.key, e.record.key);
  EXPECT_EQ(a.record.duration, 90);
  EXPECT_EQ(a.record.priority, 300);
  EXPECT_EQ(a.record.previewDays, 4);
  EXPECT_EQ(a.record.previewInWorkingDays, 1);
  EXPECT_TRUE(a.hasMayMove);
  EXPECT_EQ(a.record.mayMove, 0);
  EXPECT_EQ(a.record.text, e.summary.substr(0, 255));
  EXPECT_EQ(a.noteText.value_or(""), e.note);
  EXPECT_EQ(c.appointments[1].record.key, untimed.record.key);
  // An event written without a note must come back with no note at all, not with an empty one.
  EXPECT_FALSE(c.appointments[1].noteText.has_value());
}

// The hours of the clock changes: 2:30 on 31 March 2024 does not exist in Berlin, on 27
// October 2024 it exists twice. Written in the system's own zone, they come back as
// they stand, a series on them too.
TEST_F(IcsTest, TimesOfTheClockChangesComeBackAsWritten) {
  IcsWriter writer("Europe/Berlin", 0);
  const std::vector<storage::AppointmentKey> keys{{6, day(31, 3, 2024), 2, 30}, {6, day(27, 10, 2024), 2, 30}};
  for (const storage::AppointmentKey& k : keys) {
    IcsEvent e;
    e.record.key = k;
    e.record.duration = 30;
    e.summary = "Umstellung";
    writer.add(e);
  }
  Collected c = readIcs(writer.finish());
  ASSERT_EQ(c.appointments.size(), keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keyText(c.appointments[i].record.key), keyText(keys[i])) << i;
  // The excluded date makes the reader expand the series instead of mapping it. Of 24 March, 31
  // March and 7 April the last is taken out, and the copy on 31 March keeps 2:30 although the
  // clocks skip that time.
  Collected series = readIcs(calendarOf("BEGIN:VEVENT\r\nUID:w\r\nDTSTART;TZID=Europe/Berlin:20240324T023000\r\n"
                                        "RRULE:FREQ=WEEKLY;COUNT=3\r\nEXDATE;TZID=Europe/Berlin:20240407T023000\r\n"
                                        "SUMMARY:Serie\r\nEND:VEVENT\r\n"),
                             Period{day(1, 3, 2024), day(30, 4, 2024)});
  EXPECT_EQ(series.lines(), (std::vector<std::string>{"24.03.2024 02:30 Serie", "31.03.2024 02:30 Serie"}));
}

// A foreign rule is mapped when one of ours gives the same dates; otherwise its dates within
// January 2024 become single appointments. UTC starts are expanded because their local time moves
// with summer time, and a monthly day 31 because RRULE skips short months where ours takes their
// last day. A mapped count is one less than the number of dates: UNTIL 9 January from 5 January is
// five dates, so 4.
TEST_F(IcsTest, ForeignRulesMapOrExpand) {
  struct Case {
    const char* what;
    std::string start;  // the DTSTART line's value part with its parameters
    std::string extra;  // RRULE and more
    K kind;             // none: expanded
    int p1, p2, p3, count;
    // Counted by hand for January 2024: Mondays and Wednesdays are 5 + 5 = 10, and five Mondays
    // less two excluded ones are 3. The series from December 2023 is over after four dates, before
    // the period begins, so it gives 0.
    std::size_t copies;  // appointments handed on
  };
  // Expanded over January 2024.
  const std::vector<Case> cases{
      {"daily", ":20240105", "RRULE:FREQ=DAILY;INTERVAL=2", K::everyNDays, 2, 0, 0, -1, 1},
      {"daily count", ":20240105", "RRULE:FREQ=DAILY;COUNT=4", K::everyNDays, 1, 0, 0, 3, 1},
      {"daily until", ";VALUE=DATE:20240105", "RRULE:FREQ=DAILY;UNTIL=20240109", K::everyNDays, 1, 0, 0, 4, 1},
      {"weekly", ";TZID=Europe/Berlin:20240105T090000", "RRULE:FREQ=WEEKLY;BYDAY=FR", K::weekly, 1, 4, 0, -1, 1},
      // UNTIL in UTC is the last start itself, as calendar programs write it: 9:00 in Berlin is 8:00 UTC.
      {"zoned until", ";TZID=Europe/Berlin:20240105T090000", "RRULE:FREQ=WEEKLY;UNTIL=20240126T080000Z", K::weekly, 1,
       4, 0, 3, 1},
      {"zoned until expanded", ";TZID=Europe/Berlin:20240102T090000",
       "RRULE:FREQ=WEEKLY;UNTIL=20240130T080000Z\r\nEXDATE;TZID=Europe/Berlin:20240109T090000", K::none, 0, 0, 0, 0, 4},
      {"monthly day", ":20240105", "RRULE:FREQ=MONTHLY;BYMONTHDAY=5", K::monthlyOnDay, 1, 5, 0, -1, 1},
      {"second friday", ":20240112", "RRULE:FREQ=MONTHLY;BYDAY=2FR", K::monthlyNthWeekday, 1, 2, 4, -1, 1},
      {"last friday", ":20240126", "RRULE:FREQ=MONTHLY;BYDAY=FR;BYSETPOS=-1", K::monthlyNthWeekday, 1, -1, 4, -1, 1},
      {"yearly", ":20240105", "RRULE:FREQ=YEARLY;INTERVAL=2", K::yearly, 5, 1, 2, -1, 1},
      {"a single date", ":20240105", "RRULE:FREQ=DAILY;COUNT=1", K::none, 0, 0, 0, 0, 1},
      {"until before the start", ":20240105", "RRULE:FREQ=DAILY;UNTIL=20240101", K::none, 0, 0, 0, 0, 1},
      {"two weekdays", ":20240101", "RRULE:FREQ=WEEKLY;BYDAY=MO,WE", K::none, 0, 0, 0, 0, 10},
      {"with EXDATE", ":20240101", "RRULE:FREQ=WEEKLY\r\nEXDATE:20240108,20240122", K::none, 0, 0, 0, 0, 3},
      {"in UTC", ":20240101T080000Z", "RRULE:FREQ=WEEKLY", K::none, 0, 0, 0, 0, 5},
      {"day 31", ":20240131", "RRULE:FREQ=MONTHLY", K::none, 0, 0, 0, 0, 1},
      {"many years", ":20240101", "RRULE:FREQ=DAILY;UNTIL=99991231", K::none, 0, 0, 0, 0, 31},
      {"count beyond ours", ":20240101", "RRULE:FREQ=DAILY;COUNT=10000", K::none, 0, 0, 0, 0, 31},
      {"before the period", ":20231201", "RRULE:FREQ=WEEKLY;BYDAY=MO,TU;COUNT=4", K::none, 0, 0, 0, 0, 0},
  };
  for (const Case& k : cases) {
    const std::string text = calendarOf("BEGIN:VEVENT\r\nUID:x\r\nDTSTART" + k.start + "\r\n" + k.extra +
                                        "\r\nSUMMARY:s\r\nEND:VEVENT\r\n");
    Collected c = readIcs(text, Period{day(1, 1, 2024), day(31, 1, 2024)});
    ASSERT_FALSE(c.outcome.failed()) << k.what << ": " << c.outcome.faults[0];
    ASSERT_EQ(c.appointments.size(), k.copies) << k.what;
    // With nothing handed on there is no first appointment to decode.
    if (k.copies == 0) continue;
    const recurrence::RecurrenceRule r = ruleOf(c.appointments[0]);
    EXPECT_EQ(r.kind, static_cast<int>(k.kind)) << k.what;
    // Expanded copies carry no rule, so there are no parameters to compare.
    if (k.kind == K::none) continue;
    EXPECT_EQ(r.p1, k.p1) << k.what;
    EXPECT_EQ(r.p2, k.p2) << k.what;
    EXPECT_EQ(r.p3, k.p3) << k.what;
    EXPECT_EQ(r.count, k.count) << k.what;
    EXPECT_EQ(r.startDay, c.appointments[0].record.key.day) << k.what;
  }
}

// Tuesdays and Thursdays up to 14 January are the 2nd, 4th, 9th and 11th. EXDATE takes out the
// 4th, and the event with the same UID and a RECURRENCE-ID replaces the 9th. That changed date
// follows the copies of the series, so the lines are not in order of date.
TEST_F(IcsTest, ExpansionLeavesOutExcludedAndChangedDates) {
  const std::string text = calendarOf(
      "BEGIN:VEVENT\r\nUID:s\r\nDTSTART;TZID=Europe/Berlin:20240102T100000\r\nDURATION:PT1H\r\nRRULE:FREQ=WEEKLY;BYDAY=TU,TH\r\n"
      "EXDATE;TZID=Europe/Berlin:20240104T100000\r\nDESCRIPTION:Notiz der Serie\r\nSUMMARY:Serie\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:s\r\nRECURRENCE-ID;TZID=Europe/Berlin:20240109T100000\r\n"
      "DTSTART;TZID=Europe/Berlin:20240109T150000\r\nSUMMARY:verlegt\r\nEND:VEVENT\r\n");
  Collected c = readIcs(text, Period{day(1, 1, 2024), day(14, 1, 2024)});
  ASSERT_FALSE(c.outcome.failed()) << c.outcome.faults[0];
  EXPECT_EQ(c.lines(), (std::vector<std::string>{"02.01.2024 10:00 Serie", "11.01.2024 10:00 Serie",
                                                 "09.01.2024 15:00 verlegt"}));
  EXPECT_FALSE(c.appointments[0].shareNote);
  EXPECT_TRUE(c.appointments[1].shareNote);  // copies of a series share its note
  EXPECT_EQ(c.appointments[0].record.duration, 60);
}

// RDATE names dates of an event beyond DTSTART: each is an appointment of its own, the
// ones of a series that is expanded within the period. Values in UTC (RDATE, EXDATE)
// are instants whatever the zone of the start is.
TEST_F(IcsTest, DatesOfRdateAreAppointmentsToo) {
  const std::string text = calendarOf(
      "BEGIN:VEVENT\r\nUID:r\r\nDTSTART;VALUE=DATE:20240105\r\nRDATE;VALUE=DATE:20240112,20240126\r\n"
      "RDATE;VALUE=DATE:20240301\r\nDESCRIPTION:Kasse\r\nSUMMARY:Markt\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:s\r\nDTSTART;TZID=Europe/Berlin:20240102T100000\r\nRRULE:FREQ=WEEKLY;COUNT=2\r\n"
      "RDATE;TZID=Europe/Berlin:20240120T150000,20240220T150000\r\nRDATE:20240123T090000Z\r\n"
      "EXDATE:20240109T090000Z\r\nSUMMARY:Kurs\r\nEND:VEVENT\r\n");
  // The period limits only the expanded series: Markt has no RRULE and keeps its date of 1 March,
  // while Kurs loses that of 20 February. 09:00 UTC is 10:00 in Berlin, so the EXDATE meets the
  // course on 9 January and the added date on the 23rd stands at 10:00.
  Collected c = readIcs(text, Period{day(1, 1, 2024), day(31, 1, 2024)});
  ASSERT_FALSE(c.outcome.failed()) << c.outcome.faults[0];
  EXPECT_EQ(c.lines(), (std::vector<std::string>{"05.01.2024 --:-- Markt", "12.01.2024 --:-- Markt", "26.01.2024 --:-- Markt",
                                                 "01.03.2024 --:-- Markt", "02.01.2024 10:00 Kurs", "20.01.2024 15:00 Kurs",
                                                 "23.01.2024 10:00 Kurs"}));
  ASSERT_GE(c.appointments.size(), 4u);
  for (std::size_t i = 1; i < 4; ++i) EXPECT_TRUE(c.appointments[i].shareNote) << i;  // the note of the event
  // A series without a date in the period: its added dates there, the first with a note of its own.
  Collected later = readIcs(calendarOf("BEGIN:VEVENT\r\nUID:t\r\nDTSTART:20240105\r\nRRULE:FREQ=WEEKLY;COUNT=2\r\n"
                                       "RDATE:20240301,20240308\r\nDESCRIPTION:Notiz\r\nSUMMARY:Nachzügler\r\nEND:VEVENT\r\n"),
                            Period{day(1, 3, 2024), day(31, 3, 2024)});
  EXPECT_EQ(later.lines(), (std::vector<std::string>{"01.03.2024 --:-- Nachz\x81gler", "08.03.2024 --:-- Nachz\x81gler"}));
  ASSERT_EQ(later.appointments.size(), 2u);
  EXPECT_FALSE(later.appointments[0].shareNote);
  EXPECT_TRUE(later.appointments[1].shareNote);
}

// Without a period neither series can be expanded, so each gives its first date and counts in
// rulesNotTaken. The second one asks for 30 February second by second: a reader that stepped
// through it would never meet a date, so the start must be handed on without a search.
TEST_F(IcsTest, SeriesWithoutPeriodOrOfHoursBringTheirFirstDate) {
  const std::string weekly = calendarOf(
      "BEGIN:VEVENT\r\nUID:s\r\nDTSTART:20240101\r\nRRULE:FREQ=WEEKLY;BYDAY=MO,TU\r\nSUMMARY:x\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nUID:h\r\nDTSTART:20240101T100000\r\nRRULE:FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30\r\nSUMMARY:y\r\nEND:VEVENT\r\n");
  Collected c = readIcs(weekly);
  EXPECT_EQ(c.appointments.size(), 2u);
  EXPECT_EQ(c.outcome.rulesNotTaken, 2);
  // Mondays and Tuesdays of a whole year are far more than ten, so the limit cuts the series,
  // which truncatedSeries reports.
  Collected withPeriod = readIcs(weekly, Period{day(1, 1, 2024), day(31, 12, 2024)}, 10);
  EXPECT_EQ(withPeriod.appointments.size(), 11u);  // ten copies, then the hourly one alone
  EXPECT_EQ(withPeriod.outcome.truncatedSeries, 1);
}

TEST_F(IcsTest, FaultsNameTheirLineAndKeepTheEventsBefore) {
  auto event = [](std::string_view uid, std::string_view body) {
    return "BEGIN:VEVENT\r\nUID:" + std::string(uid) + "\r\n" + std::string(body) + "SUMMARY:" + std::string(uid) +
           "\r\nEND:VEVENT\r\n";
  };
  struct Case {
    const char* what;
    std::string text;
    std::string fault;
    std::size_t kept;
  };
  const std::string two = event("a", "DTSTART:20240101\r\n") + event("b", "DTSTART:20240102\r\n");  // lines 4 to 13
  const std::vector<Case> cases{
      {"a line without a colon", calendarOf(two + event("c", "DTSTART:20240103\r\nKAPUTT\r\n")), "Zeile 17:\r\x03keine Eigenschaft", 2},
      {"an unknown zone", calendarOf(two + event("c", "DTSTART;TZID=Mars/Olympus:20240103T100000\r\n")),
       "Zeile 16:\r\x03unbekannte Zeitzone Mars/Olympus", 2},
      {"an unreadable start", calendarOf(two + event("c", "DTSTART:gestern\r\n")), "Zeile 16:\r\x03Wert von DTSTART nicht lesbar", 2},
      {"an unreadable rule", calendarOf(two + event("c", "DTSTART:20240103\r\nRRULE:FREQ=YEARLY;UNTIL=120000101\r\n")),
       "Zeile 17:\r\x03Wert von RRULE nicht lesbar", 2},
      {"the end inside an event", calendarOf(two).substr(0, calendarOf(two).size() - 30), "Zeile 12:\r\x03" "Dateiende im Termin", 1},
  };
  for (const Case& k : cases) {
    Collected c = readIcs(k.text);
    ASSERT_EQ(c.outcome.faults.size(), 1u) << k.what;
    // The line break and second \x03 in the expected texts belong to the message, so they are
    // compared as well.
    EXPECT_EQ(c.outcome.faults[0], "\x03" "Fehler in iCalendar-Datei, " + k.fault) << k.what;
    EXPECT_EQ(c.appointments.size(), k.kept) << k.what;
  }
}

// The year 2500 cannot be taken as a day here; the event is counted in outsideRange, and the one
// after it is still read.
TEST_F(IcsTest, DatesOutsideTheGregorianRangeAreLeftOut) {
  Collected c = readIcs(calendarOf("BEGIN:VEVENT\r\nUID:a\r\nDTSTART:25000101\r\nSUMMARY:x\r\nEND:VEVENT\r\n"
                                   "BEGIN:VEVENT\r\nUID:b\r\nDTSTART:20000101\r\nSUMMARY:y\r\nEND:VEVENT\r\n"));
  EXPECT_EQ(c.appointments.size(), 1u);
  EXPECT_EQ(c.outcome.outsideRange, 1);
}

}  // namespace
}  // namespace exchange
