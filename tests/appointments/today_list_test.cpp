// Today's list: which coming appointments the preview announces (own preview days in
// calendar or working days, the global preview days, the bound of 100 working days),
// the question about past appointments, and the automatic transfer before the list
// is built. The system date is fixed for each test.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "appointments/today_list.h"
#include "list_fixture.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "platform/fact_cache.h"
#include "recurrence/recurrence_rule.h"
#include "storage/byte_codec.h"
#include "support/scoped_env.h"

namespace appointments::testing_support {
namespace {

class TodayListTest : public ListWindowTest {
 protected:
  void SetUp() override {
    ListWindowTest::SetUp();
    todaySettings() = TodaySettings{};
    openFile();
  }
  void TearDown() override {
    todaySettings() = TodaySettings{};
    ListWindowTest::TearDown();
  }
  void setToday(int d, int m, int y) {
    clock_.reset();  // a clock set over another would give the real one back when the old one goes
    clock_ = std::make_unique<platform::ScopedClock>(platform::DateTime{y, m, d, 10, 0, 0, 0});
  }

  std::int32_t putPreview(calendar::DayNumber d, std::string text, int previewDays, bool workingDays) {
    Appointment a = make(d, 12, 0, std::move(text));
    a.record.previewDays = static_cast<std::int16_t>(previewDays);
    a.record.previewInWorkingDays = workingDays ? 1 : 0;
    a.editState = esKeyChanged;
    EXPECT_TRUE(storeAppointment(a, *file));
    return a.recordNumber;
  }
  // The texts the preview adds to an empty list.
  std::vector<std::string> preview(int globalDays) {
    AppointmentList l;
    l.file = file.get();
    loadPreviewAndPast(l, globalDays, true, false);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < l.size(); ++i) out.push_back(l.at(i).record.text);
    return out;
  }

