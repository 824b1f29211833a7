// The holiday definition's fields: a rule shown as texts, typed texts checked and
// turned into a rule, with the messages of wrong fields.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "calendar/holiday_rule_form.h"
#include "common/scripted_prompter.h"
#include "platform/cp437.h"
#include "recurrence/german_calendar.h"

namespace calendar {
namespace {

using testing_calendars::commonDay;

struct NormaliseCase {
  const char* typed;
  const char* normalised;
};

class NormaliseRuleDate : public ::testing::TestWithParam<NormaliseCase> {};

// Text before the first digit and after the last falls away, and whatever stands between two
// numbers becomes one dot: "24 - 12 !" gives "24.12". A single number gets no dot, so "2412" is
// not split here; FieldChecks expects it to be refused as a date. Without any digit the result is
// empty.
TEST_P(NormaliseRuleDate, KeepsDayDotMonth) { EXPECT_EQ(normaliseRuleDate(GetParam().typed), GetParam().normalised); }

INSTANTIATE_TEST_SUITE_P(Table, NormaliseRuleDate,
                         ::testing::Values(NormaliseCase{"16.11", "16.11"}, NormaliseCase{"16.11.", "16.11"},
                                           NormaliseCase{" 5.12.", "5.12"}, NormaliseCase{"am 24. 12.", "24.12"},
                                           NormaliseCase{"24/12", "24.12"}, NormaliseCase{"24 - 12 !", "24.12"},
                                           NormaliseCase{"2412", "2412"}, NormaliseCase{"", ""},
                                           NormaliseCase{"Dez", ""}, NormaliseCase{"24. Dez", "24"}));

// Fixture for both directions, rule to fields and fields to rule. Error messages go to a scripted
// prompter, whose recorded questions hold the text to compare.
class HolidayRuleFormTest : public ::testing::Test {
 protected:
  HolidayRuleFormTest() : cal(testing_calendars::makeGermanCalendar()) { at(15, 6, 2001); }
  void at(int day, int month, int year) { cal->setCurrentDate(day, month, year); }

  // Fills in fields that pass on their own, "0" for both years and for the distance, so that a
  // test changes just the ones it is about. The date stays empty unless given, which a date rule
  // refuses.
  HolidayRuleForm form(RuleKindChoice kind, std::string date = {}, std::string distance = "0", int weekday = 0) {
    HolidayRuleForm f;
    f.kind = kind;
    f.firstYear = "0";
    f.lastYear = "0";
    f.active = true;
    f.date = std::move(date);
    f.distance = std::move(distance);
    f.weekday = weekday;
    return f;
  }
  // The rule the form gives, or nothing; `message` the error shown.
  std::optional<HolidayRuleRecord> accept(const HolidayRuleForm& f, std::string* message = nullptr) {
    // Forgets the questions of earlier calls; otherwise questions()[0] could be an old message
    // when a test calls accept twice, as the leap day test does.
    script.clear();
    HolidayRuleRecord r;
    // A marker other than 0, so that a record reset during acceptance would be noticed below.
    r.reserved = 0x1234;  // kept as it was
    bool ok = acceptRuleForm(*cal, f, r);
    // An accepted form asks nothing, so an empty question list has to be turned into an empty
    // message before the first entry is read.
    if (message != nullptr) *message = script.questions().empty() ? "" : script.questions()[0].text;
    if (!ok) return std::nullopt;
    EXPECT_EQ(r.reserved, 0x1234);
    return r;
  }

