#include "textui/backend/terminal_backend.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "textui/backend/terminal_restore.h"

namespace textui {

namespace {

bool g_open = false;  // one terminal per process: the restore state is process-wide

KeyDecoder::Millis nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool noColourRequested() {
  const char* v = std::getenv("NO_COLOR");
  return v != nullptr && *v != '\0';
}

// COLORTERM, the variable terminals with 24-bit colour set where their terminfo
// entry does not say so.
bool directColourAnnounced() {
  const char* v = std::getenv("COLORTERM");
  return v != nullptr && (std::string_view(v) == "truecolor" || std::string_view(v) == "24bit");
}

termios rawModeOf(const termios& original) {
  termios raw = original;
  // No flow control (Ctrl+S, Ctrl+Q), no CR/LF translation (Enter and Ctrl+J differ),
  // no signal keys (Ctrl+C, Ctrl+Z, Ctrl+\), no literal-next and discard (Ctrl+V, Ctrl+O).
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF | IXANY);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 0;  // reads return what is there; poll does the waiting
  raw.c_cc[VTIME] = 0;
  return raw;
}

bool isLinuxConsole(const std::string& term) { return term.rfind("linux", 0) == 0; }

// ESCDELAY (milliseconds), the variable curses programs read for the same wait.
int escTimeoutOf(int configured) {
  const char* v = std::getenv("ESCDELAY");
  if (configured != KeyDecoder::kDefaultEscTimeoutMs || v == nullptr || *v == '\0') return configured;
  char* end = nullptr;
  long ms = std::strtol(v, &end, 10);
  return end != v && *end == '\0' && ms >= 0 && ms <= 10000 ? static_cast<int>(ms) : configured;
}

}  // namespace

std::unique_ptr<TerminalBackend> TerminalBackend::open(const TerminalOptions& options, std::string* error) {
  auto fail = [error](const char* why) {
    if (error) *error = why;
    return std::unique_ptr<TerminalBackend>();
  };
  if (g_open) return fail("the terminal is already in use");
  TerminalOptions chosen = options;
  int ownedFd = -1;
  if (!::isatty(options.inputFd) || !::isatty(options.outputFd)) {
    // Standard input or output redirected: the controlling terminal, as curses
    // programs do, but only when the caller asked for the standard descriptors.
    if (options.inputFd != 0 || options.outputFd != 1) return fail("not a terminal");
    ownedFd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (ownedFd < 0 || !::isatty(ownedFd)) {
      if (ownedFd >= 0) ::close(ownedFd);
      return fail("not a terminal");
    }
    chosen.inputFd = chosen.outputFd = ownedFd;
  }
  termios original{};
  if (::tcgetattr(chosen.inputFd, &original) != 0) {
    if (ownedFd >= 0) ::close(ownedFd);
    return fail("cannot read the terminal settings");
  }

  std::string term = options.term;
  if (term.empty()) {
    const char* t = std::getenv("TERM");
    term = t && *t ? t : "xterm";
  }
  TerminalCaps caps = TerminalCaps::ansi();
  if (term == "dumb") {
    if (ownedFd >= 0) ::close(ownedFd);
    return fail("the terminal cannot place the cursor (TERM=dumb)");
  }
  loadTerminfoCaps(term, chosen.outputFd, caps);  // unknown entries keep the ANSI set
  caps.name = term;
  auto backend = std::unique_ptr<TerminalBackend>(new TerminalBackend(chosen, std::move(caps), original));
  backend->ownedFd_ = ownedFd;
  return backend;
}

