#include "app/info_line_text.h"

#include <cstdio>

namespace app {

std::string infoLineText(const platform::DateTime& m, std::uint64_t freeBytes) {
  char text[96];
  std::snprintf(text, sizeof text, "%02d.%02d.%d, %02d:%02d:%02dh         %10llu Bytes frei", m.day,
                m.month, m.year, m.hour, m.minute, m.second,
                static_cast<unsigned long long>(freeBytes));
  return text;
}

}  // namespace app
