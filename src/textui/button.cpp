/*
 * Draws a push button with its shadow and turns mouse, keyboard and broadcast input into its
 * command. Every accepted input ends in press(), which either broadcasts the command to the owner
 * or queues it as a command event. The default role can move: a button that gains focus announces
 * cmGrabDefault and one that loses it cmReleaseDefault, and the button created with bfDefault
 * gives up or takes back the role in answer.
 */
#include "textui/button.h"

#include "platform/cp437.h"
#include "textui/application.h"
#include "textui/control_commands.h"
#include "textui/group.h"

namespace textui {

namespace {
// Normal text, default text, selected (focused) text, disabled text, hot letter,
// shadow: the dialog's entries 10-15.
constexpr char kButtonPalette[] = "\x0A\x0B\x0C\x0D\x0E\x0F";
constexpr std::uint8_t kShadowRight = 0xDC, kShadowBelow = 0xDF;  // ▄ ▀
constexpr std::uint8_t kDefaultLeft = 0xAF, kDefaultRight = 0xAE;  // » «

// A monochrome screen has no colour that sets the default button apart: it gets
// markers around its title instead.
bool showMarkers() {
  const Application* app = Application::current();
  return app != nullptr && app->screenKind() == ScreenKind::monochrome;
}
}  // namespace

Button::Button(const Rect& bounds, std::string buttonTitle, Command buttonCommand, std::uint8_t buttonFlags)
    : View(bounds), title(std::move(buttonTitle)), command(buttonCommand), flags(buttonFlags),
      amDefault_((buttonFlags & bfDefault) != 0) {
  options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
  // cmDefault, the two default-role messages and cmCommandSetChanged all arrive as broadcasts.
  eventMask |= evBroadcast;
  // Matches the command's state at creation; cmCommandSetChanged keeps the two in step afterwards.
  if (!commandEnabled(command)) state_ |= sfDisabled;
}

Palette Button::getPalette() const { return Palette(kButtonPalette, 6); }

void Button::draw() { drawState(down_); }

// For a 10 by 2 button, the raised face covers columns 0 to 8 of row 0, with the shadow in column
// 9 and in columns 1 to 9 of row 1. Pressed, the face moves to columns 1 to 9 and the shadow
// characters go.
void Button::drawState(bool down) {
  int w = size_.x, h = size_.y;
  if (w <= 0 || h <= 0) return;
  std::uint16_t colors;
  // The order matters: disabled outranks focus, and focus outranks the default look. The low byte
  // of each pair colours the face and title, the high byte the hot letter.
  if (getState(sfDisabled))
    colors = getColor(0x0404);
  else if (getState(sfSelected) && getState(sfActive))
    colors = getColor(0x0503);
  else if (amDefault_)
    colors = getColor(0x0502);
  else
    colors = getColor(0x0501);
  std::uint8_t shadow = mapColor(6);
  int textW = w - 1;  // the last column holds the shadow
  for (int y = 0; y < h; ++y) {
    DrawBuffer b(w);
    // A button one row high has no shadow row; its only row carries the title.
    bool last = y == h - 1 && h > 1;
    if (last) {
      b.moveChar(0, ' ', shadow, w);
      if (!down) b.moveChar(1, kShadowBelow, shadow, w - 1);
    } else {
      // Fills the whole row first, so the column the face does not cover keeps the shadow colour.
      b.moveChar(0, ' ', shadow, w);
      int from = down ? 1 : 0;
      b.moveChar(from, ' ', static_cast<std::uint8_t>(colors & 0xFF), textW);
      if (!down) b.putChar(w - 1, y == 0 ? kShadowRight : 0xDB);
      if (y == (h - 1) / 2 || (h == 1)) {
        int len = cstrLen(title);
        // A title of 2 cells in a face of 9 starts at x = 3. One wider than the face would give a
        // negative start and is set to 0.
        int x = (flags & bfLeftJust) != 0 ? 1 : (textW - len) / 2;
        if (x < 0) x = 0;
        b.moveCStr(from + x, title, colors);
        // Each marker needs a free cell beside the title: with x = 3, length 2 and a face of 9,
        // the title ends at 5, within the limit of 8.
        if (amDefault_ && !getState(sfDisabled) && showMarkers() && x >= 1 && x + len <= textW - 1) {
          b.putChar(from, kDefaultLeft);
          b.putChar(from + textW - 1, kDefaultRight);
        }
      }
    }
    writeLine(0, y, w, 1, b);
  }
}

void Button::makeDefault(bool enable) {
  // A bfDefault button changes its role only through the broadcasts in handleEvent, never through
  // its own focus.
  if ((flags & bfDefault) != 0) return;
  if (owner_ != nullptr) message(owner_, evBroadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
  amDefault_ = enable;
  drawView();
}

void Button::setState(std::uint16_t stateFlags, bool enable) {
  View::setState(stateFlags, enable);
  if ((stateFlags & (sfSelected | sfActive)) != 0) drawView();
  // Gaining focus takes the default role and losing it gives the role back, so enable is passed
  // straight on.
  if ((stateFlags & sfFocused) != 0) makeDefault(enable);
}

// Without an owner there is nowhere to send the command, so nothing happens. In both forms the
// button passes itself along as the source.
void Button::press() {
  if (owner_ == nullptr) return;
  if ((flags & bfBroadcast) != 0) {
    message(owner_, evBroadcast, command, this);
  } else {
    Event e;
    e.what = evCommand;
    e.message.command = command;
    e.message.infoPtr = this;
    putEvent(e);
  }
}

void Button::handleEvent(Event& event) {
  if (event.what == evMouseDown) {
    if (getState(sfDisabled)) {
      clearEvent(event);
      return;
    }
    View::handleEvent(event);  // takes the focus
    // The loop follows the mouse in a copy; the original event stays in place until it is cleared
    // at the end.
    Event e = event;
    // Tracks the button: pressed while the mouse is over it; a release over it presses.
    do {
      bool inside = mouseInView(e.mouse.where);
      // Redraws only when the mouse crosses the button's edge, not on each move.
      if (inside != down_) {
        down_ = inside;
        drawView();
      }
    } while (mouseEvent(e, evMouseMove | evMouseAuto));
    // After the loop, e is the event that ended it. The button must have been shown pressed and
    // that last position must lie inside too, so dragging off before letting go cancels.
    bool pressed = down_ && mouseInView(e.mouse.where);
    down_ = false;
    drawView();
    if (pressed) press();
    clearEvent(event);
    return;
  }
  View::handleEvent(event);
  switch (event.what) {
    case evKeyDown: {
      char hot = hotKeyOf(title);
      KeyCode k = event.key.keyCode;
      bool byAlt = hot != 0 && k == altKeyOf(hot);
      // The bare hot letter counts only in the owner's postProcess phase and without Alt; Alt with
      // the letter works in any phase, and space only with the focus.
      bool byLetter = hot != 0 && owner_ != nullptr && owner_->phase() == Group::Phase::postProcess &&
                      event.key.charCode != 0 && (event.key.modifiers & kbAltMask) == 0 &&
                      hotKeyUpper(static_cast<char>(event.key.charCode)) == hot;
      bool bySpace = getState(sfFocused) && event.key.charCode == ' ';
      // A disabled button leaves the key event uncleared.
      if ((byAlt || byLetter || bySpace) && !getState(sfDisabled)) {
        press();
        clearEvent(event);
      }
      break;
    }
    case evBroadcast:
      switch (event.message.command) {
        case cmDefault:
          if (amDefault_ && !getState(sfDisabled)) {
            press();
            clearEvent(event);
          }
          break;
        case cmGrabDefault:
        case cmReleaseDefault:
          // Only the bfDefault button answers: a grab sets its role to false, a release to true.
          // Other buttons set their own role in makeDefault.
          if ((flags & bfDefault) != 0) {
            amDefault_ = event.message.command == cmReleaseDefault;
            drawView();
          }
          break;
        case cmCommandSetChanged: {
          bool disabled = !commandEnabled(command);
          if (disabled != getState(sfDisabled)) setState(sfDisabled, disabled);
          break;
        }
        default:
          break;
      }
      break;
    default:
      break;
  }
}

// Created with bfDefault, so it holds the default role until another button gains the focus.
std::unique_ptr<Button> okButton(const Rect& bounds) {
  auto b = std::make_unique<Button>(bounds, std::string("O~k~"), cmOK, bfDefault);
  b->helpCtx = hcOkButton;
  return b;
}

// Sends cmCancel and has no bfDefault, so it is the default only while it has the focus.
std::unique_ptr<Button> backButton(const Rect& bounds) {
  auto b = std::make_unique<Button>(bounds, std::string("~Z~urück"_cp), cmCancel, bfNormal);
  b->helpCtx = hcBackButton;
  return b;
}

}  // namespace textui
