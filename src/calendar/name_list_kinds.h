// The name-list windows (weekday names, month names, holidays) in the desktop file.
//
//   kind   after the kind word
//   10011  placement (textui/object_stream.h); the window title (string), whose
//          ending " (Wt)", " (M)" or " (F)" names the list; the calendar's file
//          name (string); the focused entry (i16)
//
// Reading loads the calendar by its file name into the desktop's calendar set
// (desktop_calendars.h) and builds the window of the list the title names; a title
// with another ending or a calendar that cannot be loaded builds nothing.
#pragma once

#include <cstdint>

namespace calendar {

inline constexpr std::uint16_t kindNameListWindow = 10011;

void registerNameListKinds();

}  // namespace calendar
