// The commands 169 (counts, Shift+F8) and 168 (times, F8): from an appointment list
// window the overview of its file for a month asked for with "Übersicht für:"
// (an overview of that kind and file already on the desktop shows the month and
// comes to the front); with an overview in front, that overview for another month.
#pragma once

#include "calendar/calendar_definition.h"
#include "calendar_views/calendar_window.h"
#include "calendar_views/month_overview_window.h"
#include "storage/appointment_file.h"
#include "textui/window.h"

namespace calendar_views {

// `file`: the file of the focused list window, or nullptr when the focused window is
// an overview (which then shows the new month). The time overview of a file without
// a time grid is refused with "Kein Zeitraster definiert!". Returns the overview
// that shows the month, nullptr when nothing was shown.
MonthOverviewWindow* showMonthOverview(OverviewKind kind, storage::AppointmentFile* file,
                                       const calendar::CalendarDefinition* mainCalendar,
                                       const WindowOpener& open = {});

}  // namespace calendar_views
