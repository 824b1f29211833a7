// The watcher over real appointment files with the clock in the test's hand, in the
// time zone of Berlin: which reminder comes when over a weekend with the change to
// daylight saving, several leads, preview days in calendar and working days,
// appointments added and deleted while it runs, a recurrence transferred by the
// program, a suspend, a restart, a clock set back, and bad files and state.
#include "reminders/reminder_watcher.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "appointments/appointment_list.h"
#include "appointments/appointment_store.h"
#include "batch/appointment_files.h"
#include "batch/batch_run.h"
#include "calendar/calendar_set.h"
#include "calendar/gregorian_calendar.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "reminders/reminder_source.h"
#include "storage/appointment_file.h"
#include "storage/storage_status.h"
#include "support/host_files.h"
#include "support/scoped_env.h"
#include "support/temp_drive.h"

namespace reminders {
namespace {

using batch::testing::day;
using batch::testing::Entry;

class TestClock final : public Clock {
 public:
  Instant now() const override { return t; }
  Instant t = 0;
};

Instant at(int d, int m, int y, int hour, int minute) { return localInstant(day(d, m, y), hour, minute); }

std::string shown(Instant t) {
  const std::time_t v = static_cast<std::time_t>(t);
  std::tm local{};
  ::localtime_r(&v, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%d.%m. %H:%M %Z", &local);
  return buffer;
}

// What was given: the appointment's text, which reminder, when, and whether late.
struct Given {
  std::string text;
  std::string which;  // "60", "10" (lead minutes), "Tag", "Voranzeige"
  std::string when;
  bool late = false;
  bool operator==(const Given&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Given& g) {
  return os << "{" << g.text << ", " << g.which << ", " << g.when << (g.late ? ", late" : "") << "}";
}

bool weekend(calendar::DayNumber d) { return d % 7 == 5 || d % 7 == 6; }  // day 0 was a Monday

class ReminderWatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::tzset();
    storage::initStorage();
    storage::setCurrentSettings(storage::initialSettings());
  }
  void TearDown() override { ::tzset(); }

  WatcherSettings settings(std::vector<int> leads = {60, 10}) {
    WatcherSettings s;
    s.files = {file.hostPath};
    s.plan.leads = std::move(leads);
    s.plan.isFreeDay = weekend;
    s.statePath = statePath;
    s.read = [this](const std::string&, std::vector<WatchedAppointment>& into) {
      return readWatchedFile(file, localDay(clock.now()), calendars, into);
    };
    s.give = [this](const ReminderFacts& f) {
      const Reminder& r = f.given.reminder;
      std::string which = r.kind == ReminderKind::lead      ? std::to_string(r.lead)
                          : r.kind == ReminderKind::onDay ? "Tag"
                                                          : "Voranzeige";
      given.push_back({platform::cp437ToUtf8(f.appointment.record.text), which, shown(f.now), f.given.late});
    };
    s.report = [this](const std::string& m) { reports.push_back(platform::cp437ToUtf8(m)); };
    return s;
  }

  // Adds appointments to the file as the program stores them.
  void add(const std::vector<Entry>& entries) { batch::testing::makeAppointmentFile(drive, "PRIVAT", entries); }

  void remove(const std::string& text) {
    storage::AppointmentFile f;
    ASSERT_TRUE(storage::openAppointmentFile(f, file.dosName, false, false));
    appointments::AppointmentList list;
    list.file = &f;
    ASSERT_TRUE(appointments::loadPeriod(list, 0, appointments::openEndDay, {}, true));
    bool found = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
      appointments::Appointment a = list.at(i);
      if (platform::cp437ToUtf8(a.record.text) != text) continue;
      a.editState = appointments::esDelete;
      ASSERT_TRUE(appointments::storeAppointment(a, f));
      found = true;
    }
    ASSERT_TRUE(found) << text;
    f.changed = true;
    storage::commitWithoutQuestion(f);
  }

  struct Event {
    Instant at;
    std::function<void()> action;
  };
  // Wakes the watcher as its sleep would, at each next reminder's moment, until `end`;
  // each event happens at its moment, before that wake's turn.
  void runUntil(ReminderWatcher& w, Instant end, std::vector<Event> events = {}) {
    std::size_t e = 0;
    for (;;) {
      w.turn();
      const Instant next = w.nextDue().value_or(end + 1);
      if (e < events.size() && events[e].at <= std::min(next, end)) {
        clock.t = events[e].at;
        events[e++].action();
        continue;
      }
      if (next > end) break;
      clock.t = next;
    }
    clock.t = end;
  }

