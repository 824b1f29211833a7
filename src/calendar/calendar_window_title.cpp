/*
 * Shortens a window title to a given width, giving up leading directories before it cuts off the
 * end.
 */
#include "calendar/calendar_window_title.h"

namespace calendar {

std::string fitCalendarTitle(const std::string& title, int maxSize) {
  if (maxSize <= 0) return {};
  std::size_t room = static_cast<std::size_t>(maxSize);
  if (title.size() <= room) return title;
  // With room for 20, "C:\KAL\DEUTSCH.CX3 (K)" has 22 characters: the first backslash would give
  // 23, the second gives "...\DEUTSCH.CX3 (K)" with 19.
  for (std::size_t pos = title.find('\\'); pos != std::string::npos; pos = title.find('\\', pos + 1))
    if (title.size() - pos + 3 <= room) return "..." + title.substr(pos);
  return title.substr(0, room);
}

}  // namespace calendar
