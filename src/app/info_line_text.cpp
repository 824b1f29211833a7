#include "app/info_line_text.h"

#include <cstdio>

namespace app {

std::string infoLineText(const platform::DateTime& m, std::uint64_t freeBytes) {
  // The figure has ten columns; a machine with more free memory than ten digits
  // hold shows the largest figure that fits instead of pushing the line on.
  constexpr std::uint64_t largestShown = 9'999'999'999ull;
  if (freeBytes > largestShown) freeBytes = largestShown;
  char text[96];
  std::snprintf(text, sizeof text, "%02d.%02d.%d, %02d:%02d:%02dh         %10llu Bytes frei", m.day,
                m.month, m.year, m.hour, m.minute, m.second,
                static_cast<unsigned long long>(freeBytes));
  return text;
}

}  // namespace app
