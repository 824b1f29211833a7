// The texts of a reminder: the title the default command shows and the command's
// arguments with %VOR and the appointment texts' placeholders filled.
#include "reminders/reminder_text.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "batch/plain_calendar.h"
#include "platform/cp437.h"
#include "support/scoped_env.h"

namespace reminders {
namespace {

using batch::testing::day;

TEST(ReminderTextTest, TitlesAndArgumentsSayWhichReminderItIs) {
  support::ScopedEnv berlin{"TZ", "Europe/Berlin"};
  ::tzset();
  calendar::CalendarSet calendars;
  calendars.addCalendar(batch::plainGermanCalendar());
  struct Case {
    int hour;  // -1: untimed
    ReminderKind kind;
    int lead;
    int nowHour, nowMinute;  // on 12 March 2026
    bool late;
    std::string title;
    std::string argument;  // "%VOR|%vor|%%VOR|%ZEIT|%TERMIN"
  };
  // The minutes are counted from now to the start, not taken from the lead: a 60-minute reminder
  // given at 14:00 for 14:30 says 30. After the start %VOR turns negative and the title drops the
  // minutes. A doubled percent sign yields a literal %VOR, and %ZEIT is empty for an untimed
  // appointment.
  for (const Case& c : std::vector<Case>{
           {14, ReminderKind::lead, 10, 14, 20, false, "Molvenda: Termin um 14:30 (in 10 Minuten)",
            "10|10|%VOR|14:30|Chor am Donnerstag"},
           {14, ReminderKind::lead, 1, 14, 29, false, "Molvenda: Termin um 14:30 (in 1 Minute)",
            "1|1|%VOR|14:30|Chor am Donnerstag"},
           {14, ReminderKind::lead, 60, 14, 0, true, "Molvenda: Termin um 14:30 (in 30 Minuten, verspätet)",
            "30|30|%VOR|14:30|Chor am Donnerstag"},
           {14, ReminderKind::lead, 10, 15, 0, true, "Molvenda: Termin um 14:30 (verspätet)",
            "-30|-30|%VOR|14:30|Chor am Donnerstag"},
           {-1, ReminderKind::onDay, 0, 8, 0, false, "Molvenda: Termin heute", "-480|-480|%VOR||Chor am Donnerstag"},
           {14, ReminderKind::preview, 0, 0, 0, false, "Molvenda: Termin am 12.03.2026 um 14:30",
            "870|870|%VOR|14:30|Chor am Donnerstag"},
       }) {
    WatchedAppointment a;
    a.file = "/x/PRIVAT.TQ7";
    // An untimed appointment is marked by 255 in both hour and minute.
    a.record.key = {6, day(12, 3, 2026), static_cast<std::uint8_t>(c.hour < 0 ? 255 : c.hour),
                    static_cast<std::uint8_t>(c.hour < 0 ? 255 : 30)};
    // %DWT is filled with the weekday of the appointment's date; 12 March 2026 is a Thursday.
    a.record.text = "Chor am %DWT";
    GivenReminder g;
    g.reminder.kind = c.kind;
    g.reminder.lead = c.lead;
    // Untimed appointments start at midnight, so at 8:00 they are 480 minutes past. The preview
    // row looks from midnight to 14:30, which is 14 * 60 + 30 = 870.
    g.reminder.starts = c.hour < 0 ? dayStart(day(12, 3, 2026)) : localInstant(day(12, 3, 2026), c.hour, 30);
    g.late = c.late;
    const ReminderFacts facts{a, g, localInstant(day(12, 3, 2026), c.nowHour, c.nowMinute), calendars};
    // The title comes in code page 437 and is converted for the comparison.
    EXPECT_EQ(platform::cp437ToUtf8(reminderTitle(facts)), c.title);
    EXPECT_EQ(expandArgument("%VOR|%vor|%%VOR|%ZEIT|%TERMIN", facts), c.argument) << c.title;
    EXPECT_EQ(reminderBody(facts), "Chor am Donnerstag");
  }
  ::tzset();
}

}  // namespace
}  // namespace reminders
