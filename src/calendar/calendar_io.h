// Reading, writing and creating calendar objects (files by DOS name). Every file
// operation runs in the retry loop of the file-error dialog; messages and questions
// go through the common Prompter.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "calendar/calendar_definition.h"

namespace calendar {

// An arithmetic-only calendar of a type letter ('G' or 'E'); nullptr for any other.
std::unique_ptr<CalendarDefinition> makeCalendarOfType(char typeLetter);

// Reads the definition from a file into the object; isLoaded() tells success.
// A missing or unreadable file shows the file-error dialog, a wrong identification
// "Datei <name> ungültig!".
bool loadCalendarContents(CalendarDefinition& calendar, std::string_view name);

// Saves to the calendar's file name, the previous file kept as <name>.BAK. With ask,
// "Änderungen in Kalendarium <name> speichern?" comes first; any answer but yes
// returns false without writing.
bool saveCalendar(CalendarDefinition& calendar, bool ask);

// A new, empty, modified calendar of the type ('G' or 'E') under the name as given
// (the menu passes "OHNENAME.CX3"); nullptr for another type.
std::unique_ptr<CalendarDefinition> createNewCalendar(char typeLetter, std::string_view name);

// The type letter in a calendar file's header, or 0 (file errors shown, a wrong
// identification or type as "Ungültige Kalenderdefinition (<name>)!").
char peekCalendarType(std::string_view name);

// A calendar of the file's type loaded from it, or nullptr (reported once).
std::unique_ptr<CalendarDefinition> openCalendarFile(std::string_view name);

// The name upper-cased and made absolute as DOS names are.
std::string absoluteCalendarName(std::string_view name);

}  // namespace calendar
