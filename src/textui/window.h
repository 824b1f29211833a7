// A framed, movable window on the desktop: title, number 1-9 (Alt+digit selects it),
// close and zoom boxes, zoom/unzoom, moving and resizing with Ctrl+F5 and the
// arrows or with the mouse, Tab order among its controls.
#pragma once

#include <string>

#include "textui/frame.h"
#include "textui/group.h"

namespace textui {

// Window flags.
inline constexpr std::uint8_t wfMove = 0x01, wfGrow = 0x02, wfClose = 0x04, wfZoom = 0x08;
inline constexpr int wnNoNumber = 0;

enum class WindowPalette { blue, cyan, gray };

class Window : public Group {
 public:
  Window(const Rect& bounds, std::string title, int number = wnNoNumber);

  std::string title;
  int number;
  std::uint8_t flags = wfMove | wfGrow | wfClose | wfZoom;
  WindowPalette palette = WindowPalette::blue;
  Point minSize{16, 6};

  Frame* frame() const { return frame_; }
  // The title as the frame shows it, at most maxSize characters.
  virtual std::string getTitle(int maxSize) const;
  // Closes (destroys) the window when it agrees (valid(cmClose)).
  virtual void close();
  virtual void zoom();
  bool zoomed() const;
  Rect zoomRect() const { return zoomRect_; }
  // Where an unzoom goes back to (a window read from a stream keeps its own).
  void setZoomRect(const Rect& r) { zoomRect_ = r; }

  void handleEvent(Event& event) override;
  void setState(std::uint16_t flags, bool enable) override;
  void sizeLimits(Point& min, Point& max) const override;
  Palette getPalette() const override;

 private:
  Frame* frame_;
  Rect zoomRect_;
};

}  // namespace textui
