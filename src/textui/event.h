// Events: what the backend delivers and what views pass to each other.
#pragma once

#include <cstdint>

#include "textui/geometry.h"
#include "textui/keys.h"

namespace textui {

class View;

using EventKind = std::uint16_t;
inline constexpr EventKind evNothing = 0x0000, evMouseDown = 0x0001, evMouseUp = 0x0002,
                           evMouseMove = 0x0004, evMouseAuto = 0x0008, evKeyDown = 0x0010,
                           evCommand = 0x0100, evBroadcast = 0x0200,
                           evResize = 0x0400,  // the terminal changed size (backend only)
                           evMouse = 0x000F, evMessage = 0xFF00;

enum MouseButton : std::uint8_t { mbLeftButton = 0x01, mbRightButton = 0x02 };

struct KeyEvent {
  KeyCode keyCode = kbNoKey;
  std::uint8_t charCode = 0;   // the CP437 character, 0 for a non-character key
  std::uint8_t modifiers = 0;  // KeyModifier bits
};

struct MouseEvent {
  Point where;                 // screen coordinates
  std::uint8_t buttons = 0;    // MouseButton bits held (for evMouseUp: the one released)
  std::uint8_t modifiers = 0;  // KeyModifier bits
  bool doubleClick = false;
};

struct MessageEvent {
  std::uint16_t command = 0;
  void* infoPtr = nullptr;     // a broadcast's payload; an answer is given by clearing
};

struct Event {
  EventKind what = evNothing;
  KeyEvent key;
  MouseEvent mouse;
  MessageEvent message;

  // A view that handled the event clears it; for a broadcast question the view
  // that answers is recorded, so the sender learns who answered.
  void clear(View* by = nullptr) {
    what = evNothing;
    message.infoPtr = by;
  }
};

}  // namespace textui