  std::unique_ptr<CalendarDefinition> cal;
  // Declared before the scope that refers to it: members are built in this order and destroyed in
  // reverse, so the script outlives its installation.
  common::ScriptedPrompter script;
  common::ScopedPrompter installed{script};
};

// January to October have 304 days in a common year, and 304 + 16 = 320. In 2000 and 2004 the same
// date is day 321, yet the stored value must not depend on the year that is current while the form
// is accepted.
TEST_F(HolidayRuleFormTest, AWeekdayRuleOnTheSixteenthOfNovemberIsDayThreeHundredAndTwentyInEveryYear) {
  for (int year : {1999, 2000, 2001, 2004}) {
    at(1, 12, year);
    auto r = accept(form(RuleKindChoice::weekday, "16.11", "0", wednesday));
    ASSERT_TRUE(r) << year;
    EXPECT_EQ(r->kind, 'W');
    EXPECT_EQ(r->value, 320) << year;
    EXPECT_EQ(r->weekday, wednesday);
    // The date reader moved the current date; it is back.
    EXPECT_EQ(cal->currentDate(), cal->dateToDayNumber(1, 12, year)) << year;
  }
}

TEST_F(HolidayRuleFormTest, TheLeapDayIsNoDateOfARuleButARuleOfItsOwn) {
  at(1, 1, 2000);  // even in a leap year the date counts in a common one
  std::string message;
  // 29 February is looked up in a common year, where it does not exist. A refusal has to put the
  // current date back just as an acceptance does.
  EXPECT_FALSE(accept(form(RuleKindChoice::date, "29.2"), &message));
  EXPECT_EQ(message, "\x03Ungültiges Datum!"_cp);
  EXPECT_EQ(cal->currentDate(), cal->dateToDayNumber(1, 1, 2000));
  auto leap = accept(form(RuleKindChoice::leapDay));
  ASSERT_TRUE(leap);
  EXPECT_EQ(leap->kind, 'S');
  EXPECT_EQ(leap->value, 1);
  // 31 days of January plus 29 make day 60; the 0 for 2001 means that the rule does not fall in
  // that year.
  EXPECT_EQ(cal->holidayDayOfYear(*leap, 2000), 60);
  EXPECT_EQ(cal->holidayDayOfYear(*leap, 2001), 0);
}

TEST_F(HolidayRuleFormTest, DatesAfterFebruaryStayOnTheirDateInLeapYears) {
  at(10, 10, 2004);
  auto r = accept(form(RuleKindChoice::date, "1.3."));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->value, 60);  // 1 March of a common year
  // The stored day is moved up by one after February of a leap year: 31 + 29 + 1 = 61.
  EXPECT_EQ(cal->holidayDayOfYear(*r, 2004), 61);
}

// One form and its outcome. The last two members are compared only when the message is empty, so
// refused cases leave them 0.
struct FieldCase {
  const char* what;
  RuleKindChoice kind;
  const char* firstYear;
  const char* lastYear;
  const char* distance;
  const char* date;
  const char* message;  // empty: accepted
  char kind2;
  int value;
};

// The fixture is already a ::testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class FieldChecks : public HolidayRuleFormTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FieldChecks, AcceptOrNameTheWrongField) {
  const FieldCase& c = GetParam();
  HolidayRuleForm f = form(c.kind, c.date, c.distance);
  f.firstYear = c.firstYear;
  f.lastYear = c.lastYear;
  std::string message;
  auto r = accept(f, &message);
  if (*c.message == '\0') {
    ASSERT_TRUE(r) << c.what << ": " << message;
    EXPECT_EQ(r->kind, c.kind2) << c.what;
    EXPECT_EQ(r->value, c.value) << c.what;
    EXPECT_TRUE(message.empty()) << c.what;
  } else {
    EXPECT_FALSE(r) << c.what;
    // The table holds the messages as UTF-8, while the form shows them in code page 437, where "ü"
    // is a single byte.
    EXPECT_EQ(message, platform::utf8ToCp437(c.message)) << c.what;
  }
}