TerminalBackend::TerminalBackend(const TerminalOptions& options, TerminalCaps caps, const termios& original)
    : options_(options),
      caps_(std::move(caps)),
      depth_(colourDepthOf(caps_.colours, options.honourNoColour && noColourRequested(),
                           caps_.directColour || (caps_.colours >= 256 && directColourAnnounced()))),
      kind_(depth_ == ColourDepth::none ? ScreenKind::monochrome : ScreenKind::color),
      charset_(options.charset ? *options.charset : charsetFromEnvironment()),
      writer_(caps_, depth_, charset_),
      original_(original),
      raw_(rawModeOf(original)) {
  g_open = true;
  decoder_.setEscTimeout(escTimeoutOf(options.escTimeoutMs));
  decoder_.setUtf8(charset_ == TerminalCharset::utf8);  // else high bytes are Latin characters
  for (const auto& k : caps_.keys) decoder_.addSequence(k.bytes, k.code, k.modifiers);

  const bool mouse = options.mouse && caps_.mouse;
  enterBytes_ = caps_.enterAltScreen + caps_.keypadOn;
  if (mouse) enterBytes_ += "\x1b[?1000h\x1b[?1002h\x1b[?1006h";  // press/release, drag, SGR form
  // Extended key reports where the terminal offers them: xterm's modifyOtherKeys
  // level 1 (Ctrl+Enter, Ctrl+Tab and the like report their modifiers) and the kitty
  // protocol's "disambiguate" level (Ctrl+M, Ctrl+I, Ctrl+H, Ctrl+[ and Esc itself
  // arrive as CSI u reports). Terminals without them ignore both; the Linux console
  // does not parse the ">" forms, so they are not sent there.
  if (!isLinuxConsole(caps_.name)) enterBytes_ += "\x1b[>4;1m\x1b[>1u";
  enterBytes_ += caps_.resetAttributes + caps_.clearScreen;

  synchronize_ = !isLinuxConsole(caps_.name);
  leaveBytes_ = synchronize_ ? kEndUpdate : "";  // in case a signal cut a repaint short
  leaveBytes_ += caps_.resetAttributes;
  if (mouse) leaveBytes_ += "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
  if (!isLinuxConsole(caps_.name)) leaveBytes_ += "\x1b[<u\x1b[>4m";
  leaveBytes_ += caps_.cursorReset + caps_.showCursor + caps_.keypadOff + caps_.leaveAltScreen;
  // Without an alternate screen (the Linux console) the shell gets a clear screen back.
  if (caps_.leaveAltScreen.empty()) leaveBytes_ += caps_.clearScreen;

  terminal_restore::arm(options_.inputFd, options_.outputFd, original_, raw_, enterBytes_, leaveBytes_);
  readSize();
  writer_.invalidate();
}

TerminalBackend::~TerminalBackend() {
  terminal_restore::restore();
  if (ownedFd_ >= 0) ::close(ownedFd_);
  g_open = false;
}

