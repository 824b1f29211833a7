// The frame of a window: the border (double lines when the window is active,
// single when passive or being moved), the title, the window number, the close and
// zoom boxes and the resize corner; it also fills the window's background. Mouse
// presses on it close, zoom, move or resize the window.
#pragma once

#include "textui/view.h"

namespace textui {

class Frame : public View {
 public:
  explicit Frame(const Rect& bounds);

  void draw() override;
  void handleEvent(Event& event) override;
  void setState(std::uint16_t flags, bool enable) override;

  // CP437 border characters.
  static constexpr std::uint8_t kDouble[6] = {0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC};  // ╔ ═ ╗ ║ ╚ ╝
  static constexpr std::uint8_t kSingle[6] = {0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9};  // ┌ ─ ┐ │ └ ┘
};

}  // namespace textui
