// The text forms of dates and times in the appointment dialogs, and the reading of
// typed times.
#include <gtest/gtest.h>

#include <optional>

#include "appointments/time_text.h"
#include "common/prompter.h"
#include "common/scripted_prompter.h"
#include "platform/cp437.h"
#include "recurrence/german_calendar.h"

namespace appointments {
namespace {

// The table fixes what counts as a time: hour and minute must both be there, divided by colon,
// point or blank. "12:5" means five past twelve, not 12:50. An empty text is no error but the
// value for "no time".
TEST(TimeTextTest, ReadsTypedTimes) {
  struct Case {
    const char* typed;
    int hour, minute;  // -1: refused; hour 255: no time
  };
  const Case cases[] = {
      {"9:30", 9, 30},   {"09.30", 9, 30}, {"12:5", 12, 5},  {"0:00", 0, 0},  {"23:59", 23, 59},
      {"", 255, 255},    {"930", -1, 0},   {"24:00", -1, 0}, {"9:60", -1, 0}, {"9", -1, 0},
      {"12:", -1, 0},    {":30", -1, 0},   {"-1:30", -1, 0}, {"9:-5", -1, 0}, {"1-2:30", -1, 0},
      {"9:3x", -1, 0},   {"9 30", 9, 30},  {"--", -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::optional<std::uint16_t> t = readTimeText(c.typed);
    if (c.hour < 0) {
      EXPECT_FALSE(t.has_value());
    } else {
      // Stops this test before the dereference below, since reading an empty optional is
      // undefined.
      ASSERT_TRUE(t.has_value());
      EXPECT_EQ(*t, timeValueOf(c.hour, c.minute));
    }
  }
}

TEST(TimeTextTest, ParseShowsItsMessageOnlyForARefusedText) {
  common::ScriptedPrompter script;
  // Installed for this scope only. It is declared after the script, so it is destroyed first and
  // the script outlives its use.
  common::ScopedPrompter installed(script);
  EXPECT_EQ(parseTimeText("7:45"), timeValueOf(7, 45));
  EXPECT_EQ(parseTimeText(""), noTimeValue);
  EXPECT_TRUE(script.questions().empty());
  EXPECT_FALSE(parseTimeText("24:00").has_value());
  ASSERT_EQ(script.questions().size(), 1u);
  EXPECT_EQ(script.questions()[0].kind, common::MessageKind::error);
  EXPECT_EQ(script.questions()[0].text, std::string("\x03Ungültige Zeitangabe!"_cp));
}

TEST(TimeTextTest, DateAndTimeForms) {
  auto cal = testing_calendars::makeGermanCalendar();
  // This day is number 2449052, the text expected when no calendar is given. Day 100 falls back to
  // its number in the same 11-character form, while a picked date may take 12 characters.
  const calendar::DayNumber d = cal->dateToDayNumber(5, 3, 1993);
  EXPECT_EQ(dateTextOf(d, cal.get()), " 5. 3. 1993");
  EXPECT_EQ(dateTextOf(d, nullptr), "    2449052");
  EXPECT_EQ(dateTextOf(100, cal.get()), "        100");  // outside the calendar's range
  EXPECT_EQ(dateTextOf(0, cal.get()), "           ");
  EXPECT_EQ(pickedDateText(cal->dateToDayNumber(24, 12, 1992), *cal), "24. 12. 1992");

  EXPECT_EQ(timeTextOf({6, d, 9, 5}), "09:05");
  // Five blanks here, but an empty text from timeValueText: the two forms differ for "no time".
  EXPECT_EQ(timeTextOf({6, d, storage::noTime, storage::noTime}), "     ");
  EXPECT_EQ(timeTextOf({4, d, 9, 5}), "     ");  // a key of the older, date-only form
  EXPECT_EQ(timeValueText(timeValueOf(0, 0)), "00:00");
  EXPECT_EQ(timeValueText(noTimeValue), "");
}

TEST(TimeTextTest, WholeNumbers) {
  EXPECT_EQ(readWholeNumber("0"), 0);
  EXPECT_EQ(readWholeNumber("65535"), 65535);
  EXPECT_EQ(readWholeNumber("-36"), -36);
  // The whole text must be one number: blanks, a plus sign, a trailing character or a lone minus
  // refuse it, and so do ten digits.
  for (const char* bad : {"", "-", "1-", "1 ", " 1", "+1", "1a", "1234567890"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(readWholeNumber(bad).has_value());
  }
}

}  // namespace
}  // namespace appointments
