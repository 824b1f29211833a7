/*
 * Turns a group of views into a desktop window that carries out its own commands. handleEvent
 * passes each event to the group first and then acts on resize, close and zoom commands, the Tab
 * keys and selection by number, clearing what it has used. The bits in flags decide which of the
 * three commands work. Zooming has no state of its own: the current size compared with the maximum
 * from sizeLimits tells which way to go, and zoomRect_ keeps the way back.
 */
#include "textui/window.h"

#include <cstdint>

namespace textui {

namespace {
constexpr char kBluePalette[] = "\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F";
constexpr char kCyanPalette[] = "\x10\x11\x12\x13\x14\x15\x16\x17";
constexpr char kGrayPalette[] = "\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F";
}  // namespace

Window::Window(const Rect& bounds, std::string windowTitle, int windowNumber)
    : Group(bounds), title(std::move(windowTitle)), number(windowNumber) {
  state_ |= sfShadow;
  options |= ofSelectable | ofTopSelect | ofTileable;
  growMode = gfGrowAll | gfGrowRel;
  // insert takes over the frame, so frame_ is only a plain pointer to a view the group holds.
  frame_ = static_cast<Frame*>(insert(std::make_unique<Frame>(getExtent())));
  zoomRect_ = getBounds();
}

std::string Window::getTitle(int maxSize) const {
  // A negative length cast to size_t would become huge and return the whole title.
  if (maxSize < 0) return {};
  return title.substr(0, static_cast<std::size_t>(maxSize));
}

void Window::close() {
  if (!valid(cmClose)) return;
  if (owner_ != nullptr) owner_->destroy(this);
}

bool Window::zoomed() const {
  Point min, max;
  sizeLimits(min, max);
  return size_ == max;
}

void Window::zoom() {
  Point min, max;
  sizeLimits(min, max);
  if (size_ != max) {
    // Saved only on the way up; saving while zoomed would overwrite the bounds to return to.
    zoomRect_ = getBounds();
    locate(Rect(Point{0, 0}, max));
  } else {
    locate(zoomRect_);
  }
}

void Window::handleEvent(Event& event) {
  Group::handleEvent(event);
  if (event.what == evCommand) {
    // A null infoPtr addresses any window, otherwise it must point to this one.
    bool forMe = event.message.infoPtr == nullptr || event.message.infoPtr == this;
    switch (event.message.command) {
      case cmResize:
        if ((flags & (wfMove | wfGrow)) != 0) {
          Rect limits = owner_ != nullptr ? owner_->getExtent() : getBounds();
          Point min, max;
          sizeLimits(min, max);
          clearEvent(event);
          dragView(event, static_cast<std::uint8_t>(flags & (wfMove | wfGrow)), limits, min, max);
          clearEvent(event);
        }
        break;
      case cmClose:
        if ((flags & wfClose) != 0 && forMe) {
          clearEvent(event);
          // A modal window is not destroyed here; it posts cmCancel instead.
          if (getState(sfModal)) {
            Event e;
            e.what = evCommand;
            e.message.command = cmCancel;
            putEvent(e);
          } else {
            close();
          }
        }
        break;
      case cmZoom:
        if ((flags & wfZoom) != 0 && forMe) {
          clearEvent(event);
          zoom();
        }
        break;
      default:
        break;
    }
  } else if (event.what == evKeyDown) {
    if (event.key.keyCode == kbTab) {
      selectNext(true);
      clearEvent(event);
    } else if (event.key.keyCode == kbShiftTab) {
      selectNext(false);
      clearEvent(event);
    }
  } else if (event.what == evBroadcast && event.message.command == cmSelectWindowNum) {
    // For this broadcast infoPtr carries the window number itself, not an address.
    if (number != wnNoNumber && reinterpret_cast<std::intptr_t>(event.message.infoPtr) == number &&
        (options & ofSelectable) != 0) {
      select();
      clearEvent(event);
    }
  }
}

void Window::setState(std::uint16_t stateFlags, bool enable) {
  Group::setState(stateFlags, enable);
  if ((stateFlags & sfSelected) != 0) Group::setState(sfActive, enable);
}

void Window::sizeLimits(Point& min, Point& max) const {
  View::sizeLimits(min, max);
  min = minSize;
}

Palette Window::getPalette() const {
  switch (palette) {
    case WindowPalette::cyan: return Palette(kCyanPalette, 8);
    case WindowPalette::gray: return Palette(kGrayPalette, 8);
    case WindowPalette::blue: break;
  }
  return Palette(kBluePalette, 8);
}

}  // namespace textui