  std::unique_ptr<platform::ScopedClock> clock_;
};

struct PreviewCase {
  const char* name;
  int today[3];   // day, month, year (German calendar)
  int due[3];
  int ownDays;
  bool workingDays;
  int globalDays;
  bool announced;
};

class PreviewTest : public TodayListTest, public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(PreviewTest, AnnouncedOrNot) {
  const PreviewCase& c = GetParam();
  setToday(c.today[0], c.today[1], c.today[2]);
  putPreview(day(c.due[0], c.due[1], c.due[2]), "X", c.ownDays, c.workingDays);
  EXPECT_EQ(preview(c.globalDays).size(), c.announced ? 1u : 0u);
}

// 5 March 1993 is a Friday; 8 March the Monday after.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewTest,
    ::testing::Values(
        PreviewCase{"TomorrowOwnOneDay", {1, 3, 1993}, {2, 3, 1993}, 1, false, 0, true},
        PreviewCase{"TomorrowOwnNone", {1, 3, 1993}, {2, 3, 1993}, 0, false, 0, false},
        PreviewCase{"TomorrowGlobalOneDay", {1, 3, 1993}, {2, 3, 1993}, 0, false, 1, true},
        PreviewCase{"MondayFromFridayOneWorkingDay", {5, 3, 1993}, {8, 3, 1993}, 1, true, 0, true},
        PreviewCase{"MondayFromFridayOneCalendarDay", {5, 3, 1993}, {8, 3, 1993}, 1, false, 0, false},
        PreviewCase{"MondayFromFridayTwoCalendarDays", {5, 3, 1993}, {8, 3, 1993}, 2, false, 0, false},
        PreviewCase{"MondayFromFridayThreeCalendarDays", {5, 3, 1993}, {8, 3, 1993}, 3, false, 0, true},
        PreviewCase{"GlobalHundredDays", {1, 3, 1993}, {9, 6, 1993}, 0, false, 100, true},
        PreviewCase{"BeyondHundredWorkingDays", {1, 3, 1993}, {1, 9, 1993}, 99, true, 100, false},
        PreviewCase{"TodayIsNotPreview", {1, 3, 1993}, {1, 3, 1993}, 99, false, 100, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TodayListTest, WorkingDayPreviewAgainstCountedWorkingDays) {
  setToday(1, 3, 1993);
  // Every day of a year, each asking for 99 working days; with the global 100 days
  // the first 100 calendar days come too.
  const calendar::DayNumber today = day(1, 3, 1993);
  std::vector<std::string> expected;
  int working = 0;
  for (int i = 1; i <= 365; ++i) {
    if (!mainCal->isFreeDayNumber(today + i - 1)) ++working;
    putPreview(today + i, "T" + std::to_string(i), 99, true);
    if (working <= 99 || i <= 100) expected.push_back("T" + std::to_string(i));
  }
  ASSERT_GT(expected.size(), 120u);  // the working days reach further than the calendar days
  EXPECT_EQ(preview(100), expected);
}

TEST_F(TodayListTest, PastAppointmentsOnlyWithTheQuestionAndYes) {
  setToday(10, 3, 1993);
  put(day(1, 3, 1993), 9, 0, "Vorbei");
  put(day(10, 3, 1993), 9, 0, "Heute");
  struct Case {
    bool ask;
    int answer;
    bool shown;
  };
  for (Case c : {Case{false, 0, false}, Case{true, common::cmNo, false}, Case{true, common::cmCancel, false},
                 Case{true, common::cmYes, true}}) {
    script.clear();
    todaySettings().askForPastAppointments = [c] { return c.ask; };
    if (c.ask) script.answer(c.answer);
    AppointmentList l;
    l.file = file.get();
    loadPreviewAndPast(l, 0, true, false);
    EXPECT_EQ(l.size(), c.shown ? 1u : 0u) << c.ask << " " << c.answer;
    EXPECT_EQ(l.withPast, c.shown);
    EXPECT_EQ(script.questions().size(), c.ask ? 1u : 0u);
    if (c.ask) {
      EXPECT_EQ(script.questions()[0].text, std::string("\x03Zurückliegende Termine anzeigen?"_cp));
    }
  }
  // Reloading a list that had them adds them without a question.
  script.clear();
  AppointmentList again;
  again.file = file.get();
  loadPreviewAndPast(again, 0, false, true);
  EXPECT_EQ(again.size(), 1u);
  EXPECT_TRUE(script.questions().empty());
}

// With nothing on or after today the search for today runs off the end of the
// index; every earlier appointment still comes, in date order.
TEST_F(TodayListTest, PastAppointmentsWhenNothingLiesAheadAreAllShown) {
  setToday(10, 3, 1993);
  struct Case {
    const char* name;
    std::vector<int> pastDays;  // days of March 1993
    std::vector<int> laterDays;
  };
  for (const Case& c : {Case{"OnlyPast", {1, 3, 9}, {}}, Case{"PastAndLater", {2, 9}, {11, 30}},
                        Case{"OnlyLater", {}, {12}}}) {
    SCOPED_TRACE(c.name);
    file.reset();
    name = drive.dos(std::string(c.name).substr(0, 8) + ".TQ7");
    openFile();
    for (int d : c.pastDays) put(day(d, 3, 1993), 9, 0, "P" + std::to_string(d));
    for (int d : c.laterDays) put(day(d, 3, 1993), 9, 0, "L" + std::to_string(d));
    script.clear();
    todaySettings().askForPastAppointments = [] { return true; };
    if (!c.pastDays.empty()) script.answer(common::cmYes);
    AppointmentList l;
    l.file = file.get();
    loadPreviewAndPast(l, 0, true, false);
    std::vector<std::string> got;
    for (std::size_t i = 0; i < l.size(); ++i) got.push_back(l.at(i).record.text);
    std::vector<std::string> want;
    for (int d : c.pastDays) want.push_back("P" + std::to_string(d));
    EXPECT_EQ(got, want);
    EXPECT_EQ(script.questions().size(), c.pastDays.empty() ? 0u : 1u);
  }
}

TEST_F(TodayListTest, OpensAWindowOnlyWhenSomethingIsDue) {
  setToday(10, 3, 1993);
  put(day(20, 3, 1993), 9, 0, "Spaeter");
  file.reset();  // the list opens the file itself
  EXPECT_FALSE(openTodayList(name, 0));
  EXPECT_EQ(app->desktop()->windows().size(), 0u);
  EXPECT_TRUE(messages().empty());  // named files give no message
  EXPECT_EQ(loadedFiles().size(), 0u);  // and are released again
  EXPECT_TRUE(openTodayList(name, 10));
  ASSERT_EQ(app->desktop()->windows().size(), 1u);
  auto* w = dynamic_cast<AppointmentListWindow*>(app->desktop()->windows()[0]);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->title, loadedFiles().files()[0]->dataName);
  const AppointmentList& l = *w->listView()->list();
  EXPECT_TRUE(l.withPreview);
  EXPECT_EQ(l.previewDays, 10);
  EXPECT_EQ(texts(*w->listView()), std::vector<std::string>{"Spaeter"});
}

TEST_F(TodayListTest, AutomaticTransferMovesAWeeklyAppointmentOnFirst) {
  setToday(22, 3, 1993);  // a Monday
  Appointment a = make(day(1, 3, 1993), 9, 0, "Wochenbesprechung");
  recurrence::RecurrenceRule rule;
  rule.calendarLetter = 'G';
  rule.count = -1;
  rule.kind = static_cast<std::uint8_t>(recurrence::RecurrenceKind::weekly);
  rule.p1 = 1;
  rule.p2 = 0;  // Monday
  rule.startDay = day(1, 3, 1993);
  a.record.recurrence = rule.bytes();
  a.editState = esKeyChanged;
  ASSERT_TRUE(storeAppointment(a, *file));
  file.reset();
  for (bool transfer : {false, true}) {
    todaySettings().autoTransfer = [transfer] { return transfer; };
    const bool opened = openTodayList(name, 0);
    EXPECT_EQ(opened, transfer);
    if (!opened) continue;
    auto* w = dynamic_cast<AppointmentListWindow*>(app->desktop()->windows()[0]);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->listView()->list()->size(), 1u);
    EXPECT_EQ(w->listView()->list()->at(0).record.key.day, day(22, 3, 1993));
  }
}

