/*
 * Owns the loaded calendars and hands out plain pointers to them, two of which play the main and
 * the secondary role. Loading looks for the name among the calendars held, then opens the file and
 * adds the result; adding and removing shift the roles. The calendars live on the heap, so
 * pointers to them survive growth of the vector but not removeCalendar. The two callbacks are
 * optional and are tested before each call.
 */
#include "calendar/calendar_set.h"

#include <algorithm>
#include <new>

#include "calendar/calendar_io.h"
#include "common/out_of_memory.h"
#include "common/prompter.h"
#include "platform/cp437.h"

namespace calendar {

// Spares the first ten additions a reallocation; it is no limit.
CalendarSet::CalendarSet() { calendars_.reserve(10); }

CalendarSet::~CalendarSet() = default;

CalendarDefinition* CalendarSet::addCalendar(std::unique_ptr<CalendarDefinition> calendar) {
  if (!calendar) return nullptr;
  calendars_.push_back(std::move(calendar));
  // The old main calendar must be saved here before the next line overwrites it. The first
  // calendar added gets the main role and leaves the secondary one empty.
  secondary_ = main_;
  main_ = calendars_.back().get();
  if (enableCalendarCommands) enableCalendarCommands(true);
  return main_;
}

void CalendarSet::removeCalendar(CalendarDefinition* calendar) {
  auto it = std::find_if(calendars_.begin(), calendars_.end(),
                         [&](const auto& c) { return c.get() == calendar; });
  // A pointer not held by the set, null included, changes nothing and closes no windows.
  if (it == calendars_.end()) return;
  // Windows close while the calendar still exists, since they may refer to it until then.
  if (closeWindowsOf) closeWindowsOf(calendar);
  if (calendar == main_) {
    if (calendars_.size() == 1) {
      main_ = nullptr;
      if (enableCalendarCommands) enableCalendarCommands(false);
    } else {
      // The neighbour loaded before takes over, or the one after when the first is removed: from
      // A, B, C with C as main, removing C makes B main.
      main_ = it == calendars_.begin() ? std::next(it)->get() : std::prev(it)->get();
    }
  }
  // Must follow the choice of the new main calendar; for the last calendar this sets null, so that
  // no role points to a destroyed object.
  if (calendar == secondary_) secondary_ = main_;
  // Taken out of its slot before the erase, which would destroy it: the save question still needs
  // the object. It dies on return, saved or not.
  std::unique_ptr<CalendarDefinition> owned = std::move(*it);
  calendars_.erase(it);
  if (owned->isModified()) saveCalendar(*owned, true);
}

CalendarDefinition* CalendarSet::findCalendarByName(std::string_view name) const {
  // The exact pass covers all calendars first, so one whose name is not absolute, such as a new
  // "OHNENAME.CX3", is found under that name.
  for (const auto& c : calendars_)
    if (c->fileName() == name) return c.get();
  std::string absolute = absoluteCalendarName(name);
  for (const auto& c : calendars_)
    if (c->fileName() == absolute) return c.get();
  return nullptr;
}

CalendarDefinition* CalendarSet::calendarByType(char typeLetter) const {
  // Backwards, so that the calendar loaded last wins when several share a letter.
  for (auto it = calendars_.rbegin(); it != calendars_.rend(); ++it)
    if ((*it)->header().typeLetter == typeLetter) return it->get();
  return nullptr;
}

CalendarDefinition* CalendarSet::loadCalendarFile(std::string_view name) {
  if (CalendarDefinition* found = findCalendarByName(name)) return found;
  // A failed opening yields nullptr, which addCalendar passes through without touching the roles.
  return addCalendar(openCalendarFile(name));
}

CalendarDefinition* CalendarSet::addNewCalendar(int typeChoice) {
  if (typeChoice != 0 && typeChoice != 1) return nullptr;
  return addCalendar(createNewCalendar(typeChoice == 0 ? 'G' : 'E', "OHNENAME.CX3"));
}

std::unique_ptr<CalendarDefinition> CalendarSet::createEmptyCalendar(char typeLetter) {
  return makeCalendarOfType(typeLetter);
}

CalendarDefinition* CalendarSet::chooseCalendar() const {
  if (calendars_.empty()) return nullptr;
  // With a single calendar left, main_ points to it, as removeCalendar hands the role on.
  if (calendars_.size() == 1) return main_;
  std::vector<std::string> names;
  try {
    names.reserve(calendars_.size());
    // Same order as calendars_, because the answer is used as an index into both.
    for (const auto& c : calendars_) names.push_back(c->fileName());
  } catch (const std::bad_alloc&) {
    common::reportOutOfMemory();
    return nullptr;
  }
  int chosen = common::prompter().choose("Kalender wählen:"_cp, "~K~alender:", names);
  if (chosen < 0 || static_cast<std::size_t>(chosen) >= calendars_.size()) return nullptr;
  // By position: two calendars loaded from the same file stay apart.
  return calendars_[static_cast<std::size_t>(chosen)].get();
}

void CalendarSet::offerToSaveModified() {
  for (const auto& c : calendars_)
    if (c->isModified()) saveCalendar(*c, true);
}

}  // namespace calendar
