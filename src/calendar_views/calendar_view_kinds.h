// The calendar, calendar information and date-calculation windows in the desktop
// file. Each window stores its placement and what its views show; reading builds the
// window afresh around its calendar, loaded again by file name into the desktop's
// calendar set (calendar/desktop_calendars.h), and sets the stored dates.
//
//   kind   window                     after the kind word
//   10001  calendar window            placement (object_stream.h); calendar file
//   10002  calendar information       name (string); current date (i32)
//   10003  date calculation           placement; calendar file name (string); last
//                                     chosen date (i32); current date (i32)
//
// A window whose calendar cannot be loaded is not built; the objects after it are
// read on.
#pragma once

#include <cstdint>

namespace calendar_views {

inline constexpr std::uint16_t kindCalendarWindow = 10001, kindCalendarInfoWindow = 10002,
                               kindDateCalculationWindow = 10003;

// Makes the three kinds known to the object streams.
void registerCalendarViewKinds();

}  // namespace calendar_views
