/*
 * Saves name-list windows to the desktop file and builds them again from it. The list kind is not
 * stored separately but recovered from the ending of the window title, so the endings here must
 * match those that factsOf gives the windows. The reader must take the fields in exactly the order
 * in which the writer puts them.
 */
#include "calendar/name_list_kinds.h"

#include <memory>
#include <optional>
#include <string>

#include "calendar/calendar_set.h"
#include "calendar/desktop_calendars.h"
#include "calendar/name_list_window.h"
#include "textui/object_stream.h"

namespace calendar {

namespace {

std::optional<NameListKind> kindOfTitle(const std::string& title) {
  if (title.ends_with(" (Wt)")) return NameListKind::weekdays;
  if (title.ends_with(" (M)")) return NameListKind::months;
  if (title.ends_with(" (F)")) return NameListKind::holidays;
  return std::nullopt;
}

}  // namespace

void registerNameListKinds() {
  textui::registerViewKind<NameListWindow>(
      kindNameListWindow,
      [](const NameListWindow& w, textui::ObjectWriter& out) {
        out.writePlacement(textui::placementOf(w));
        out.stream().writeString(w.title);
        out.stream().writeString(w.calendar().fileName());
        // A window without a list view stores entry 0.
        out.stream().writeI16(static_cast<std::int16_t>(w.list() != nullptr ? w.list()->focused() : 0));
      },
      [](textui::ObjectReader& in) -> std::unique_ptr<NameListWindow> {
        const textui::WindowPlacement placement = in.readPlacement();
        const std::string title = in.stream().readString();
        const std::string file = in.stream().readString();
        const int focused = in.stream().readI16();
        CalendarSet* calendars = desktopCalendars();
        const std::optional<NameListKind> kind = kindOfTitle(title);
        // All four fields have been read by now, so refusing the window does not leave part of its
        // record unread in the stream.
        if (!in.stream().ok() || calendars == nullptr || !kind || file.empty()) return nullptr;
        CalendarDefinition* cal = calendars->loadCalendarFile(file);
        if (cal == nullptr) return nullptr;
        auto w = std::make_unique<NameListWindow>(*cal, *kind);
        w->options = static_cast<std::uint16_t>(w->options & ~textui::ofCentered);  // it goes where it stood
        textui::applyPlacement(*w, placement);
        // The entry is focused last, once the window has built its list from the loaded calendar.
        w->list()->focusItemNum(focused);
        return w;
      });
}

}  // namespace calendar
