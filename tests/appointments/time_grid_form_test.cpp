/*
 * Tests the step between the text fields of the time grid form and the settings of a file, without
 * a screen. validateTimeGridForm() turns a form and base settings into new settings, or reports a
 * problem through the installed prompter and returns nothing. timeGridFormOf() goes the other way,
 * and applyTimeGrid() hands finished settings to the file, the current settings and the windows.
 */
#include <gtest/gtest.h>

#include <string>

#include "appointments/time_grid_form.h"
#include "appointments_fixture.h"
#include "platform/cp437.h"

namespace appointments {
namespace {

using testing_support::hm;

// The default priority "0" is valid, so cases that leave it out fail on the field they are meant
// for. The switches keep the defaults of TimeGridForm.
TimeGridForm form(std::string step, std::string start, std::string end, std::string priority = "0") {
  TimeGridForm f;
  f.step = std::move(step);
  f.start = std::move(start);
  f.end = std::move(end);
  f.priority = std::move(priority);
  return f;
}

struct RefusedCase {
  TimeGridForm form;
  std::string message;
};

class Refused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, FirstInvalidValueIsNamed) {
  common::ScriptedPrompter script;
  // Declared after script, so it is destroyed first and never leaves a dead prompter installed.
  common::ScopedPrompter installed(script);
  // A copy, because validation may write to the form (it swaps times) and the test parameter is
  // const.
  TimeGridForm f = GetParam().form;
  EXPECT_FALSE(validateTimeGridForm(f, storage::initialSettings()).has_value());
  // Exactly one question: checking stops at the first error instead of collecting them all.
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].text, GetParam().message);
  EXPECT_EQ(script.questions()[0].kind, common::MessageKind::error);
}

const std::string priorityError = std::string("\x03Priorität: ungültige Angabe\r\x03Gültiger Bereich: 0 - 65535"_cp);
// The literal is split after \x03 because a hex escape takes in every hex digit that follows, and
// "Ab" would be read as two more. "Endzeit" below needs the same split.
const std::string stepError = std::string("\x03" "Abstand: ungültige Angabe\r\x03Gültiger Bereich: 0 - 180"_cp);

// The order of checks is priority, step, start, end, equal times, then the grid. 65536 and 181 lie
// just above their limits. "8:00" counts as equal to "08:00", so the times are compared and not
// the texts. With a step of 45, the 600 minutes from 08:00 to 18:00 make 13 steps and a remainder
// of 15, which is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refused,
    ::testing::Values(RefusedCase{form("30", "08:00", "18:00", "65536"), priorityError},
                      RefusedCase{form("999", "x", "y", "-1"), priorityError},  // priority is checked first
                      RefusedCase{form("30", "08:00", "18:00", ""), priorityError},
                      RefusedCase{form("181", "08:00", "18:00"), stepError},
                      RefusedCase{form("3x", "08:00", "18:00"), stepError},
                      RefusedCase{form("30", "24:00", "18:00"), std::string("\x03Startzeit: ungültige Angabe"_cp)},
                      RefusedCase{form("30", "08:60", "18:00"), std::string("\x03Startzeit: ungültige Angabe"_cp)},
                      RefusedCase{form("30", "0800", "18:00"), std::string("\x03Startzeit: ungültige Angabe"_cp)},
                      RefusedCase{form("30", "08:00", ""), std::string("\x03" "Endzeit: ungültige Angabe"_cp)},
                      RefusedCase{form("30", "08:00", "8:00"),
                                  std::string("\x03Start- und Endzeit dürfen nicht gleich sein!"_cp)},
                      RefusedCase{form("45", "08:00", "18:00"),
                                  std::string("\x03Start bzw. Endzeit außerhalb des Zeitrasters!"_cp)}));

