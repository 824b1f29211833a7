// The real screen: a terminal driven through its terminfo entry. Raw mode without
// flow control and signal keys (Ctrl+S, Ctrl+Q, Ctrl+Z, Ctrl+C, Ctrl+V, Ctrl+O reach
// the program), the alternate screen, the xterm mouse (SGR reports with drag),
// resize as evResize, the 16 PC colours in their DOS shades (256 or 24-bit colours)
// or as the terminal's 16 or 8 colours or none, code page 437 shown as Unicode, and
// the terminal given back on every way out.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <termios.h>

#include "textui/backend/backend.h"
#include "textui/backend/key_decoder.h"
#include "textui/backend/screen_writer.h"
#include "textui/backend/terminal_caps.h"
#include "textui/backend/terminal_charset.h"

namespace textui {

struct TerminalOptions {
  int inputFd = 0;
  int outputFd = 1;
  std::string term;  // empty: $TERM
  bool mouse = true;
  int escTimeoutMs = KeyDecoder::kDefaultEscTimeoutMs;  // ESCDELAY overrides the default
  bool honourNoColour = true;  // NO_COLOR in the environment makes the screen monochrome
  // How the terminal takes characters; empty: from the locale (LC_ALL, LC_CTYPE, LANG).
  std::optional<TerminalCharset> charset;
};

class TerminalBackend final : public Backend {
 public:
  // The smallest screen the program lays out; a smaller terminal shows its top-left
  // part, and the application says so over it until the terminal grows.
  static constexpr int kMinWidth = 80, kMinHeight = 25;

  // Takes the terminal; nullptr (and a reason in `error`) when the descriptors are
  // not a terminal or another TerminalBackend is open. With the standard descriptors
  // redirected, the controlling terminal (/dev/tty) is used instead.
  static std::unique_ptr<TerminalBackend> open(const TerminalOptions& options, std::string* error = nullptr);
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  Point size() const override;
  Point visibleSize() const override { return terminalSize_; }
  Point smallestSize() const override { return Point{kMinWidth, kMinHeight}; }
  ScreenKind screenKind() const override { return kind_; }
  void flush(const ScreenBuffer& screen) override;
  void setCursor(Point where, bool visible, bool block) override;
  bool pollEvent(Event& event, int timeoutMs) override;
  void suspend() override;
  void resume() override;
  void beep() override;
  void setDoubleClickDelay(int ms) override { decoder_.mouse().setDoubleClickDelay(ms); }
  void setMouseButtonsSwapped(bool swapped) override { decoder_.mouse().setButtonsSwapped(swapped); }
  bool requestScreenSize(Point cells) override;

  // The real size of the terminal (may be below 80 x 25).
  Point terminalSize() const { return terminalSize_; }
  const TerminalCaps& caps() const { return caps_; }
  ColourDepth colourDepth() const { return depth_; }

 private:
  TerminalBackend(const TerminalOptions& options, TerminalCaps caps, const termios& original);
  void writeOut(const std::string& bytes);
  void readSize();
  void takeInput(KeyDecoder::Millis now);
  bool handleWakeups();

  TerminalOptions options_;
  TerminalCaps caps_;
  ColourDepth depth_;
  ScreenKind kind_;
  TerminalCharset charset_;
  ScreenWriter writer_;
  KeyDecoder decoder_;
  termios original_{};
  termios raw_{};
  std::string enterBytes_, leaveBytes_;
  Point terminalSize_{kMinWidth, kMinHeight};
  std::deque<Event> queue_;
  Point cursorAt_{0, 0};
  bool cursorVisible_ = false, cursorBlock_ = false;
  bool suspended_ = false;
  static constexpr const char* kBeginUpdate = "\x1b[?2026h";
  static constexpr const char* kEndUpdate = "\x1b[?2026l";
  bool synchronize_ = false;
  bool hungUp_ = false;  // the terminal is gone: input is no longer polled
  int ownedFd_ = -1;     // /dev/tty when standard input or output was redirected
  std::string out_;
};

}  // namespace textui
