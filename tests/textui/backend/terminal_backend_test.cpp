// The terminal backend on a real pseudo-terminal: the test holds the master side
// (what a terminal emulator would see and type), the backend the slave side.
#include "textui/backend/terminal_backend.h"
#include "textui/backend/mouse_clicks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "textui/backend/virtual_terminal.h"

namespace textui {
namespace {

// Owns both ends of a pseudo-terminal. If a step of the opening fails, the slave stays at -1 and
// ok() tells the test. Keeping the slave open here lets a test read the settings after the backend
// has gone, and keeps the master readable after a child that used the slave has died.
class Pty {
 public:
  Pty(int cols = 80, int rows = 25) {
    // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test
    // process.
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    setSize(cols, rows);
  }
  ~Pty() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  bool ok() const { return master_ >= 0 && slave_ >= 0; }
  int slave() const { return slave_; }
  void setSize(int cols, int rows) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    ::ioctl(master_, TIOCSWINSZ, &ws);
  }
  // The bytes pass through the terminal's line discipline like real typing, so what the backend
  // receives depends on the mode the terminal is in at that moment.
  void type(std::string_view bytes) { [[maybe_unused]] auto n = ::write(master_, bytes.data(), bytes.size()); }
  // Everything the backend wrote so far (waits up to `ms` for the first byte).
  std::string drain(int ms = 50) {
    std::string got;
    pollfd p{master_, POLLIN, 0};
    // The full wait applies only until the first bytes arrive; after that a pause of 5 ms counts
    // as the end. An empty result therefore means that nothing came for `ms` milliseconds.
    while (::poll(&p, 1, got.empty() ? ms : 5) > 0) {
      char buf[8192];
      ssize_t n = ::read(master_, buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, static_cast<std::size_t>(n));
    }
    output_ += got;
    return got;
  }
  const std::string& output() const { return output_; }
  // Closing the master is what the slave side sees as a lost terminal. The -1 stops the destructor
  // from closing the same number again, which might belong to another file by then.
  void hangUp() {
    ::close(master_);
    master_ = -1;
  }

 private:
  int master_ = -1, slave_ = -1;
  std::string output_;
};

// Fixes the terminal name, so the TERM of the test run does not matter, and shortens the Esc
// timeout to 30 ms to keep the tests quick.
TerminalOptions optionsFor(const Pty& pty) {
  TerminalOptions o;
  o.inputFd = o.outputFd = pty.slave();
  o.term = "xterm-256color";
  o.escTimeoutMs = 30;
  return o;
}

termios settingsOf(int fd) {
  termios t{};
  ::tcgetattr(fd, &t);
  return t;
}

// Compares field by field because a termios may contain padding bytes. The c_cc array counts as
// well, since raw mode usually changes the read limits kept in it. Line speeds are not compared.
bool sameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         a.c_cflag == b.c_cflag && std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

bool contains(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

TEST(TerminalBackend, TakesTheTerminalInRawModeAndGivesItBackUnchanged) {
  // Pty is declared before the backend here and in the other tests, so the backend is destroyed
  // first and still finds the slave open when it gives the terminal back.
  Pty pty;
  ASSERT_TRUE(pty.ok());
  // Taken before open, as the reference for the state the terminal has to return to once the inner
  // block has destroyed the backend.
  const termios before = settingsOf(pty.slave());
  {
    auto backend = TerminalBackend::open(optionsFor(pty));
    ASSERT_TRUE(backend);
    termios raw = settingsOf(pty.slave());
    EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u) << "signal keys, Ctrl+V, Ctrl+O and echo off";
    EXPECT_EQ(raw.c_iflag & (IXON | IXOFF | ICRNL), 0u) << "no flow control, CR stays CR";
    std::string enter = pty.drain();
    EXPECT_TRUE(contains(enter, "\x1b[?1049h")) << "alternate screen";
    EXPECT_TRUE(contains(enter, "\x1b[?1002h")) << "mouse drag";
    EXPECT_TRUE(contains(enter, "\x1b[?1006h")) << "SGR mouse reports";
    EXPECT_TRUE(contains(enter, "\x1b[>4;1m")) << "modifyOtherKeys";
    EXPECT_TRUE(contains(enter, "\x1b[>1u")) << "kitty keyboard protocol";
  }
  EXPECT_TRUE(sameSettings(settingsOf(pty.slave()), before));
  // What was switched on has to be switched off by its own counterpart: the kitty protocol keeps a
  // stack, so the push ">1u" is undone by the pop "<u", while ">4m" resets modifyOtherKeys.
  std::string leave = pty.drain();
  EXPECT_TRUE(contains(leave, "\x1b[?1049l"));
  EXPECT_TRUE(contains(leave, "\x1b[?1006l"));
  EXPECT_TRUE(contains(leave, "\x1b[>4m"));
  EXPECT_TRUE(contains(leave, "\x1b[<u"));
}

TEST(TerminalBackend, ControlKeysATerminalWouldKeepReachTheProgram) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  auto backend = TerminalBackend::open(optionsFor(pty));
  ASSERT_TRUE(backend);
  // In cooked mode the terminal driver would act on these itself: 13 and 11 stop and restart
  // output, 1a, 03 and 1c raise signals, 16 quotes the next key, and CR would turn into LF. The
  // last two bytes are UTF-8 for "ä", which is 132 in code page 437.
  pty.type("\x13\x11\x1a\x03\x16\x0f\x1c\r\x1b[15;2~\xc3\xa4");
  const KeyCode expected[] = {kbCtrlS, kbCtrlQ, kbCtrlZ, kbCtrlC, kbCtrlV, kbCtrlO, 0x2B1C, kbEnter, kbShiftF5, 132};
  for (KeyCode code : expected) {
    Event e;
    ASSERT_TRUE(backend->pollEvent(e, 1000)) << std::hex << code;
    EXPECT_EQ(e.what, evKeyDown);
    EXPECT_EQ(e.key.keyCode, code);
  }
}

