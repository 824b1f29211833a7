/*
 * Builds its text anew from clock and memory source at each draw, so the time moves on only when
 * something redraws the view.
 */
#include "app/info_line_view.h"

#include <algorithm>
#include <string>

#include "app/info_line_text.h"
#include "platform/clock.h"
#include "platform/system_info.h"

namespace app {

InfoLineView::InfoLineView(const textui::Rect& bounds, std::function<std::uint64_t()> freeMemory)
    : View(bounds), freeMemory_(std::move(freeMemory)) {
  growMode = textui::gfGrowLoY | textui::gfGrowHiX | textui::gfGrowHiY;
  // An empty function would throw when draw calls it, so the system source takes its place.
  if (!freeMemory_) freeMemory_ = [] { return platform::availableMemory(); };
}

void InfoLineView::setFreeMemorySource(std::function<std::uint64_t()> freeMemory) {
  freeMemory_ = freeMemory ? std::move(freeMemory) : [] { return platform::availableMemory(); };
}

void InfoLineView::draw() {
  std::string text = infoLineText(platform::now(), freeMemory_());
  auto width = static_cast<std::size_t>(size().x);
  // Only lengthens; the cut follows below. A 51-character text gets 29 blanks at width 80 and
  // loses 11 characters at width 40.
  text.resize(std::max(width, text.size()), ' ');
  writeStr(0, 0, std::string_view(text).substr(0, width), static_cast<std::uint8_t>(getColor(1)));
}

textui::Palette InfoLineView::getPalette() const {
  static const char palette[] = {2};
  return textui::Palette(palette, 1);
}

}  // namespace app
