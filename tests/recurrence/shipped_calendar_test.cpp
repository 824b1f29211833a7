// The recurrence services on the German calendar as shipped in the program directory.
#include <gtest/gtest.h>

#include <string>

#include "calendar/calendar_io.h"
#include "calendar/calendar_set.h"
#include "platform/cp437.h"
#include "platform/dos_names.h"
#include "recurrence/next_occurrence.h"
#include "recurrence/preview_lines.h"
#include "recurrence/recurrence_description.h"
#include "recurrence/rule_calendar.h"

namespace recurrence {
namespace {

TEST(ShippedGermanCalendar, HolidaysNamesAndOccurrences) {
  std::string dosName;
  ASSERT_EQ(platform::dosNameOfHostPath(std::string(MOLVENDA_PROGRAM_DIR) + "/DEUTSCH.CX3", dosName, true),
            platform::dosOk);
  calendar::CalendarSet set;
  calendar::CalendarDefinition* german = set.loadCalendarFile(dosName);
  ASSERT_NE(german, nullptr) << dosName;
  // The rule below names its calendar only by the letter G, so the loaded file must carry that
  // letter for the lookups in the set to find it.
  ASSERT_EQ(german->header().typeLetter, 'G');

  RecurrenceRule r;
  r.calendarLetter = 'G';
  r.count = -1;
  r.holidayShift = 1;
  r.kind = static_cast<std::uint8_t>(RecurrenceKind::everyNWorkingDays);
  r.p1 = 1;
  // Maundy Thursday 2024: over Good Friday, Easter and Easter Monday to Tuesday.
  EXPECT_EQ(nextOccurrenceIn(german->dateToDayNumber(28, 3, 2024), r, set), german->dateToDayNumber(2, 4, 2024));
  // 3 October is free from 1990 on.
  EXPECT_EQ(nextOccurrenceIn(german->dateToDayNumber(2, 10, 1991), r, set), german->dateToDayNumber(4, 10, 1991));
  EXPECT_EQ(describeRecurrence(r, set), "Jeden 1. Werktag (Wt. danach)  " + std::string(" ∞"_cp) + " G");

  r.kind = static_cast<std::uint8_t>(RecurrenceKind::yearly);
  r.p1 = 25;
  r.p2 = 12;
  r.p3 = 1;
  // Back to the exact date: with the shift of 1 still set, the rule would ask for the working day
  // after the holiday.
  r.holidayShift = 0;
  auto lines = previewLines(german->dateToDayNumber(1, 1, 2024), r, *german, german);
  // The 21 characters end with the weekday, before its closing bracket. The holiday's name is
  // searched for separately, so its exact wording in the calendar file may change as long as it
  // contains "Weihnacht".
  EXPECT_EQ(lines[0].substr(0, 21), "25.12. 2024 (Mittwoch");
  EXPECT_NE(lines[0].find("Weihnacht"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace recurrence
