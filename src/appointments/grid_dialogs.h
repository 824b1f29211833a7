// The questions of the time grid, all titled "Achtung" and asked through the current
// Prompter as a choice of entries ("Ü~b~ergehen" only for batch callers) in a dialog
// of its own size and help context, and the overlap question "Terminüberschneidung!".
// Esc counts as cancelling.
#pragma once

#include <string>

#include "appointments/appointment.h"
#include "appointments/grid_time.h"

namespace appointments {

enum class GridAnswer { storeAsIs, earlier, later, doubleBook, moveNew, moveOld, changeDay, yes, cancel, skip };

inline constexpr int hcOffGrid = 1620;
inline constexpr int hcNoneMovable = 1460;
inline constexpr int hcNoTimeFree = 1465;
inline constexpr int hcConfirmMove = 1626;
inline constexpr int hcOverlap = 1466;  // "Terminüberschneidung!"

// The first n characters of a text, "..." added when it was longer.
std::string clipped(const std::string& text, std::size_t n);

// "Zeit nicht im Raster": store as it is, move to the earlier or later grid point.
GridAnswer askOffGrid(const Appointment& a, const GridPosition& position, bool single);
// "Kein Termin darf verschoben werden!": both a (new) and b (old) are immovable.
GridAnswer askNoneMovable(const Appointment& a, const Appointment& b, const storage::AppointmentKey& at, bool single);
// "kein Termin frei!": the day of `at` has no free grid time. Without `offerDayChange`
// the entry "~T~ag wechseln" is left out (the search ran out of days).
GridAnswer askNoTimeFree(const Appointment& a, const storage::AppointmentKey& at, bool single,
                         bool offerDayChange = true);
// Move confirmation: p goes from its key to `to`. yes, cancel or skip.
GridAnswer askConfirmMove(const Appointment& p, const storage::AppointmentKey& to, bool single);

inline constexpr int overlapAdjusted = 1;
inline constexpr int overlapCancelled = 253;
// "Terminüberschneidung!": first ends after second starts. "~J~a" sets first's
// duration to the minutes between the two start times and gives overlapAdjusted.
int askOverlap(Appointment& first, const Appointment& second);

}  // namespace appointments