// "\x03" stands as a literal of its own because a hex escape takes in all hex digits that follow,
// and the "A" and "b" of "Abstand" or the "1" of "1. Jahr" are such digits. Distances pass from
// -299 to 299. Reversed years are blamed on the last year, not the first. Accepted dates are
// common-year days: 25 December is 334 + 25 = 359, 3 October 273 + 3 = 276.
INSTANTIATE_TEST_SUITE_P(
    Table, FieldChecks,
    ::testing::Values(
        FieldCase{"distance -299", RuleKindChoice::easter, "0", "0", "-299", "", "", 'O', -299},
        FieldCase{"distance 299", RuleKindChoice::advent, "0", "0", "299", "", "", 'A', 299},
        FieldCase{"distance 300", RuleKindChoice::advent, "0", "0", "300", "", "\x03" "Abstand ungültig!", 0, 0},
        FieldCase{"distance -300", RuleKindChoice::easter, "0", "0", "-300", "", "\x03" "Abstand ungültig!", 0, 0},
        FieldCase{"distance not a number", RuleKindChoice::easter, "0", "0", "1a", "", "\x03" "Abstand ungültig!", 0, 0},
        FieldCase{"distance empty", RuleKindChoice::easter, "0", "0", "", "", "\x03" "Abstand ungültig!", 0, 0},
        FieldCase{"both years 0", RuleKindChoice::date, "0", "0", "0", "25.12.", "", 'D', 359},
        FieldCase{"a span of years", RuleKindChoice::date, "1990", " 2010 ", "0", "3.10", "", 'D', 276},
        FieldCase{"first year before the range", RuleKindChoice::date, "1581", "0", "0", "1.1", "\x03" "1. Jahr ungültig!", 0, 0},
        FieldCase{"first year not a number", RuleKindChoice::date, "x", "0", "0", "1.1", "\x03" "1. Jahr ungültig!", 0, 0},
        FieldCase{"last year after the range", RuleKindChoice::date, "0", "2400", "0", "1.1", "\x03" "Letztes Jahr ungültig!", 0, 0},
        FieldCase{"last year empty", RuleKindChoice::date, "0", "", "0", "1.1", "\x03" "Letztes Jahr ungültig!", 0, 0},
        FieldCase{"years reversed", RuleKindChoice::date, "2000", "1999", "0", "1.1", "\x03" "Letztes Jahr ungültig!", 0, 0},
        FieldCase{"the same year twice", RuleKindChoice::date, "2000", "2000", "0", "1.1", "", 'D', 1},
        FieldCase{"date empty", RuleKindChoice::date, "0", "0", "0", "", "\x03" "Ungültiges Datum!", 0, 0},
        FieldCase{"date 31 April", RuleKindChoice::weekday, "0", "0", "0", "31.4", "\x03" "Ungültiges Datum!", 0, 0},
        FieldCase{"date without a month", RuleKindChoice::date, "0", "0", "0", "2412", "\x03" "Ungültiges Datum!", 0, 0},
        FieldCase{"the date field is not looked at for Easter", RuleKindChoice::easter, "0", "0", "49", "Unsinn", "", 'O', 49}));

TEST_F(HolidayRuleFormTest, YearsAndActiveFlagAreStoredAndTheWeekdayOnlyForWeekdayRules) {
  HolidayRuleForm f = form(RuleKindChoice::date, "3.10.", "0", saturday);
  f.firstYear = "1990";
  f.active = false;
  HolidayRuleRecord r;
  // Differs from the form's Saturday, so a weekday copied over by a date rule would show. The call
  // below bypasses accept(), which starts from a record of its own.
  r.weekday = 4;
  ASSERT_TRUE(acceptRuleForm(*cal, f, r));
  EXPECT_EQ(r.firstYear, 1990);
  EXPECT_EQ(r.lastYear, 0);
  EXPECT_EQ(r.active, 0);
  EXPECT_EQ(r.weekday, 4);  // a date rule leaves it as it was
}

TEST_F(HolidayRuleFormTest, ARuleThatFallsInSomeYearsOnlyIsAccepted) {
  // The first Sunday from 28 December: in 2003 (28th a Sunday) on the 28th, in 2004
  // (the 28th a Tuesday) not before the new year, so not in that year at all.
  auto r = accept(form(RuleKindChoice::weekday, "28.12.", "0", sunday));
  // Acceptance does not ask for a day in each year; a rule that skips some years is valid.
  ASSERT_TRUE(r);
  EXPECT_EQ(cal->holidayDayOfYear(*r, 2003), 362);
  // 28 December 2004 is day 363, a Tuesday; the next Sunday would be day 368, past the 366 days of
  // the year, hence 0.
  EXPECT_EQ(cal->holidayDayOfYear(*r, 2004), 0);
}

