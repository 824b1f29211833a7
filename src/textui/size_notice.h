// What a terminal smaller than the screen's layout shows instead of a cut-off
// screen: a box titled "Achtung" in the message colours that says how large the
// terminal is, how large it must be, and that Enter goes on all the same. It is
// drawn into the part of the screen the terminal shows, over the background
// pattern; the application shows it until the terminal is large enough or Enter is
// pressed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "textui/geometry.h"
#include "textui/screen_buffer.h"

namespace textui {

// The lines of the notice (CP437), for a terminal of `visible` cells that needs `needed`.
std::vector<std::string> sizeNoticeLines(Point visible, Point needed);

// Fills the visible part of the screen with the background and puts the notice in
// its middle (the lines alone, from the top left, when the box does not fit).
void drawSizeNotice(ScreenBuffer& screen, Point visible, Point needed, std::uint8_t background, std::uint8_t box,
                    std::uint8_t text);

}  // namespace textui
