// The windows in which a calendar's names are edited: the weekday names
// (file name + " (Wt)"), the month names (" (M)") and the holidays (" (F)"). Each
// lists the names; "~E~dit" (Enter, Space, a double click) renames the focused one.
// The holiday window also inserts a new holiday ("~N~eu"), deletes one
// ("Lö~s~chen") and opens the definition of one ("La~g~e"). Every change marks the
// calendar modified and is announced, so the calendar windows follow at once.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "calendar/calendar_definition.h"
#include "textui/list_viewer.h"
#include "textui/window.h"

namespace calendar {

enum class NameListKind { weekdays, months, holidays };

// Broadcast question: which window edits this list? The information is the list
// (nameListOf); the window that edits it answers.
inline constexpr textui::Command cmFindNameList = 1022;

// The commands of the windows' buttons (broadcast to the window).
inline constexpr textui::Command cmRenameEntry = 10120, cmNewHoliday = 10121, cmDeleteHoliday = 10122,
                                 cmDefineHoliday = 10123;

// The list a window of the kind edits, as the question above carries it.
const void* nameListOf(const CalendarDefinition& calendar, NameListKind kind);

// The names of a calendar's list, one line each, straight from the calendar.
class NameListView : public textui::ListViewer {
 public:
  NameListView(const textui::Rect& bounds, CalendarDefinition& calendar, NameListKind kind,
               textui::ScrollBar* vScrollBar);

  int count() const;
  // The list's length became the range (after an entry came or went).
  void refresh();

  std::string getText(int item, int maxLen) const override;
  void handleEvent(textui::Event& event) override;

 private:
  CalendarDefinition* calendar_;
  NameListKind kind_;
};

class NameListWindow : public textui::Window {
 public:
  static constexpr int kWidth = 36, kHeight = 13;

  NameListWindow(CalendarDefinition& calendar, NameListKind kind);

  CalendarDefinition& calendar() const { return *calendar_; }
  NameListKind kind() const { return kind_; }
  NameListView* list() const { return list_; }

  // The actions of the buttons, on the focused entry.
  void renameFocused();
  void insertHoliday();
  void deleteHoliday();
  void defineHoliday();

  std::string getTitle(int maxSize) const override;
  void handleEvent(textui::Event& event) override;
  textui::Palette getPalette() const override;

 private:
  void changed();

  CalendarDefinition* calendar_;
  NameListKind kind_;
  NameListView* list_;
};

// The rename box: titled like the window, "~N~ame:", at most 255 characters,
// preset with the name. Nothing when cancelled.
std::optional<std::string> askNewName(const std::string& title, const std::string& name);

// Puts a window on the desktop; the application passes its own (which numbers and
// registers the window). Empty: the running application's desktop.
using EditWindowOpener = std::function<textui::Window*(std::unique_ptr<textui::Window>)>;

// The commands 111, 119 and 112 for a calendar: the window of that list, or the one
// already on the desktop brought to the front.
textui::Window* editWeekdayNames(CalendarDefinition& calendar, const EditWindowOpener& open = {});
textui::Window* editMonthNames(CalendarDefinition& calendar, const EditWindowOpener& open = {});
textui::Window* editHolidays(CalendarDefinition& calendar, const EditWindowOpener& open = {});
textui::Window* editNameList(CalendarDefinition& calendar, NameListKind kind, const EditWindowOpener& open = {});

bool isNameListWindow(const textui::View* view);

}  // namespace calendar