TEST(TerminalBackend, EscAloneArrivesOnceItsTimeoutPassed) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  auto backend = TerminalBackend::open(optionsFor(pty));
  ASSERT_TRUE(backend);
  pty.type("\x1b");
  auto start = std::chrono::steady_clock::now();
  Event e;
  ASSERT_TRUE(backend->pollEvent(e, 2000));
  auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(e.key.keyCode, kbEsc);
  // A lone ESC byte might be the start of a longer sequence, so the backend has to wait before it
  // calls it a key. The bound lies a little below the 30 ms timeout to allow for rounding to whole
  // milliseconds.
  EXPECT_GE(took, 25);
  EXPECT_LT(took, 1000);
}

// A button held down on the real terminal repeats: the terminal itself only
// reports the press and the release, so the backend makes the evMouseAuto events
// (first after a delay, then faster) until the release.
TEST(TerminalBackend, AHeldButtonRepeatsUntilItIsReleased) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  auto backend = TerminalBackend::open(optionsFor(pty));
  ASSERT_TRUE(backend);
  // An SGR report: button 0 at column 5, row 3, with M for a press and m for a release. The report
  // counts from 1 and events from 0, hence the 4,2 below.
  pty.type("\x1b[<0;5;3M");
  Event e;
  ASSERT_TRUE(backend->pollEvent(e, 2000));
  EXPECT_EQ(e.what, evMouseDown);
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(backend->pollEvent(e, 3000));
  auto first = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(e.what, evMouseAuto);
  EXPECT_EQ(e.mouse.where, (Point{4, 2}));
  EXPECT_EQ(e.mouse.buttons, mbLeftButton);
  // The clock here starts only after the press was delivered, later than the backend's own, so the
  // measured delay may come out a little short of kAutoFirstMs.
  EXPECT_GE(first, MouseClicks::kAutoFirstMs - 50);
  ASSERT_TRUE(backend->pollEvent(e, 3000));
  EXPECT_EQ(e.what, evMouseAuto);
  pty.type("\x1b[<0;5;3m");
  // Repeats made before the release arrived may still be queued; then the release.
  do {
    ASSERT_TRUE(backend->pollEvent(e, 3000));
  } while (e.what == evMouseAuto);
  EXPECT_EQ(e.what, evMouseUp);
  // Waits longer than the first delay, so a repeat timer still running after the release would
  // show up.
  EXPECT_FALSE(backend->pollEvent(e, MouseClicks::kAutoFirstMs + 200));
}

