/*
 * Saves the three calendar view windows to the object streams and builds them again. Writing takes
 * a window's state from calendarViewRecord and puts out placement, file name and dates. Reading
 * takes the same fields in the same order, passes them to restoreCalendarView with the desktop's
 * calendar set, and hands the window back under its registered class. writeView and readView must
 * change together, since no field carries a mark of its own.
 */
#include "calendar_views/calendar_view_kinds.h"

#include <memory>

#include "calendar/desktop_calendars.h"
#include "calendar_views/calendar_view_record.h"
#include "calendar_views/calendar_window.h"
#include "calendar_views/date_calculation_window.h"
#include "textui/object_stream.h"

namespace calendar_views {

namespace {

using textui::ObjectReader;
using textui::ObjectWriter;

void writeView(const textui::Window& window, ObjectWriter& out) {
  std::optional<CalendarViewRecord> r = calendarViewRecord(&window);
  if (!r) {
    out.stream().setError(textui::StreamStatus::unknownKind);
    return;
  }
  out.writePlacement(textui::placementOf(window));
  out.stream().writeString(r->calendarFile);
  if (r->kind == CalendarViewKind::dateCalculation) out.stream().writeI32(r->lastChosen);
  out.stream().writeI32(r->currentDate);
}

template <class W>
std::unique_ptr<W> readView(ObjectReader& in, CalendarViewKind kind) {
  CalendarViewRecord r;
  r.kind = kind;
  const textui::WindowPlacement placement = in.readPlacement();
  r.calendarFile = in.stream().readString();
  if (kind == CalendarViewKind::dateCalculation) r.lastChosen = in.stream().readI32();
  r.currentDate = in.stream().readI32();
  calendar::CalendarSet* calendars = calendar::desktopCalendars();
  // Checked only after the last field, so an object without a usable calendar has still been read
  // to its end.
  if (!in.stream().ok() || calendars == nullptr || r.calendarFile.empty()) return nullptr;
  r.bounds = placement.bounds;
  r.number = placement.number;
  std::unique_ptr<textui::Window> w = restoreCalendarView(r, *calendars);
  if (w == nullptr) return nullptr;
  // A stored zoom rectangle without width or height is ignored, and the new window keeps its own.
  if (placement.zoom.width() > 0 && placement.zoom.height() > 0) w->setZoomRect(placement.zoom);
  // The cast holds because registerCalendarViewKinds pairs each class with the kind for which
  // restoreCalendarView builds that class.
  return std::unique_ptr<W>(static_cast<W*>(w.release()));
}

}  // namespace

void registerCalendarViewKinds() {
  textui::registerViewKind<CalendarWindow>(
      kindCalendarWindow, [](const CalendarWindow& w, ObjectWriter& out) { writeView(w, out); },
      [](ObjectReader& in) { return readView<CalendarWindow>(in, CalendarViewKind::calendar); });
  textui::registerViewKind<CalendarInfoWindow>(
      kindCalendarInfoWindow, [](const CalendarInfoWindow& w, ObjectWriter& out) { writeView(w, out); },
      [](ObjectReader& in) { return readView<CalendarInfoWindow>(in, CalendarViewKind::information); });
  textui::registerViewKind<DateCalculationWindow>(
      kindDateCalculationWindow, [](const DateCalculationWindow& w, ObjectWriter& out) { writeView(w, out); },
      [](ObjectReader& in) { return readView<DateCalculationWindow>(in, CalendarViewKind::dateCalculation); });
}

}  // namespace calendar_views