// A file opened for reading (as "molvenda --today" opens it) takes the appointments
// that announce themselves from the stored table instead of reading every record of
// the coming weeks; the list must come out exactly as the walk through the index
// makes it.
class TodayTableTest : public TodayListTest {
 protected:

  // The preview of the file as a reader sees it, as "date time text" lines.
  std::vector<std::string> readerPreview(int globalDays) {
    storage::AppointmentFile reader;
    EXPECT_TRUE(storage::openAppointmentFileForReading(reader, name, false));
    AppointmentList l;
    l.file = &reader;
    loadPreviewAndPast(l, globalDays, false, false);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < l.size(); ++i) out.push_back(keyText(l.at(i).record.key) + " " + l.at(i).record.text);
    return out;
  }
  // The same without any table: no cache directory.
  std::vector<std::string> readerPreviewByIndex(int globalDays) {
    support::ScopedEnv noXdg("XDG_CACHE_HOME", nullptr);
    support::ScopedEnv noHome("HOME", nullptr);
    return readerPreview(globalDays);
  }
  bool tableStored() const {
    const std::filesystem::path dir = drive.host("cache") + "/molvenda";
    return std::filesystem::exists(dir) && !std::filesystem::is_empty(dir);
  }

  support::ScopedEnv xdg{"XDG_CACHE_HOME", drive.host("cache")};
  platform::ScopedFactCacheSettleTime settle{std::chrono::nanoseconds(0)};
};

TEST_F(TodayTableTest, ListsWhatTheIndexWalkListsForRandomFilesAndDays) {
  // Weekdays, a weekend, Good Friday and the Christmas days of 1993.
  const calendar::DayNumber todays[] = {day(1, 3, 1993), day(5, 3, 1993),  day(6, 3, 1993),
                                        day(9, 4, 1993), day(24, 12, 1993), day(31, 12, 1993)};
  std::mt19937 random(4711);
  std::size_t announcedByTable = 0;
  for (int round = 0; round < 24; ++round) {
    SCOPED_TRACE(round);
    const calendar::DayNumber today = todays[static_cast<std::size_t>(round) % std::size(todays)];
    int d = 0, m = 0, y = 0;
    mainCal->dayNumberToDate(today, d, m, y);
    setToday(d, m, y);
    file.reset();
    std::filesystem::remove_all(drive.host("cache"));
    name = drive.dos("R" + std::to_string(round) + ".TQ7");
    openFile();
    for (int i = 0; i < 150; ++i) {
      const calendar::DayNumber due = today - 3 + static_cast<calendar::DayNumber>(random() % 175);
      const int hour = random() % 4 == 0 ? -1 : static_cast<int>(7 + random() % 12);
      Appointment a = make(due, hour, 0, "T" + std::to_string(i));
      const unsigned kind = random() % 20;
      if (kind < 4) {
        a.record.previewDays = static_cast<std::int16_t>(1 + random() % 99);
      } else if (kind < 8) {
        a.record.previewDays = static_cast<std::int16_t>(random() % 100);
        a.record.previewInWorkingDays = 1;
      } else if (kind < 10) {
        a.record.previewInWorkingDays = 1;  // 0 working days
      } else if (kind == 10) {
        a.record.previewDays = -3;
      }
      a.editState = esKeyChanged;
      ASSERT_TRUE(storeAppointment(a, *file));
    }
    file.reset();
    for (int global : {0, 1, 4, 100}) {
      const std::vector<std::string> byIndex = readerPreviewByIndex(global);
      if (global == 0) {
        EXPECT_FALSE(tableStored());
      }
      EXPECT_EQ(readerPreview(global), byIndex) << "global " << global;
      EXPECT_TRUE(tableStored());
      if (global == 0) announcedByTable += byIndex.size();
    }
  }
  // The rounds announce something by the appointments' own preview alone.
  EXPECT_GT(announcedByTable, 50u);
}

TEST_F(TodayTableTest, ATableThatDoesNotMatchTheFileIsNotBelieved) {
  setToday(1, 3, 1993);
  put(day(1, 3, 1993), 9, 0, "Heute");                        // record 1
  putPreview(day(3, 3, 1993), "Übermorgen", 2, false);         // record 2
  file.reset();
  const std::vector<std::string> expected = {"03.03.1993 12:00 Übermorgen"};
  ASSERT_EQ(readerPreview(0), expected);
  ASSERT_TRUE(tableStored());
  // A table for this very file state whose entry names record 1 (today's appointment)
  // under the key of record 2.
  platform::DosFile data;
  ASSERT_EQ(data.open(name, platform::DosFile::Access::readOnly), platform::dosOk);
  platform::FileIdentity identity;
  ASSERT_EQ(data.identity(identity), platform::dosOk);
  std::vector<std::uint8_t> table(16, 0);
  storage::putI32(table, 0, day(3, 3, 1993));
  table[4] = 12;
  storage::putU16(table, 6, 2);
  storage::putI32(table, 12, 1);
  ASSERT_TRUE(platform::storeCachedFacts("preview", identity, table));
  EXPECT_EQ(readerPreview(0), expected);
}

}  // namespace
}  // namespace appointments::testing_support