// A terminal of a Latin-1 locale: a typed "ä" is one byte that must not count as
// Alt+D, and the screen goes out as Latin-1 bytes with ASCII frames, never as UTF-8.
TEST(TerminalBackend, AnEightBitTerminalGetsLatinBytesBothWays) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  TerminalOptions options = optionsFor(pty);
  options.charset = TerminalCharset::latin1;
  auto backend = TerminalBackend::open(options);
  ASSERT_TRUE(backend);
  // Throws away the start-up sequences, leaving only the flushed screen for the checks at the end.
  pty.drain();
  // 0xE4 is 'd' (0x64) with bit 7 set, which is how some terminals send Alt+D. Only the charset
  // option tells the two meanings apart.
  pty.type("\xE4");
  Event e;
  ASSERT_TRUE(backend->pollEvent(e, 2000));
  EXPECT_EQ(e.what, evKeyDown);
  EXPECT_EQ(e.key.charCode, 0x84);  // ä in code page 437
  EXPECT_EQ(e.key.modifiers & kbAltMask, 0);

  ScreenBuffer screen(80, 25);
  const std::uint8_t text[] = {0xC9, 0xCD, 0xBB, ' ', 0x84, 0xE1};  // ╔═╗ äß
  for (int i = 0; i < 6; ++i) screen.at(i, 0) = Cell{text[i], 0x07};
  backend->flush(screen);
  std::string out = pty.drain();
  // The frame ╔═╗ falls back to "+=+" because Latin-1 has no box characters, while ä and ß have
  // codes of their own, E4 and DF.
  EXPECT_NE(out.find("+=+ \xE4\xDF"), std::string::npos);
  // These two bytes begin the UTF-8 form of ╔, ═ and ╗, so finding them would mean that the
  // charset had been ignored.
  EXPECT_EQ(out.find("\xE2\x95"), std::string::npos);  // no UTF-8 box drawing
}

TEST(TerminalBackend, PollWaitsAtMostItsTimeout) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  auto backend = TerminalBackend::open(optionsFor(pty));
  ASSERT_TRUE(backend);
  Event e;
  // A timeout of 0 only looks for waiting input and has to return without an event.
  EXPECT_FALSE(backend->pollEvent(e, 0));
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(backend->pollEvent(e, 60));
  auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(took, 55);
  EXPECT_LT(took, 1000);
}

TEST(TerminalBackend, ResizeBecomesAnEventAndSmallTerminalsCountAs80x25) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  auto backend = TerminalBackend::open(optionsFor(pty));
  ASSERT_TRUE(backend);
  EXPECT_EQ(backend->size(), (Point{80, 25}));
  struct Row {
    int cols, rows;
    Point size;
  };
  // The third row is below the minimum: size() reports 80 x 25 while terminalSize() keeps the real
  // 60 x 20. In the last row size() stays the same, but the event must still come because the
  // terminal itself has changed.
  const Row rows[] = {{132, 50, {132, 50}}, {100, 43, {100, 43}}, {60, 20, {80, 25}}, {80, 25, {80, 25}}};
  for (const Row& r : rows) {
    // The kernel signals a size change only to the foreground group of that terminal, which the
    // test process is not part of, so the test raises SIGWINCH itself.
    pty.setSize(r.cols, r.rows);
    ::raise(SIGWINCH);
    Event e;
    ASSERT_TRUE(backend->pollEvent(e, 1000));
    EXPECT_EQ(e.what, evResize);
    EXPECT_EQ(backend->size(), r.size);
    EXPECT_EQ(backend->terminalSize(), (Point{r.cols, r.rows}));
  }
}

