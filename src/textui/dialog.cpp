/*
 * Turns Esc and Enter into queued events and ends the modal run on the four closing commands.
 * Window handles each event first, so the code here sees what it left over. Esc does not close the
 * dialog directly: it posts cmCancel, which comes back as a command and then reaches endModal.
 */
#include "textui/dialog.h"

namespace textui {

namespace {
// Dialog colours 1-32 are the application's entries 32-63.
constexpr char kDialogPalette[] =
    "\x20\x21\x22\x23\x24\x25\x26\x27\x28\x29\x2A\x2B\x2C\x2D\x2E\x2F"
    "\x30\x31\x32\x33\x34\x35\x36\x37\x38\x39\x3A\x3B\x3C\x3D\x3E\x3F";
}  // namespace

Dialog::Dialog(const Rect& bounds, std::string dialogTitle) : Window(bounds, std::move(dialogTitle), wnNoNumber) {
  growMode = 0;
  flags = wfMove | wfClose;
  // Keeps dialogs out of Desktop::tile and Desktop::cascade.
  options = static_cast<std::uint16_t>(options & ~ofTileable);
  palette = WindowPalette::gray;
}

void Dialog::handleEvent(Event& event) {
  Window::handleEvent(event);
  if (event.what == evKeyDown) {
    if (event.key.keyCode == kbEsc) {
      Event e;
      e.what = evCommand;
      e.message.command = cmCancel;
      putEvent(e);
      clearEvent(event);
    } else if (event.key.keyCode == kbEnter) {
      Event e;
      e.what = evBroadcast;
      e.message.command = cmDefault;
      putEvent(e);
      clearEvent(event);
    }
  } else if (event.what == evCommand) {
    switch (event.message.command) {
      case cmOK:
      case cmCancel:
      case cmYes:
      case cmNo:
        // Outside a modal run the command stays uncleared.
        if (getState(sfModal)) {
          endModal(event.message.command);
          clearEvent(event);
        }
        break;
      default:
        break;
    }
  }
}

// Cancelling skips Window::valid, so no check made there can block it.
bool Dialog::valid(Command command) { return command == cmCancel || Window::valid(command); }

Palette Dialog::getPalette() const { return Palette(kDialogPalette, 32); }

}  // namespace textui
