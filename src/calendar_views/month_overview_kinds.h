// The month overviews in the desktop file.
//
//   kind   after the kind word
//   10033  placement (textui/object_stream.h); the overview's kind (u8: 0 counts,
//          1 times); the data file name (string); month, year (i16); first and
//          last day (i32); the weekday of the first (u8); the weekday
//          abbreviations (u8 count, then strings); the month text (string); for
//          the time overview the file's time grid (the 34-byte settings block of
//          the file header, without the password); the focused day (i16) and the
//          columns scrolled (i16)
//
// Reading finds or opens the file by name and shows the stored month without a
// calendar; its counters are filled when the desktop has been loaded
// (cmDesktopLoaded). A file that cannot be had or numbers that make no month build
// nothing.
#pragma once

#include <cstdint>

namespace calendar_views {

inline constexpr std::uint16_t kindMonthOverviewWindow = 10033;

void registerMonthOverviewKinds();

}  // namespace calendar_views