TEST(TerminalBackend, FlushShowsTheBufferAndAnUnchangedFlushSendsNothing) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  auto backend = TerminalBackend::open(optionsFor(pty));
  ASSERT_TRUE(backend);
  testing::VirtualTerminal vt(80, 25);
  // The model also reads the start-up sequences, so the check of unknown() below covers these
  // along with the picture.
  vt.write(pty.drain());
  ScreenBuffer screen(80, 25);
  screen.fill(Rect(0, 0, 80, 25), Cell{0xB0, 0x17});
  // The text starts in column 2: the corner is at 2, "Termine" takes 6 to 12, and the ä after the
  // space lands at 14, where it is checked.
  screen.putText(2, 1, "\xC9\xCD\xCD Termine \x84 \xCD\xBB", 0x1F);
  backend->setCursor(Point{4, 2}, true, true);
  backend->flush(screen);
  vt.write(pty.drain());
  EXPECT_EQ(vt.at(2, 1).glyph, "\u2554");
  EXPECT_EQ(vt.at(14, 1).glyph, "\u00E4");
  EXPECT_EQ(vt.at(50, 20).glyph, "\u2591");
  EXPECT_EQ(vt.cursorX(), 4);
  EXPECT_EQ(vt.cursorY(), 2);
  EXPECT_TRUE(vt.cursorVisible());
  EXPECT_EQ(vt.unknown(), 0);

  backend->flush(screen);
  EXPECT_EQ(pty.drain(20), "");

  screen.at(70, 24) = Cell{'X', 0x4F};
  vt.resetCounters();
  backend->flush(screen);
  std::string update = pty.drain();
  vt.write(update);
  EXPECT_EQ(vt.printed(), 1);
  EXPECT_EQ(vt.at(70, 24).glyph, "X");
  // The update has to be wrapped as a whole: the begin mark at position 0 and the end mark as the
  // last 8 bytes, which is the length of either mark. A terminal that knows them shows the change
  // in one go.
  EXPECT_EQ(update.rfind("\x1b[?2026h", 0), 0u) << "a synchronized update";
  EXPECT_GE(update.size(), 8u);
  EXPECT_EQ(update.substr(update.size() - 8), "\x1b[?2026l");

  backend->setCursor(Point{5, 5}, true, false);  // a cursor move alone is no update
  // No flush comes in between, so whatever arrives here was sent by setCursor itself.
  EXPECT_EQ(pty.drain().find("2026"), std::string::npos);
}

TEST(TerminalBackend, SuspendHandsTheTerminalBackAndResumeRepaintsAll) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  const termios before = settingsOf(pty.slave());
  auto backend = TerminalBackend::open(optionsFor(pty));
  ASSERT_TRUE(backend);
  ScreenBuffer screen(80, 25);
  screen.putText(0, 0, "Hallo", 0x1F);
  backend->flush(screen);
  // Empties the pipe to the test, so that the next drain holds only what suspend sends.
  pty.drain();

  backend->suspend();
  EXPECT_TRUE(sameSettings(settingsOf(pty.slave()), before));
  EXPECT_TRUE(contains(pty.drain(), "\x1b[?1049l"));
  backend->flush(screen);
  EXPECT_EQ(pty.drain(20), "") << "nothing is drawn while another program has the terminal";

  backend->resume();
  EXPECT_EQ(settingsOf(pty.slave()).c_lflag & ICANON, 0u);
  // A fresh model stands for a terminal whose contents another program has changed. It reads the
  // sequences of resume before its counters are reset, so printed() counts the flush alone.
  testing::VirtualTerminal vt(80, 25);
  std::string back = pty.drain();
  EXPECT_TRUE(contains(back, "\x1b[?1049h"));
  vt.write(back);
  vt.resetCounters();
  backend->flush(screen);
  vt.write(pty.drain());
  // The buffer is the same as before the suspend, so all 2000 cells come only if resume made the
  // backend forget what it had sent.
  EXPECT_EQ(vt.printed(), 80 * 25);
  EXPECT_EQ(vt.at(1, 0).glyph, "a");
}

TEST(TerminalBackend, OpenRefusesWhatIsNoTerminalAndASecondBackend) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  TerminalOptions o;
  o.inputFd = fds[0];
  o.outputFd = fds[1];
  std::string error;
  EXPECT_FALSE(TerminalBackend::open(o, &error));
  EXPECT_FALSE(error.empty());
  ::close(fds[0]);
  ::close(fds[1]);

  Pty pty;
  ASSERT_TRUE(pty.ok());
  // Only one backend may exist at a time, even for the same terminal. Destroying the first has to
  // free the place, or the last open would be refused as well.
  auto first = TerminalBackend::open(optionsFor(pty));
  ASSERT_TRUE(first);
  EXPECT_FALSE(TerminalBackend::open(optionsFor(pty), &error));
  first.reset();
  EXPECT_TRUE(TerminalBackend::open(optionsFor(pty)));
}

