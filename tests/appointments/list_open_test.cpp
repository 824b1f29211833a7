// Opening lists of one date, from or up to a date, of a period and by text: what each
// loads, the message for an empty result, nothing opened when the date is not given.
#include <gtest/gtest.h>

#include <functional>

#include "appointments/load_file_dialog.h"
#include "appointments/loaded_files.h"
#include "list_fixture.h"

namespace appointments::testing_support {
namespace {

using textui::kbEnter;

// Fixture for the commands that open lists: it writes three entries, on 1, 5 and 9 March 1993, the
// last without a time, and replaces the file dialog, the date picker and the period dialog by
// hooks. A test sets pickedDay or periodFrom and periodTo, calls the command and looks at the
// windows on the desktop.
class ListOpenTest : public ListWindowTest {
 protected:
  void SetUp() override {
    ListWindowTest::SetUp();
    openFile();
    put(day(1, 3, 1993), 9, 0, "Erster");
    put(day(5, 3, 1993), 9, 0, "Fuenfter");
    put(day(9, 3, 1993), -1, 0, "Neunter");
    // The fixture gives up its own hold, so the commands load the file through loadedFiles(),
    // whose size the tests check.
    file.reset();
    loadFileDialogHooks().fileDialog = [this](std::string_view, std::string_view, std::string_view) {
      return std::optional<std::string>(name);
    };
    entryDialogHooks().pickDate = [this](std::string_view title) {
      asked = std::string(title);
      return pickedDay;
    };
    listOpenHooks().askPeriod = [this](calendar::DayNumber& from, calendar::DayNumber& to) {
      // The proposed dates are noted before they are overwritten with the answer. A periodFrom of
      // noDate makes the hook return false, which stands for cancelling.
      offered = {from, to};
      from = periodFrom;
      to = periodTo;
      return periodFrom != calendar::noDate;
    };
  }
  // Reads windows()[0], the window opened last. The texts in brackets let a missing or wrong
  // window show up as a plain difference in the comparison.
  std::vector<std::string> shownTexts() {
    if (app->desktop()->windows().empty()) return {"(no window)"};
    auto* w = dynamic_cast<AppointmentListWindow*>(app->desktop()->windows()[0]);
    if (w == nullptr) return {"(not a list window)"};
    return texts(*w->listView());
  }

  calendar::DayNumber pickedDay = calendar::noDate, periodFrom = calendar::noDate, periodTo = calendar::noDate;
  // -1 is no date a test expects, so a dialog that was never called is noticed.
  std::pair<calendar::DayNumber, calendar::DayNumber> offered{-1, -1};  // what the period dialog started with
  std::string asked;
};

TEST_F(ListOpenTest, DatesAndPeriods) {
  struct Case {
    const char* what;
    std::function<void()> open;
    calendar::DayNumber pick, from, to;
    std::vector<std::string> shown;
    const char* title;
    // Separates the two ways of getting no window: an empty result gives the message, a cancelled
    // dialog stays silent.
    bool noneFound;
  };
  // The case "period" goes from 9 back to 2 March and still expects the entries of 5 and 9 March,
  // so reversed ends are put in order and the last day counts. "From" and "up to" 5 March both
  // include that day.
  const Case cases[] = {
      {"one date", openOneDate, day(5, 3, 1993), 0, 0, {"Fuenfter"}, "Datum eingeben", false},
      {"one empty date", openOneDate, day(6, 3, 1993), 0, 0, {"(no window)"}, "Datum eingeben", true},
      {"from a date", openFromDate, day(5, 3, 1993), 0, 0, {"Fuenfter", "Neunter"}, "Datum eingeben:", false},
      {"up to a date", openUntilDate, day(5, 3, 1993), 0, 0, {"Erster", "Fuenfter"}, "Datum eingeben:", false},
      {"picker cancelled", openFromDate, calendar::noDate, 0, 0, {"(no window)"}, "Datum eingeben:", false},
      {"period", openPeriod, 0, day(9, 3, 1993), day(2, 3, 1993), {"Fuenfter", "Neunter"}, "", false},
      {"empty period", openPeriod, 0, day(10, 3, 1993), day(20, 3, 1993), {"(no window)"}, "", true},
      {"period cancelled", openPeriod, 0, calendar::noDate, 0, {"(no window)"}, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    script.clear();
    asked.clear();
    pickedDay = c.pick;
    periodFrom = c.from;
    periodTo = c.to;
    c.open();
    EXPECT_EQ(shownTexts(), c.shown);
    EXPECT_EQ(asked, c.title);
    EXPECT_EQ(messages(), c.noneFound ? std::vector<std::string>{"\x03Keine Termine gefunden!"}
                                      : std::vector<std::string>{});
    // The windows are removed after each case, so the next one starts on an empty desktop.
    for (textui::View* w : app->desktop()->windows()) app->desktop()->destroy(w);
    textui::Group::collectGarbage();
    EXPECT_EQ(loadedFiles().size(), 0u);  // released with its window, or when none opened
  }
}

TEST_F(ListOpenTest, PeriodDialogStartsAtTheMainCalendarsDate) {
  mainCal->setCurrentDayNumber(day(24, 12, 1993));
  // periodFrom is still noDate, so the hook notes the proposal and then cancels.
  openPeriod();  // cancelled
  EXPECT_EQ(offered.first, day(24, 12, 1993));
  EXPECT_EQ(offered.second, day(24, 12, 1993));
  EXPECT_TRUE(app->desktop()->windows().empty());
}

TEST_F(ListOpenTest, ByTextOpensEvenWhenNothingMatches) {
  // "Fuen#" finds "Fuenfter", so the # stands for the rest of the text. The keys are queued first
  // because the input dialog runs inside openByText.
  type("Fuen#");
  keys({kbEnter});
  openByText();
  EXPECT_EQ(shownTexts(), std::vector<std::string>{"Fuenfter"});
  type("Nichts");
  keys({kbEnter});
  openByText();
  ASSERT_EQ(app->desktop()->windows().size(), 2u);
  // The second window is in front with an empty list; unlike the commands by date, this one opens
  // without a hit and gives no message.
  EXPECT_EQ(shownTexts(), std::vector<std::string>{});
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(loadedFiles().size(), 1u);  // both windows share the file
}

}  // namespace
}  // namespace appointments::testing_support