TEST(TimeGridFormTest, ValidValuesAreTakenOver) {
  common::ScriptedPrompter script;
  common::ScopedPrompter installed(script);
  storage::FileSettings base = storage::initialSettings();
  base.password = "geheim";
  // A leading blank, a one-digit hour and a dash as separator are all accepted.
  TimeGridForm f = form(" 30", "8-00", "18:00", "12");
  f.shiftLater = false;
  f.changeDayFirst = true;
  f.skipHolidays = false;
  f.confirmMode = 1;
  f.defaultMayMove = false;
  auto s = validateTimeGridForm(f, base);
  ASSERT_TRUE(s.has_value());
  EXPECT_TRUE(script.questions().empty());
  EXPECT_EQ(s->gridStep, 30);
  EXPECT_EQ(s->gridStart, hm(8, 0));
  EXPECT_EQ(s->gridEnd, hm(18, 0));
  EXPECT_EQ(s->defaultPriority, 12);
  EXPECT_EQ(s->shiftLater, 0);
  EXPECT_EQ(s->changeDayFirst, 1);
  EXPECT_EQ(s->skipHolidays, 0);
  EXPECT_EQ(s->confirmMode, 1);
  EXPECT_EQ(s->defaultMayMove, 0);
  // The form has no password field; settings it does not cover must come through from base, or
  // applying the grid would lose them.
  EXPECT_EQ(s->password, "geheim");
}

TEST(TimeGridFormTest, ReversedTimesAreSwappedOnlyWhenAgreed) {
  common::ScriptedPrompter script;
  common::ScopedPrompter installed(script);
  TimeGridForm f = form("30", "18:00", "08:00");
  script.answer(common::cmNo);
  EXPECT_FALSE(validateTimeGridForm(f, storage::initialSettings()).has_value());
  EXPECT_EQ(script.questions()[0].text, std::string("\x03Starzeit später als Endzeit!\r\x03Zeiten tauschen?"_cp));
  // Refusing the swap leaves the form as typed, so the user can correct it.
  EXPECT_EQ(f.start, "18:00");
  script.answer(common::cmYes);
  auto s = validateTimeGridForm(f, storage::initialSettings());
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->gridStart, hm(8, 0));
  // After agreement the swap shows in the form too, not only in the returned settings.
  EXPECT_EQ(f.start, "08:00");
  EXPECT_EQ(f.end, "18:00");
}

TEST(TimeGridFormTest, NoGridIgnoresTheTimes) {
  common::ScriptedPrompter script;
  common::ScopedPrompter installed(script);
  // With step 0 the times are not even parsed, so nonsense and an empty field pass. Both are
  // stored as 0, and the start is shown as an empty field again, not as 00:00.
  TimeGridForm f = form("0", "quatsch", "");
  auto s = validateTimeGridForm(f, storage::initialSettings());
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->gridStep, 0);
  EXPECT_EQ(s->gridStart, 0);
  EXPECT_EQ(s->gridEnd, 0);
  TimeGridForm shown = timeGridFormOf(*s);
  EXPECT_EQ(shown.start, "");
  EXPECT_EQ(shown.step, "0");
}

class ApplyGridTest : public testing_support::AppointmentsTest {};

TEST_F(ApplyGridTest, SettingsReachFileAndWindows) {
  openFile();
  storage::FileSettings s = grid(7, 30, 19, 0, 15);
  applyTimeGrid(*file, s);
  EXPECT_EQ(file->settings, s);
  EXPECT_EQ(storage::currentSettings(), s);
  EXPECT_TRUE(file->changed);
  // One notice tells the windows about the new grid, the same event that the dialog test expects
  // after Ok.
  EXPECT_EQ(notices.events(), std::vector<int>{1050});
  TimeGridForm shown = timeGridFormOf(file->settings);
  EXPECT_EQ(shown.start, "07:30");
  EXPECT_EQ(shown.end, "19:00");
  EXPECT_EQ(shown.step, "15");
  // The settings are in the header after closing.
  storage::closeFiles(*file);
  ASSERT_TRUE(storage::readFileSettings(*file));
  EXPECT_EQ(file->settings.gridStep, 15);
}

}  // namespace
}  // namespace appointments