TEST(TerminalBackend, ScreenKindFollowsColoursAndNoColor) {
  struct Row {
    const char* term;
    const char* noColor;  // nullptr: unset
    ScreenKind kind;
  };
  const Row rows[] = {
      {"xterm-256color", nullptr, ScreenKind::color},
      {"linux", nullptr, ScreenKind::color},
      {"xterm-256color", "1", ScreenKind::monochrome},
      {"xterm-256color", "", ScreenKind::color},  // an empty NO_COLOR does not count
      {"vt100", nullptr, ScreenKind::monochrome},
  };
  for (const Row& r : rows) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    // The variable has to be set before open, since it is removed again right after it. Removing
    // it ahead of the assertion keeps a failed row from affecting later tests.
    if (r.noColor) ::setenv("NO_COLOR", r.noColor, 1);
    TerminalOptions o = optionsFor(pty);
    o.term = r.term;
    auto backend = TerminalBackend::open(o);
    ::unsetenv("NO_COLOR");
    ASSERT_TRUE(backend) << r.term;
    EXPECT_EQ(backend->screenKind(), r.kind) << r.term << " NO_COLOR=" << (r.noColor ? r.noColor : "(unset)");
  }
}

// The colours the terminal gets: the DOS shades where its entry has 256 colours or
// COLORTERM announces 24-bit ones, the ANSI colours of a 16- or 8-colour terminal,
// none with NO_COLOR.
TEST(TerminalBackend, ColourDepthFollowsTheTerminalColortermAndNoColor) {
  struct Row {
    const char* term;
    const char* colorTerm;  // nullptr: unset
    const char* noColor;
    ColourDepth depth;
  };
  // NO_COLOR beats COLORTERM, and only "truecolor" and "24bit" raise the depth; the value "yes"
  // leaves it at 256 colours. An entry with 8 colours is not raised by COLORTERM at all.
  const Row rows[] = {
      {"xterm-256color", nullptr, nullptr, ColourDepth::palette256},
      {"xterm-256color", "truecolor", nullptr, ColourDepth::direct},
      {"xterm-256color", "24bit", nullptr, ColourDepth::direct},
      {"xterm-256color", "yes", nullptr, ColourDepth::palette256},
      {"xterm-256color", "truecolor", "1", ColourDepth::none},
      {"xterm", "truecolor", nullptr, ColourDepth::eight},  // its entry has 8 colours
      {"linux", nullptr, nullptr, ColourDepth::eight},
  };
  for (const Row& r : rows) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    // The terminal the tests run in says nothing here.
    if (r.colorTerm) ::setenv("COLORTERM", r.colorTerm, 1);
    else ::unsetenv("COLORTERM");
    if (r.noColor) ::setenv("NO_COLOR", r.noColor, 1);
    else ::unsetenv("NO_COLOR");
    TerminalOptions o = optionsFor(pty);
    o.term = r.term;
    auto backend = TerminalBackend::open(o);
    ::unsetenv("COLORTERM");
    ::unsetenv("NO_COLOR");
    ASSERT_TRUE(backend) << r.term;
    EXPECT_EQ(backend->colourDepth(), r.depth) << r.term << " COLORTERM=" << (r.colorTerm ? r.colorTerm : "(unset)");
  }
}