  support::ScopedEnv berlin{"TZ", "Europe/Berlin"};
  support::ScopedEnv programDirectory{"MV4DIR", MOLVENDA_PROGRAM_DIR};
  support::TempDrive drive;
  support::ScopedCurrentDirectory cwd{drive.hostRoot()};
  WatchedFile file{drive.dos("PRIVAT.TQ7"), drive.host("PRIVAT.TQ7")};
  std::string statePath = drive.host("state/molvenda/remind.state");
  calendar::CalendarSet calendars;
  TestClock clock;
  std::vector<Given> given;
  std::vector<std::string> reports;
};

// Saturday 28 March 2026 noon to Monday noon; the clocks go from 02:00 CET to 03:00
// CEST on Sunday morning.
TEST_F(ReminderWatcherTest, AWeekendWithTheChangeToSummerTimeGivesEachReminderOnceAtItsMinute) {
  add({{day(29, 3, 2026), 1, 55, "Vor der Umstellung"},
       {day(29, 3, 2026), 3, 10, "Nach der Umstellung"},
       {day(29, 3, 2026), -1, 0, "Sonntag"},
       {day(31, 3, 2026), 9, 0, "Dienstag, zwei Tage voraus", 2, false},
       {day(30, 3, 2026), 9, 0, "Montag, ein Werktag voraus", 1, true},
       {day(28, 3, 2026), 22, 0, "Abgesagt"},
       {day(22, 3, 2026), 10, 0, "Chor", 0, false, batch::testing::weeklyRule(day(22, 3, 2026), 6)},
       {day(29, 3, 2026), 14, 0, "Mittag"},
       {day(29, 3, 2026), 16, 0, "Kaffee"},
       {day(29, 3, 2026), 16, 0, "Kaffee"}});  // stored twice, reminded once
  support::writeHostFile(drive.host("MV4.CFG"), "LADEKALENDER=DEUTSCH\r\nAUTOMATISCHUEBERTRAGEN=1\r\n");
  clock.t = at(28, 3, 2026, 12, 0);
  ReminderWatcher w(clock, calendars, settings());
  runUntil(w, at(30, 3, 2026, 12, 0),
           {{at(28, 3, 2026, 18, 0), [&] { add({{day(28, 3, 2026), 20, 0, "Neu"}}); w.filesChanged(); }},
            {at(28, 3, 2026, 20, 30), [&] { remove("Abgesagt"); w.filesChanged(); }},
            // The program's automatic transfer, as the shell's --today makes it on Sunday.
            {at(29, 3, 2026, 8, 0), [&] {
               platform::ScopedClock programClock({2026, 3, 29, 8, 0, 0, 0});
               const batch::testing::BatchRun run = batch::testing::runBatchInMemory({"--today", "PRIVAT"});
               ASSERT_EQ(run.code, 0) << run.err;
               w.filesChanged();
             }},
            // Suspended at 12:30, woken at 15:30: the clock jumps three hours.
            {at(29, 3, 2026, 12, 30), [&] { clock.t = at(29, 3, 2026, 15, 30); }}});

  const std::vector<Given> expected{
      {"Montag, ein Werktag voraus", "Voranzeige", "28.03. 12:00 CET", true},  // due since Friday
      {"Neu", "60", "28.03. 19:00 CET"},
      {"Neu", "10", "28.03. 19:50 CET"},
      {"Sonntag", "Tag", "29.03. 00:00 CET"},
      {"Dienstag, zwei Tage voraus", "Voranzeige", "29.03. 00:00 CET"},
      {"Vor der Umstellung", "60", "29.03. 00:55 CET"},
      {"Nach der Umstellung", "60", "29.03. 01:10 CET"},  // an hour before 03:10 summer time
      {"Vor der Umstellung", "10", "29.03. 01:45 CET"},
      {"Nach der Umstellung", "10", "29.03. 03:00 CEST"},
      {"Chor", "60", "29.03. 09:00 CEST"},
      {"Chor", "10", "29.03. 09:50 CEST"},
      {"Mittag", "60", "29.03. 15:30 CEST", true},
      {"Mittag", "10", "29.03. 15:30 CEST", true},
      {"Kaffee", "60", "29.03. 15:30 CEST", true},
      {"Kaffee", "10", "29.03. 15:50 CEST"},
      {"Montag, ein Werktag voraus", "60", "30.03. 08:00 CEST"},
      {"Montag, ein Werktag voraus", "10", "30.03. 08:50 CEST"},
  };
  EXPECT_EQ(given, expected);
  EXPECT_EQ(reports, std::vector<std::string>{});

  // Started again, and with the clock set back by a day: nothing comes twice.
  given.clear();
  clock.t = at(29, 3, 2026, 12, 0);
  ReminderWatcher again(clock, calendars, settings());
  runUntil(again, at(30, 3, 2026, 9, 30));
  EXPECT_EQ(given, (std::vector<Given>{})) << "a restart repeated what was given";
}

// Series the program never carried on (no automatic transfer, not started for weeks):
// their coming dates are reminded all the same, one with a count only while it lasts;
// carried on by the program later, a date stored at the same time is not given again.
TEST_F(ReminderWatcherTest, ASeriesTheProgramDidNotCarryOnIsRemindedAtItsComingDatesOnce) {
  recurrence::RecurrenceRule fourTimes = batch::testing::weeklyRule(day(2, 3, 2026), 0);
  fourTimes.count = 4;  // 9., 16., 23. and 30. March
  add({{day(2, 3, 2026), 18, 0, "Turnen", 0, false, batch::testing::weeklyRule(day(2, 3, 2026), 0)},
       {day(2, 3, 2026), 19, 0, "Kurs", 0, false, fourTimes},
       {day(19, 3, 2026), 9, 0, "Lesekreis", 2, false, batch::testing::weeklyRule(day(19, 3, 2026), 3)}});
  clock.t = at(28, 3, 2026, 12, 0);
  ReminderWatcher w(clock, calendars, settings({60, 10}));
  runUntil(w, at(7, 4, 2026, 0, 0),
           // The program started on Tuesday carries the series on (automatic transfer).
           {{at(31, 3, 2026, 8, 0), [&] {
               support::writeHostFile(drive.host("MV4.CFG"), "AUTOMATISCHUEBERTRAGEN=1\r\n");
               platform::ScopedClock programClock({2026, 3, 31, 8, 0, 0, 0});
               const batch::testing::BatchRun run = batch::testing::runBatchInMemory({"--today", "PRIVAT"});
               ASSERT_NE(run.code, 2) << run.err;  // 1: nothing due that day
               w.filesChanged();
             }}});
  const std::vector<Given> expected{
      {"Turnen", "60", "30.03. 17:00 CEST"},
      {"Turnen", "10", "30.03. 17:50 CEST"},
      {"Kurs", "60", "30.03. 18:00 CEST"},
      {"Kurs", "10", "30.03. 18:50 CEST"},
      {"Lesekreis", "Voranzeige", "31.03. 00:00 CEST"},  // two days ahead of Thursday the 2nd
      {"Lesekreis", "60", "02.04. 08:00 CEST"},
      {"Lesekreis", "10", "02.04. 08:50 CEST"},
      {"Turnen", "60", "06.04. 17:00 CEST"},
      {"Turnen", "10", "06.04. 17:50 CEST"},
      {"Lesekreis", "Voranzeige", "07.04. 00:00 CEST"},  // of the 9th
  };
  EXPECT_EQ(given, expected);
  EXPECT_EQ(reports, std::vector<std::string>{});
}

TEST_F(ReminderWatcherTest, TheWallClockTimesOfTheChangeDaysAreTheirMoments) {
  struct Case {
    int d, m, hour, minute;
    Instant utc;
  };
  for (const Case& c : std::vector<Case>{
           {29, 3, 1, 0, 1774742400},    // 01:00 CET
           {29, 3, 2, 30, 1774747800},   // left out: read as 03:30 CEST
           {25, 10, 2, 30, 1792888200},  // shown twice: the first, 02:30 CEST
           {25, 10, 3, 30, 1792895400},  // 03:30 CET
       }) {
    EXPECT_EQ(localInstant(day(c.d, c.m, 2026), c.hour, c.minute), c.utc) << c.d << "." << c.m << " " << c.hour;
  }
  EXPECT_EQ(localDay(1792888200), day(25, 10, 2026));
  // Another zone, and back: the days' starts are made for the zone in force.
  {
    support::ScopedEnv utc{"TZ", "UTC"};
    ::tzset();
    EXPECT_EQ(localInstant(day(29, 3, 2026), 1, 0), 1774746000);
    EXPECT_EQ(localInstant(day(25, 10, 2026), 3, 30), 1792899000);
  }
  ::tzset();
  EXPECT_EQ(localInstant(day(29, 3, 2026), 1, 0), 1774742400);
  // The day of the change back has 25 hours: its reminders an hour before still come
  // an hour before, not at the wall clock's hour before.
  add({{day(25, 10, 2026), 3, 30, "Nach der Rückstellung"}});
  clock.t = at(25, 10, 2026, 0, 0);
  ReminderWatcher w(clock, calendars, settings({60}));
  runUntil(w, at(25, 10, 2026, 4, 0));
  EXPECT_EQ(given, (std::vector<Given>{{"Nach der Rückstellung", "60", "25.10. 02:30 CET"}}));
}

TEST_F(ReminderWatcherTest, ReminderMissedWhileNotRunningComeLateUpToADayAndOlderOnesAreCounted) {
  add({{day(10, 3, 2026), 8, 0, "Vorgestern"},
       {day(11, 3, 2026), 9, 0, "Gestern früh"},
       {day(11, 3, 2026), 16, 0, "Gestern spät"},
       {day(11, 3, 2026), -1, 0, "Gestern ohne Zeit"},
       {day(12, 3, 2026), 12, 0, "Heute"}});
  clock.t = at(12, 3, 2026, 10, 0);
  ReminderWatcher w(clock, calendars, settings({10}));
  const TurnResult first = w.turn();
  EXPECT_EQ(given, (std::vector<Given>{{"Gestern ohne Zeit", "Tag", "12.03. 10:00 CET", true},
                                       {"Gestern spät", "10", "12.03. 10:00 CET", true}}));
  EXPECT_EQ(first.skipped, 2);  // the day before yesterday's and yesterday's at 8:50
  EXPECT_EQ(reports, std::vector<std::string>{"2 Erinnerungen waren älter als einen Tag und wurden übergangen."});
  // Counted once: not again at the next turn, nor by a second watcher.
  reports.clear();
  EXPECT_EQ(w.turn().skipped, 0);
  ReminderWatcher second(clock, calendars, settings({10}));
  EXPECT_EQ(second.turn().skipped, 0);
  EXPECT_EQ(reports, std::vector<std::string>{});
  EXPECT_EQ(second.nextDue(), at(12, 3, 2026, 11, 50));
}

TEST_F(ReminderWatcherTest, AFileGoneOrDamagedKeepsWhatWasReadAndAnUnwritableStateIsSaidOnce) {
  add({{day(12, 3, 2026), 12, 0, "Mittag"}, {day(12, 3, 2026), 14, 0, "Später"}});
  clock.t = at(12, 3, 2026, 10, 0);
  ReminderWatcher w(clock, calendars, settings({10}));
  w.turn();
  // Gone: said, and the reminders read before still come.
  std::filesystem::rename(drive.host("PRIVAT.TQ7"), drive.host("PRIVAT.ALT"));
  w.filesChanged();
  clock.t = at(12, 3, 2026, 11, 50);
  w.turn();
  // Damaged: the same.
  support::writeHostFile(drive.host("PRIVAT.TQ7"), "kein Terminkalender");
  w.filesChanged();
  clock.t = at(12, 3, 2026, 13, 50);
  w.turn();
  EXPECT_EQ(given, (std::vector<Given>{{"Mittag", "10", "12.03. 11:50 CET"}, {"Später", "10", "12.03. 13:50 CET"}}));

  // The state's directory cannot be written: said once, the reminders still come once.
  std::filesystem::remove_all(drive.host("state"));
  support::writeHostFile(drive.host("state"), "");  // a file where the directory should be
  given.clear();
  reports.clear();
  std::filesystem::remove(drive.host("PRIVAT.TQ7"));
  std::filesystem::rename(drive.host("PRIVAT.ALT"), drive.host("PRIVAT.TQ7"));
  add({{day(12, 3, 2026), 15, 0, "Noch eins"}, {day(12, 3, 2026), 16, 0, "Und noch eins"}});
  w.filesChanged();
  runUntil(w, at(12, 3, 2026, 17, 0));
  EXPECT_EQ(given, (std::vector<Given>{{"Noch eins", "10", "12.03. 14:50 CET"},
                                       {"Und noch eins", "10", "12.03. 15:50 CET"}}));
  ASSERT_EQ(reports.size(), 1u) << ::testing::PrintToString(reports);
  EXPECT_NE(reports[0].find("remind.state"), std::string::npos) << reports[0];
}

TEST_F(ReminderWatcherTest, ADamagedStateFileIsSaidAndWrittenAnewWithoutRepeatingWhatItStillHolds) {
  add({{day(12, 3, 2026), 12, 0, "Mittag"}});
  clock.t = at(12, 3, 2026, 11, 50);
  {
    ReminderWatcher w(clock, calendars, settings({10}));
    w.turn();
  }
  ASSERT_EQ(given.size(), 1u);
  std::string text = support::readHostFile(statePath);
  support::writeHostFile(statePath, text + "kaputt\n");
  ReminderWatcher w(clock, calendars, settings({10}));
  EXPECT_EQ(w.turn().given, 0);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("beschädigt"), std::string::npos) << reports[0];
  // A text that is no state at all: said, begun afresh.
  support::writeHostFile(statePath, std::string("\x00\xff garbage", 10));
  reports.clear();
  ReminderWatcher fresh(clock, calendars, settings({10}));
  EXPECT_EQ(fresh.turn().given, 1);
  EXPECT_EQ(reports.size(), 1u);
}