void TerminalBackend::writeOut(const std::string& bytes) {
  const char* p = bytes.data();
  std::size_t n = bytes.size();
  while (n > 0) {
    ssize_t w = ::write(options_.outputFd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd pfd{options_.outputFd, POLLOUT, 0};
        ::poll(&pfd, 1, 100);
        continue;
      }
      return;  // the terminal is gone; nothing sensible is left to do with the bytes
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

void TerminalBackend::readSize() {
  winsize ws{};
  if (::ioctl(options_.outputFd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0)
    terminalSize_ = Point{ws.ws_col, ws.ws_row};
}

Point TerminalBackend::size() const {
  return Point{std::max(terminalSize_.x, kMinWidth), std::max(terminalSize_.y, kMinHeight)};
}

void TerminalBackend::flush(const ScreenBuffer& screen) {
  if (suspended_) return;
  // A repaint goes out as one synchronized update where the terminal offers it
  // (DEC mode 2026), so that it never shows a half-drawn screen; others ignore it.
  out_ = synchronize_ ? kBeginUpdate : "";
  const std::size_t start = out_.size();
  writer_.render(screen, terminalSize_, out_);
  const bool drew = out_.size() > start;
  if (!drew) out_.clear();
  writer_.placeCursor(cursorAt_, cursorVisible_, cursorBlock_, terminalSize_, out_);
  if (drew && synchronize_) out_ += kEndUpdate;
  if (!out_.empty()) writeOut(out_);
}

void TerminalBackend::setCursor(Point where, bool visible, bool block) {
  cursorAt_ = where;
  cursorVisible_ = visible;
  cursorBlock_ = block;
  if (suspended_) return;
  out_.clear();
  writer_.placeCursor(cursorAt_, cursorVisible_, cursorBlock_, terminalSize_, out_);
  if (!out_.empty()) writeOut(out_);
}

void TerminalBackend::beep() {
  if (!suspended_) writeOut(caps_.alert.empty() ? std::string("\a") : caps_.alert);
}

bool TerminalBackend::requestScreenSize(Point cells) {
  if (suspended_ || isLinuxConsole(caps_.name) || cells.x < kMinWidth || cells.y < kMinHeight) return false;
  // xterm's window-size control; terminals without it ignore it, and a real change
  // arrives as evResize.
  writeOut("\x1b[8;" + std::to_string(cells.y) + ";" + std::to_string(cells.x) + "t");
  return true;
}

bool TerminalBackend::handleWakeups() {
  terminal_restore::Wakeups w = terminal_restore::takeWakeups();
  if (!w.resized && !w.continued) return false;
  Point before = terminalSize_;
  readSize();
  writer_.invalidate();
  decoder_.mouse().reset();
  if (w.resized || w.continued || before != terminalSize_) {
    Event e;
    e.what = evResize;
    queue_.push_back(e);
  }
  return true;
}

void TerminalBackend::takeInput(KeyDecoder::Millis now) {
  char buf[4096];
  std::vector<Event> events;
  for (;;) {
    ssize_t n = ::read(options_.inputFd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) hungUp_ = true;  // EIO: the terminal is gone
    if (n <= 0) break;
    decoder_.feed(std::string_view(buf, static_cast<std::size_t>(n)), now, events);
    if (static_cast<std::size_t>(n) < sizeof buf) break;
  }
  for (Event& e : events) queue_.push_back(e);
}

bool TerminalBackend::pollEvent(Event& event, int timeoutMs) {
  if (suspended_) return false;
  const KeyDecoder::Millis start = nowMs();
  bool first = true;  // a zero timeout still looks once
  for (;;) {
    if (!queue_.empty()) {
      event = queue_.front();
      queue_.pop_front();
      return true;
    }
    KeyDecoder::Millis now = nowMs();
    std::vector<Event> timed;
    decoder_.tick(now, timed);
    for (Event& e : timed) queue_.push_back(e);
    // A held button repeats (scroll bar arrows, list dragging): the terminal
    // reports only presses, moves and releases.
    Event repeat;
    if (queue_.empty() && decoder_.mouse().autoRepeat(now, repeat)) queue_.push_back(repeat);
    if (!queue_.empty()) continue;

    int wait = -1;
    if (timeoutMs >= 0) {
      KeyDecoder::Millis left = start + timeoutMs - now;
      if (left <= 0 && !first) return false;
      wait = left > 0 ? static_cast<int>(left) : 0;
    }
    first = false;
    for (int deadline : {decoder_.nextDeadline(now), decoder_.mouse().nextDeadline(now)})
      if (deadline >= 0 && (wait < 0 || deadline < wait)) wait = deadline;

    pollfd fds[2] = {{hungUp_ ? -1 : options_.inputFd, POLLIN, 0}, {terminal_restore::wakeupFd(), POLLIN, 0}};
    int count = fds[1].fd >= 0 ? 2 : 1;
    int r = ::poll(fds, static_cast<nfds_t>(count), wait);
    if (r < 0 && errno != EINTR) return false;
    if (handleWakeups()) continue;
    if (r > 0) {
      if (fds[0].revents & POLLIN) takeInput(nowMs());
      // A terminal that hung up (SIGHUP usually ends the program first) is no
      // longer polled; the timeout is waited out so that an event loop does not spin.
      if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) hungUp_ = true;
    }
  }
}

void TerminalBackend::suspend() {
  if (suspended_) return;
  suspended_ = true;
  terminal_restore::restore();
  decoder_.mouse().reset();
}

void TerminalBackend::resume() {
  if (!suspended_) return;
  suspended_ = false;
  terminal_restore::reenter();
  Point before = terminalSize_;
  readSize();
  writer_.invalidate();
  if (before != terminalSize_) {
    Event e;
    e.what = evResize;
    queue_.push_back(e);
  }
}

}  // namespace textui
