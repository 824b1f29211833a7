// Text placeholders: "%" forms in an appointment text (or a note line, a print
// template) that are replaced, wherever the text is shown, printed or exported, by
// calendar quantities of the appointment's dates and facts of its recurrence and times.
//
//   %%                    a literal "%"
//   %<date><keyword>      date A today, D the appointment's date, E the base date of
//                         its recurrence, N its next occurrence (recurring only);
//                         keyword WTDM WTDJ WNR TIJ MT MZ WT JD JJ T J
//   %<keyword>            WDVREST WDVANZ WDVART (recurring only), ZWT ZT ZW ZM ZJ,
//                         ZEIT2 MINUTEN ZEIT, TERMIN (not inside the own text)
//   ...:n                 the value cut to its first n characters (1 <= n <= 254)
// Letters are matched without regard to case. Anything else stays as written.
#pragma once

#include <string>
#include <string_view>

#include "calendar/calendar_set.h"
#include "calendar/day_number.h"
#include "recurrence/recurrence_rule.h"
#include "storage/appointment_record.h"

namespace calendar_views {

// What the placeholders read of an appointment.
struct PlaceholderAppointment {
  calendar::DayNumber date = calendar::noDate;  // from its key
  int hour = 255;                                 // 255: no time
  int minute = 255;
  int duration = 1;  // minutes
  recurrence::RecurrenceRule recurrence;
  std::string text;  // its own text (CP437), for %TERMIN

  // Date and time from the key, duration, recurrence and text of a stored appointment.
  static PlaceholderAppointment fromRecord(const storage::AppointmentRecord& record);
};

// Where the text being expanded comes from: the appointment's own text (where
// %TERMIN stays as written) or any other text shown for it.
enum class TextOrigin { ownText, otherText };

// The text with its placeholders filled for the appointment, at most 255 characters.
// The calendar is the loaded one of the recurrence's letter, else the main calendar;
// without it the text comes back unchanged. `today` is the date of %A....
std::string expandPlaceholders(std::string_view text, const PlaceholderAppointment& appointment,
                               const calendar::CalendarSet& calendars, calendar::DayNumber today,
                               TextOrigin origin);

std::string expandPlaceholders(std::string_view text, const storage::AppointmentRecord& record,
                               const calendar::CalendarSet& calendars, calendar::DayNumber today,
                               TextOrigin origin);

}  // namespace calendar_views
