// The loaded calendars, in loading order, with the main calendar ("Hauptkalender",
// the one added last) and the secondary calendar ("Nebenkalender", the main one
// before it).
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "calendar/calendar_definition.h"

namespace calendar {

class CalendarSet {
 public:
  CalendarSet();
  ~CalendarSet();
  CalendarSet(const CalendarSet&) = delete;
  CalendarSet& operator=(const CalendarSet&) = delete;

  // Appends; the main calendar becomes the secondary one and the new one the main
  // one. nullptr is ignored. Returns the calendar as held by the set.
  CalendarDefinition* addCalendar(std::unique_ptr<CalendarDefinition> calendar);
  // Closes its windows, passes the main and secondary roles on, offers to save a
  // modified calendar, and destroys it.
  void removeCalendar(CalendarDefinition* calendar);

  // The first calendar whose file name equals the name; else the same search with
  // the name made absolute.
  CalendarDefinition* findCalendarByName(std::string_view name) const;
  // The most recently loaded calendar of the type letter.
  CalendarDefinition* calendarByType(char typeLetter) const;
  // The calendar of that file, loading and adding it when it is not in the set yet.
  CalendarDefinition* loadCalendarFile(std::string_view name);
  // The new command: an empty calendar of the type chosen in "Kalendertyp wählen"
  // (0 Gregorian, 1 English) named "OHNENAME.CX3", added as the main calendar.
  CalendarDefinition* addNewCalendar(int typeChoice);
  // An arithmetic-only calendar of the type, not added to the set.
  static std::unique_ptr<CalendarDefinition> createEmptyCalendar(char typeLetter);
  // "Kalender wählen:": none without calendars, the only one without asking,
  // otherwise the one picked from the file names (none when cancelled).
  CalendarDefinition* chooseCalendar() const;

  // When the program ends: every modified calendar is offered for saving (with the
  // question); declining does not stop the ending.
  void offerToSaveModified();

  CalendarDefinition* mainCalendar() const { return main_; }
  CalendarDefinition* secondaryCalendar() const { return secondary_; }
  const std::vector<std::unique_ptr<CalendarDefinition>>& calendars() const { return calendars_; }
  std::size_t size() const { return calendars_.size(); }
  bool empty() const { return calendars_.empty(); }

  // Installed by the application: switch the commands that need a calendar on or
  // off, and close every window that shows a calendar.
  std::function<void(bool enabled)> enableCalendarCommands;
  std::function<void(CalendarDefinition*)> closeWindowsOf;

 private:
  std::vector<std::unique_ptr<CalendarDefinition>> calendars_;
  CalendarDefinition* main_ = nullptr;
  CalendarDefinition* secondary_ = nullptr;
};

}  // namespace calendar
