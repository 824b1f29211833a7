// The application: menu bar, desktop and status line on one screen, the event loop
// with its idle step, the command set, the application palette and the screen
// buffer flushed to the backend in one place.
//
// A derived application overrides initMenuBar, initStatusLine and initDesktop
// (and getEvent, handleEvent, idle, outOfMemory as it needs) and calls
// initialize() at the end of its constructor; run() calls it when nobody did.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/termination.h"
#include "textui/backend/backend.h"
#include "textui/desktop.h"
#include "textui/dialog.h"
#include "textui/group.h"
#include "textui/menu_bar.h"
#include "textui/status_line.h"

namespace textui {

class HeadlessBackend;

class Application : public Group {
 public:
  explicit Application(std::unique_ptr<Backend> backend);
  ~Application() override;

  // The application of the program (the one constructed last), or nullptr.
  static Application* current() { return current_; }

  // Builds desktop, status line and menu bar through the init steps.
  void initialize();
  // Runs the event loop until cmQuit ends it (or scripted input runs out); returns
  // the ending command.
  Command run();

  virtual std::unique_ptr<Desktop> initDesktop(const Rect& r);
  virtual std::unique_ptr<MenuBar> initMenuBar(const Rect& r);
  virtual std::unique_ptr<StatusLine> initStatusLine(const Rect& r);
  // Called when no input is waiting: sends the command-set notice when the set
  // changed.
  virtual void idle();
  // Called when handling an event ran out of memory.
  virtual void outOfMemory();

  void getEvent(Event& event) override;
  void putEvent(const Event& event) override;
  void handleEvent(Event& event) override;
  Palette getPalette() const override;

  Desktop* desktop() const { return desktop_; }
  MenuBar* menuBar() const { return menuBar_; }
  StatusLine* statusLine() const { return statusLine_; }
  Backend& backend() const { return *backend_; }
  ScreenKind screenKind() const { return backend_->screenKind(); }
  ScreenBuffer& screen() { return screen_; }

  // The three palettes (colour, black-and-white, monochrome); the one of the
  // screen kind is in use.
  std::string& appPalette(ScreenKind kind) { return palettes_[static_cast<std::size_t>(kind)]; }
  const std::string& appPalette(ScreenKind kind) const { return palettes_[static_cast<std::size_t>(kind)]; }

  // setData, execView and (unless cancelled) getData on a dialog, in the desktop.
  Command executeDialog(Dialog& dialog, void* data = nullptr);
  // Inserts a window into the desktop when it is valid; otherwise drops it.
  Window* insertWindow(std::unique_ptr<Window> window);

  // The help context of the focused view (or of the open menu entry).
  HelpContext currentHelpCtx() const;

  // Composes the whole screen and flushes it (the backend sends what changed;
  // after a resize or resume it repaints everything by itself).
  void redraw();
  // Hands the terminal to another program for the time of `run` and redraws
  // everything afterwards.
  void suspendScreen(const std::function<void()>& run);

  // True while a terminal smaller than the screen's smallest layout shows the notice
  // that says so (size_notice.h) instead of the screen. Keys and the mouse wait
  // meanwhile; Enter goes on with the cut-off screen until the size changes again.
  bool sizeNoticeShown() const;

  // The longest interval between two presses that makes a double click; the
  // backend tells double clicks and sends auto-repeat events.
  void setDoubleClickDelay(int ms) { backend_->setDoubleClickDelay(ms); }

  // While the application lives, SIGHUP (the terminal closed), SIGTERM, SIGINT and
  // SIGQUIT do not end the program at once: at the next getEvent, wherever a loop
  // waits for input, this runs (closing what must be closed, without questions), the
  // terminal is given back and the program ends by the signal.
  std::function<void()> onTermination;

 private:
  void resizeScreen();
  void endByTermination();

  static Application* current_;
  std::unique_ptr<Backend> backend_;
  HeadlessBackend* scripted_ = nullptr;
  ScreenBuffer screen_;
  std::array<std::string, 3> palettes_;
  std::deque<Event> pending_;
  Desktop* desktop_ = nullptr;
  MenuBar* menuBar_ = nullptr;
  StatusLine* statusLine_ = nullptr;
  bool initialized_ = false;
  bool sizeNoticeDismissed_ = false;
  platform::TerminationDeferral termination_;
  bool ending_ = false;
};

}  // namespace textui