struct StartCase {
  const char* what;
  HolidayRuleRecord rule;
  RuleKindChoice kind;
  const char* date;
  const char* distance;
  int weekday;
};

class FormOfRule : public HolidayRuleFormTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(FormOfRule, ShowsTheRuleAsItsFields) {
  const StartCase& c = GetParam();
  at(1, 1, 2000);  // a leap year: dates still show as in a common year
  // With 2000 as the current year, day 359 read directly would be 24 December; the form must still
  // show "25.12.".
  HolidayRuleForm f = formOfRule(*cal, c.rule);
  EXPECT_EQ(f.kind, c.kind) << c.what;
  EXPECT_EQ(f.date, c.date) << c.what;
  EXPECT_EQ(f.distance, c.distance) << c.what;
  EXPECT_EQ(f.weekday, c.weekday) << c.what;
  EXPECT_EQ(f.firstYear, std::to_string(c.rule.firstYear)) << c.what;
  EXPECT_EQ(f.lastYear, std::to_string(c.rule.lastYear)) << c.what;
  EXPECT_EQ(f.active, c.rule.active != 0) << c.what;
}

// Takes the weekday before the years, unlike holiday(), which wants it last; the call puts the
// arguments in order.
HolidayRuleRecord record(char kind, int value, int weekday = 0, int first = 0, int last = 0, bool active = true) {
  return testing_calendars::holiday({}, kind, value, active, first, last, weekday).rule;
}

// Numbers in dates are padded to two places, so 5 March shows as " 5. 3.". Fields that a kind does
// not use get their neutral text: no date for Easter, Advent and the leap day, distance "0" for
// the others, even though the leap day rule stores the value 1. A zero kind is shown as a date
// rule, and a day such as 400, beyond the year, gives an empty date.
INSTANTIATE_TEST_SUITE_P(
    Table, FormOfRule,
    ::testing::Values(StartCase{"date", record('D', commonDay(25, 12)), RuleKindChoice::date, "25.12.", "0", 0},
                      StartCase{"one-digit date", record('D', commonDay(5, 3), 0, 1995, 2005, false), RuleKindChoice::date,
                                " 5. 3.", "0", 0},
                      StartCase{"weekday", record('W', 320, wednesday), RuleKindChoice::weekday, "16.11.", "0", 2},
                      StartCase{"Easter", record('O', -2), RuleKindChoice::easter, "", "-2", 0},
                      StartCase{"Advent", record('A', -7), RuleKindChoice::advent, "", "-7", 0},
                      StartCase{"leap day", record('S', 1), RuleKindChoice::leapDay, "", "0", 0},
                      StartCase{"the placeholder of a new calendar", HolidayRuleRecord{}, RuleKindChoice::date, "", "0",
                                0},
                      StartCase{"a date beyond the year", record('D', 400), RuleKindChoice::date, "", "0", 0}));

TEST_F(HolidayRuleFormTest, TheFieldsOfARuleGiveTheSameRuleBack) {
  for (const HolidayRule& h : cal->holidayRules()) {
    // Starts as a copy, because acceptance leaves some members as they were, such as the weekday
    // of a date rule. The comparison thus finds members that the round trip writes wrongly.
    HolidayRuleRecord back = h.rule;
    ASSERT_TRUE(acceptRuleForm(*cal, formOfRule(*cal, h.rule), back)) << h.name;
    EXPECT_EQ(back, h.rule) << h.name;
  }
}

// Just the active flag changes between the two checks; the years keep their defaults, which read
// as "Jedes Jahr".
TEST(OldSettingText, SaysWhetherTheRuleWasActive) {
  HolidayRuleRecord r;
  r.active = 1;
  EXPECT_EQ(oldSettingText(r), "Alte Einstellung: (aktiv)   Jedes Jahr");
  r.active = 0;
  EXPECT_EQ(oldSettingText(r), "Alte Einstellung: (nicht aktiv)   Jedes Jahr");
}

}  // namespace
}  // namespace calendar