// Every way out of the process gives the terminal back: a child takes the pty and
// dies; the test checks the settings and that the alternate screen was left.
TEST(TerminalBackend, TerminalIsRestoredOnEveryWayOut) {
  struct Way {
    const char* what;
    int signal;  // 0: exit() with code 3
  };
  const Way ways[] = {
      {"SIGSEGV", SIGSEGV}, {"SIGABRT (abort)", SIGABRT}, {"SIGTERM", SIGTERM},
      {"SIGHUP", SIGHUP},   {"SIGINT", SIGINT},           {"exit without closing", 0},
  };
  for (const Way& way : ways) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    const termios before = settingsOf(pty.slave());
    // The backend runs in a child because the process has to die for real. The parent holds its
    // own copy of the slave, so the settings can still be read afterwards.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      rlimit none{0, 0};
      ::setrlimit(RLIMIT_CORE, &none);  // no core files from the crashes
      // The action before ours is the default one, as in a program started from a
      // shell, even where a test runner or a sanitizer put its own in first.
      if (way.signal != 0) ::signal(way.signal, SIG_DFL);
      auto backend = TerminalBackend::open(optionsFor(pty));
      // _exit skips the exit handlers the child inherited from the test program. The codes 99 and
      // 3 tell a failed open from the intended exit.
      if (!backend) ::_exit(99);
      ScreenBuffer screen(80, 25);
      backend->flush(screen);
      if (way.signal == SIGABRT) std::abort();
      if (way.signal != 0) ::raise(way.signal);
      // std::exit does not destroy local objects, so the destructor of backend does not run. The
      // terminal has to be given back by something that runs at process exit.
      std::exit(3);
    }
    std::string out;
    int status = 0;
    // Reads while waiting, because a child writing to a full pseudo-terminal would block and never
    // end. The loop gives up after 400 rounds of at least 5 ms, about two seconds, if the child
    // hangs.
    for (int i = 0; i < 400; ++i) {
      out += pty.drain(5);
      if (::waitpid(child, &status, WNOHANG) == child) break;
    }
    // The child may have written its last bytes between the previous drain and its end.
    out += pty.drain(5);
    if (way.signal != 0) {
      // After the cleanup the process still has to die from the signal itself, and not through an
      // ordinary exit, so that its parent learns the true cause.
      ASSERT_TRUE(WIFSIGNALED(status)) << way.what;
      EXPECT_EQ(WTERMSIG(status), way.signal) << way.what;
    } else {
      ASSERT_TRUE(WIFEXITED(status)) << way.what;
      EXPECT_EQ(WEXITSTATUS(status), 3) << way.what;
    }
    // The first switch to the alternate screen is compared with the last switch away from it, so
    // the process must end on the normal screen however often it changed in between.
    std::size_t entered = out.find("\x1b[?1049h"), left = out.rfind("\x1b[?1049l");
    ASSERT_NE(entered, std::string::npos) << way.what;
    ASSERT_NE(left, std::string::npos) << way.what;
    EXPECT_GT(left, entered) << way.what;
    // Searches only from the entry onwards, so a reset sent before the terminal was taken does not
    // count.
    EXPECT_TRUE(contains(out.substr(entered), "\x1b[?1000l")) << way.what << ": mouse reports switched off";
    EXPECT_TRUE(sameSettings(settingsOf(pty.slave()), before)) << way.what;
  }
}

}  // namespace
}  // namespace textui

namespace textui {
namespace {

// Stopped from outside (kill -TSTP, as a job control shell does), the program gives
// the terminal back; continued, it takes it again and asks for a repaint.
TEST(TerminalBackend, StopAndContinueGiveBackAndRetakeTheTerminal) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  const termios before = settingsOf(pty.slave());
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::setpgid(0, 0);  // a process group of its own, so that the stop is not discarded
    auto backend = TerminalBackend::open(optionsFor(pty));
    if (!backend) ::_exit(99);
    ScreenBuffer screen(80, 25);
    backend->flush(screen);
    for (int i = 0; i < 100; ++i) {
      Event e;
      // The child recognises being continued by evResize, the event by which the program is told
      // to repaint.
      if (backend->pollEvent(e, 100) && e.what == evResize) {
        // Must be read before the reset below, which puts the old settings back. The reset is
        // written out because _exit runs no destructors.
        bool raw = (settingsOf(pty.slave()).c_lflag & ICANON) == 0;
        backend.reset();
        ::_exit(raw ? 7 : 8);
      }
    }
    ::_exit(9);
  }
  std::string out;
  // Waits until the child has taken the terminal. A stop sent earlier would hit it before there
  // was anything to give back.
  for (int i = 0; i < 200 && out.find("\x1b[?1049h") == std::string::npos; ++i) out += pty.drain(5);
  ASSERT_NE(out.find("\x1b[?1049h"), std::string::npos);
  ::kill(child, SIGTSTP);
  int status = 0;
  // WUNTRACED makes waitpid return for a stopped child as well; without it the call would wait for
  // an end that cannot come while the child is stopped.
  ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
  ASSERT_TRUE(WIFSTOPPED(status));
  out += pty.drain(20);
  EXPECT_TRUE(contains(out, "\x1b[?1049l")) << "left the alternate screen before stopping";
  EXPECT_TRUE(sameSettings(settingsOf(pty.slave()), before)) << "cooked mode while stopped";