// Ins in a list stores a new appointment at once, without text or time, and then
// asks for them; "Zurück" leaves it so. It has nothing to tell: no reminder for it,
// neither while the entry dialog is open nor later, and the appointment the dialog
// makes of it is reminded as any other.
TEST_F(ReminderWatcherTest, TheEmptyAppointmentOfInsertIsNoReminderWhatItBecomesIs) {
  add({{day(12, 3, 2026), -1, 0, ""}, {day(12, 3, 2026), -1, 0, "   "}});
  clock.t = at(12, 3, 2026, 10, 0);
  ReminderWatcher w(clock, calendars, settings({10}));
  EXPECT_EQ(w.turn().given, 0);
  remove("");
  add({{day(12, 3, 2026), 12, 0, "Eingetragen"}});
  w.filesChanged();
  runUntil(w, at(13, 3, 2026, 12, 0));
  EXPECT_EQ(given, (std::vector<Given>{{"Eingetragen", "10", "12.03. 11:50 CET"}}));
}

// The system's time zone set anew while the watcher runs: /etc/localtime is replaced,
// TZ stays as it was (here it names the file, as an unset TZ names /etc/localtime).
// The watcher wakes on the replaced file and plans in the new zone: the reminder of
// 12:00 comes at 11:50 of London, an hour after 11:50 of Berlin.
TEST_F(ReminderWatcherTest, ATimeZoneSetAnewWhileItRunsMovesTheRemindersToTheNewZone) {
  const std::string zone = drive.host("localtime");
  std::filesystem::copy_file("/usr/share/zoneinfo/Europe/Berlin", zone);
  support::ScopedEnv tz{"TZ", ":" + zone};
  forgetLocalTimes();
  add({{day(12, 3, 2026), 12, 0, "Mittag"}});
  clock.t = at(12, 3, 2026, 10, 0);
  ReminderWatcher w(clock, calendars, settings({10}));
  w.turn();
  const Instant inBerlin = at(12, 3, 2026, 11, 50);
  EXPECT_EQ(w.nextDue(), inBerlin);
  std::filesystem::copy_file("/usr/share/zoneinfo/Europe/London", zone + ".neu");
  std::filesystem::rename(zone + ".neu", zone);
  w.filesChanged();
  w.turn();
  EXPECT_EQ(w.nextDue(), inBerlin + 3600);
  EXPECT_EQ(shown(inBerlin + 3600), "12.03. 11:50 GMT");
}

}  // namespace
}  // namespace reminders
