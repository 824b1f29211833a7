/*
 * Restricts an input line to digits, "-" and ":".
 */
#include "appointments/number_input_line.h"

#include "textui/keys.h"

namespace appointments {

bool NumberInputLine::acceptChar(std::uint8_t ch) const { return (ch >= '0' && ch <= '9') || ch == '-' || ch == ':'; }

void NumberInputLine::handleEvent(textui::Event& event) {
  InputLine::handleEvent(event);
  // The base class has had the key by now; an unaccepted printable one is cleared here, unless Alt
  // or Ctrl is held.
  if (event.what == textui::evKeyDown && getState(textui::sfSelected) && event.key.charCode >= ' ' &&
      (event.key.modifiers & (textui::kbAltMask | textui::kbCtrlMask)) == 0 && !acceptChar(event.key.charCode))
    clearEvent(event);
}

}  // namespace appointments
