/*
 * Builds a new Gregorian calendar, owned by the caller, from a default header and fixed name
 * lists.
 */
#include "batch/plain_calendar.h"

#include <string>
#include <vector>

#include "calendar/gregorian_calendar.h"
#include "platform/cp437.h"

namespace batch {

std::unique_ptr<calendar::CalendarDefinition> plainGermanCalendar() {
  auto cal = std::make_unique<calendar::GregorianCalendar>();
  const calendar::CalendarHeader header;  // Gregorian, Saturday and Sunday free
  std::vector<std::string> weekdays{"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};
  // Names count by position, so January must stay first. Only "März" has a letter outside ASCII,
  // so it alone needs the _cp literal.
  std::vector<std::string> months{"Januar", "Februar", std::string("März"_cp), "April",   "Mai",      "Juni",
                                  "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
  cal->assignDefinition(header, std::move(weekdays), std::move(months), {});
  return cal;
}

}  // namespace batch
