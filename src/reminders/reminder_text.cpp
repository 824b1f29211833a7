/*
 * Builds the title, the body and the command arguments of one reminder from its ReminderFacts. The
 * minutes left are worked out from `now` by minutesLeft, for %VOR and for the title alike, so the
 * two agree for the same facts. Other placeholders are left to expandPlaceholders, which gets the
 * local day of `now`.
 */
#include "reminders/reminder_text.h"

#include <cstdio>

#include "calendar/gregorian_calendar.h"
#include "calendar_views/placeholders.h"
#include "platform/cp437.h"

namespace reminders {

namespace {

bool isVorAt(std::string_view text, std::size_t i) {
  // `i` stands on the "%"; the three letters after it must lie within the text before they are
  // read.
  if (i + 4 > text.size()) return false;
  auto up = [](char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); };
  return up(text[i + 1]) == 'V' && up(text[i + 2]) == 'O' && up(text[i + 3]) == 'R';
}

}  // namespace

int minutesLeft(const Reminder& r, Instant now) {
  const Instant seconds = r.starts - now;
  // Past the start the division cuts toward zero: 90 seconds after gives -1, 30 seconds after 0.
  // Ahead of it the 59 round up: 61 seconds give 120 / 60 = 2, and 60 give 119 / 60 = 1.
  if (seconds <= 0) return static_cast<int>(seconds / 60);
  return static_cast<int>((seconds + 59) / 60);
}

std::string expandArgument(std::string_view argument, const ReminderFacts& facts) {
  // %VOR first, the rest by the appointment texts' own expansion; "%%" is left for it.
  std::string text;
  for (std::size_t i = 0; i < argument.size();) {
    // The pair is passed over whole, so the second "%" of "%%VOR" cannot begin a placeholder here.
    if (argument[i] == '%' && i + 1 < argument.size() && argument[i + 1] == '%') {
      text += "%%";
      i += 2;
    } else if (argument[i] == '%' && isVorAt(argument, i)) {
      text += std::to_string(minutesLeft(facts.given.reminder, facts.now));
      i += 4;
    } else {
      text += argument[i++];
    }
  }
  return calendar_views::expandPlaceholders(text, facts.appointment.record, facts.calendars,
                                            localDay(facts.now), calendar_views::TextOrigin::otherText);
}

std::string reminderTitle(const ReminderFacts& facts) {
  const Reminder& r = facts.given.reminder;
  const storage::AppointmentKey& key = facts.appointment.record.key;
  char buffer[64];
  std::string title = "Molvenda: Termin ";
  if (r.kind == ReminderKind::preview) {
    static const calendar::GregorianCalendar gregorian;
    int d = 0, m = 0, y = 0;
    gregorian.dayNumberToDate(key.day, d, m, y);
    std::snprintf(buffer, sizeof buffer, "am %02d.%02d.%04d", d, m, y);
    title += buffer;
    if (key.hasTime()) {
      std::snprintf(buffer, sizeof buffer, " um %02d:%02d", key.hour, key.minute);
      title += buffer;
    }
  } else if (key.hasTime()) {
    std::snprintf(buffer, sizeof buffer, "um %02d:%02d", key.hour, key.minute);
    title += buffer;
  } else {
    title += "heute";
  }
  std::string note;
  if (r.kind == ReminderKind::lead && key.hasTime()) {
    const int left = minutesLeft(r, facts.now);
    // Counted from now and not taken from the lead: a lead of 10 given 8 minutes before the time
    // reads "(in 8 Minuten, verspätet)". Once the appointment has begun, the minutes are left out.
    if (left > 0) note = "in " + std::to_string(left) + (left == 1 ? " Minute" : " Minuten");
  }
  if (facts.given.late) note += std::string(note.empty() ? "" : ", ") + std::string("verspätet"_cp);
  if (!note.empty()) title += " (" + note + ")";
  return title;
}

std::string reminderBody(const ReminderFacts& facts) {
  return calendar_views::expandPlaceholders(facts.appointment.record.text, facts.appointment.record,
                                            facts.calendars, localDay(facts.now),
                                            calendar_views::TextOrigin::ownText);
}

}  // namespace reminders
