// The texts of a reminder: the arguments of the reminding command with their
// placeholders filled for the appointment, and the title and text the default
// command shows. All CP437.
//
// Placeholders of an argument: those of the appointment texts (calendar_views/
// placeholders.h: %ZEIT, %ZEIT2, %TERMIN, %DT, %AWT, ...) and
//   %VOR   the minutes left until the appointment (its time; untimed: its day's
//          start), rounded up; 0 or less when it has begun
#pragma once

#include <string>
#include <string_view>

#include "calendar/calendar_set.h"
#include "reminders/reminder_plan.h"

namespace reminders {

// What a reminder's texts are made of.
struct ReminderFacts {
  const WatchedAppointment& appointment;
  const GivenReminder& given;
  Instant now;
  const calendar::CalendarSet& calendars;  // for the placeholders
};

int minutesLeft(const Reminder& r, Instant now);

// An argument of the command with its placeholders filled.
std::string expandArgument(std::string_view argument, const ReminderFacts& facts);

// "Molvenda: Termin um 14:30" (untimed: "Molvenda: Termin heute"; a preview:
// "Molvenda: Termin am 28.12.2026 um 14:30"), then in brackets the minutes left of a
// lead ("in 10 Minuten") and "verspätet" when late.
std::string reminderTitle(const ReminderFacts& facts);
// The appointment's own text as the lists show it.
std::string reminderBody(const ReminderFacts& facts);

}  // namespace reminders