  // Marks where the output of the first run ends. Without it the alternate screen sequence from
  // the start would satisfy the check for the second one.
  std::size_t stoppedAt = out.size();
  ::kill(child, SIGCONT);
  for (int i = 0; i < 400; ++i) {
    out += pty.drain(5);
    if (::waitpid(child, &status, WNOHANG) == child) break;
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7) << "7: repaint asked for in raw mode; 8: not raw; 9: no repaint";
  EXPECT_TRUE(contains(out.substr(stoppedAt), "\x1b[?1049h")) << "alternate screen taken again";
  EXPECT_TRUE(sameSettings(settingsOf(pty.slave()), before));
}

}  // namespace
}  // namespace textui

namespace textui {
namespace {

TEST(TerminalBackend, WhatIsSwitchedOnDependsOnTheTerminal) {
  struct Row {
    const char* term;
    bool mouseOption;
    bool mouse, modifyOtherKeys, sizeRequest;
  };
  const Row rows[] = {
      {"xterm-256color", true, true, true, true},
      {"tmux-256color", true, true, true, true},
      {"screen-256color", true, true, true, true},
      {"xterm-256color", false, false, true, true},  // mouse switched off by the program
      {"linux", true, true, false, false},  // its mouse reports come in the old form; no ">" controls
      {"no-such-terminal", true, true, true, true},  // unknown entry: the ANSI set
  };
  for (const Row& r : rows) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    TerminalOptions o = optionsFor(pty);
    o.term = r.term;
    o.mouse = r.mouseOption;
    auto backend = TerminalBackend::open(o);
    ASSERT_TRUE(backend) << r.term;
    std::string enter = pty.drain();
    EXPECT_TRUE(contains(enter, "\x1b[?1049h") || std::string(r.term) == "linux") << r.term;
    // The backend is closed to see its farewell and then opened again with the same options,
    // because requestScreenSize needs a live one. The checks on enter still refer to the first
    // opening.
    backend.reset();
    std::string leave = pty.drain();
    if (std::string(r.term) == "linux") {
      EXPECT_TRUE(contains(leave, "\x1b[H\x1b[J")) << "no alternate screen: cleared on the way out";
    }
    backend = TerminalBackend::open(o);
    // Clears the second start-up, so that the drain after requestScreenSize shows only the size
    // request.
    pty.drain();
    EXPECT_EQ(contains(enter, "\x1b[?1006h"), r.mouse) << r.term;
    EXPECT_EQ(contains(enter, "\x1b[>4;1m"), r.modifyOtherKeys) << r.term;
    EXPECT_EQ(backend->requestScreenSize(Point{80, 50}), r.sizeRequest) << r.term;
    if (r.sizeRequest) {
      // The sequence names rows before columns, so Point{80, 50} goes out as 50;80.
      EXPECT_TRUE(contains(pty.drain(), "\x1b[8;50;80t")) << r.term;
    }
    EXPECT_FALSE(backend->requestScreenSize(Point{40, 10})) << "below 80 x 25 is never asked for";
  }
}

TEST(TerminalBackend, ADumbTerminalIsRefused) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  TerminalOptions o = optionsFor(pty);
  // The descriptor is a real terminal, so the refusal comes from the name alone. An unknown name,
  // in contrast, falls back to the ANSI set.
  o.term = "dumb";
  std::string error;
  EXPECT_FALSE(TerminalBackend::open(o, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace textui

namespace textui {
namespace {

TEST(TerminalBackend, AHungUpTerminalMakesPollWaitInsteadOfSpinning) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  auto backend = TerminalBackend::open(optionsFor(pty));
  ASSERT_TRUE(backend);
  // From here on poll reports the slave as ready at once, although there is nothing to read. A
  // loop that trusted this would run at full speed until its timeout.
  pty.hangUp();
  std::clock_t cpuBefore = std::clock();
  auto start = std::chrono::steady_clock::now();
  Event e;
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(backend->pollEvent(e, 100));
  auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
  // Three polls of 100 ms have to take their time even without a terminal. The elapsed time shows
  // that they waited, and the processor time below that they slept while doing so.
  EXPECT_GE(took, 290);
  EXPECT_LT(cpuMs, 100.0) << "pollEvent spun on the dead terminal";
  ScreenBuffer screen(80, 25);
  backend->flush(screen);  // writing to it fails quietly
}

}  // namespace
}  // namespace textui

namespace textui {
namespace {

// Keys typed while the program was still starting (an end-to-end script types at
// once) are not thrown away when the terminal is switched to raw mode.
TEST(TerminalBackend, KeysTypedBeforeStartUpAreKept) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  // There is no newline, so the cooked terminal holds the bytes back as an unfinished line.
  // Changing the settings with a flush of pending input would lose them.
  pty.type("\x1b[21~x");  // F10 and a letter, typed into the cooked terminal
  auto backend = TerminalBackend::open(optionsFor(pty));
  ASSERT_TRUE(backend);
  Event e;
  // Both keys must come out decoded and in order, which shows that the held sequence arrived
  // whole.
  ASSERT_TRUE(backend->pollEvent(e, 1000));
  EXPECT_EQ(e.key.keyCode, kbF10);
  ASSERT_TRUE(backend->pollEvent(e, 1000));
  EXPECT_EQ(e.key.charCode, 'x');
}

TEST(TerminalBackend, EscDelayFromTheEnvironment) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  ::setenv("ESCDELAY", "300", 1);
  TerminalOptions o = optionsFor(pty);
  // Replaces the 30 ms of optionsFor by the default value, with which the delay from the
  // environment is expected to count.
  o.escTimeoutMs = KeyDecoder::kDefaultEscTimeoutMs;
  auto backend = TerminalBackend::open(o);
  ::unsetenv("ESCDELAY");
  ASSERT_TRUE(backend);
  pty.type("\x1b");
  Event e;
  // Half of the 300 ms has passed, so there is no event yet. The unfinished Esc has to survive
  // this call, because the next poll delivers it without any new input.
  EXPECT_FALSE(backend->pollEvent(e, 150)) << "decided before ESCDELAY passed";
  ASSERT_TRUE(backend->pollEvent(e, 1000));
  EXPECT_EQ(e.key.keyCode, kbEsc);
}

}  // namespace
}  // namespace textui

