// The titles of windows that show or edit a calendar: the calendar's file name and
// the window's kind in brackets, cut to the room the frame has.
#pragma once

#include <string>

namespace calendar {

// A title cut to the room the frame has: leading directories give way first
// ("...\DEUTSCH.CX3 (K)"), so that the file name and the kind stay visible.
std::string fitCalendarTitle(const std::string& title, int maxSize);

}  // namespace calendar