namespace textui {
namespace {

// "molvenda > file": with standard input and output redirected the program still
// finds its controlling terminal.
TEST(TerminalBackend, RedirectedStandardDescriptorsUseTheControllingTerminal) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::setsid();
    // Only a session leader without a controlling terminal can acquire one, hence the setsid just
    // before. It also cuts the child off from the terminal the tests were started in.
    if (::ioctl(pty.slave(), TIOCSCTTY, 0) != 0) ::_exit(98);
    int devnull = ::open("/dev/null", O_RDWR);
    ::dup2(devnull, 0);
    ::dup2(devnull, 1);
    TerminalOptions o;  // the standard descriptors
    o.term = "xterm-256color";
    auto backend = TerminalBackend::open(o);
    if (!backend) ::_exit(1);
    ScreenBuffer screen(80, 25);
    screen.putText(0, 0, "TTY", 0x07);
    backend->flush(screen);
    // Called explicitly because _exit would skip the destructor and leave the terminal in raw
    // mode.
    backend.reset();
    ::_exit(0);
  }
  std::string out;
  int status = 0;
  for (int i = 0; i < 400; ++i) {
    out += pty.drain(5);
    if (::waitpid(child, &status, WNOHANG) == child) break;
  }
  out += pty.drain(5);
  ASSERT_TRUE(WIFEXITED(status));
  // 98 means that the set-up in the child failed, 1 that the backend found no terminal.
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(contains(out, "\x1b[?1049h"));
  // Standard output of the child leads to /dev/null, so this text can only have come through the
  // controlling terminal.
  EXPECT_TRUE(contains(out, "TTY"));
}

}  // namespace
}  // namespace textui
