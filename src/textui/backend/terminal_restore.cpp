#include "textui/backend/terminal_restore.h"

#include "platform/termination.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace textui::terminal_restore {

namespace {

constexpr std::size_t kMaxBytes = 1024;

struct State {
  int inputFd = -1;
  int fd = -1;  // output
  termios original{};
  termios raw{};
  char enter[kMaxBytes];
  std::size_t enterLength = 0;
  char leave[kMaxBytes];
  std::size_t leaveLength = 0;
};
State g_state;
volatile std::sig_atomic_t g_armed = 0;
bool g_installed = false;
int g_pipe[2] = {-1, -1};

constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGTERM, SIGHUP, SIGINT, SIGQUIT,
                                 SIGBUS,  SIGFPE,  SIGILL,  SIGPIPE};
struct sigaction g_previous[65];

void writeAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

// Async-signal-safe: write() and tcsetattr() only.
void restoreFromSignal() {
  if (!g_armed) return;
  g_armed = 0;
  writeAll(g_state.fd, g_state.leave, g_state.leaveLength);
  // Unread input (mouse reports, keys) is dropped rather than left for the shell.
  ::tcsetattr(g_state.inputFd, TCSAFLUSH, &g_state.original);
}

void reenterFromSignal() {
  // Keys typed before the program took the terminal stay readable.
  ::tcsetattr(g_state.inputFd, TCSADRAIN, &g_state.raw);
  writeAll(g_state.fd, g_state.enter, g_state.enterLength);
  g_armed = 1;
}

void wake(char what) {
  if (g_pipe[1] >= 0) {
    int saved = errno;
    [[maybe_unused]] ssize_t ignored = ::write(g_pipe[1], &what, 1);
    errno = saved;
  }
}

void onFatal(int sig) {
  // A program that winds up by itself first (files to close) gives the terminal
  // back on its way out.
  if (platform::deferTerminationSignal(sig)) return;
  restoreFromSignal();
  // Back to the action that was there before us (usually the default) and again.
  ::sigaction(sig, &g_previous[sig], nullptr);
  ::raise(sig);
}

void onStop(int sig) {
  const bool wasArmed = g_armed != 0;
  restoreFromSignal();
  struct sigaction dfl{};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(sig, &dfl, nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, sig);
  ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  ::raise(sig);  // stops here until SIGCONT
  struct sigaction again{};
  again.sa_handler = onStop;
  sigemptyset(&again.sa_mask);
  ::sigaction(sig, &again, nullptr);
  if (wasArmed) {
    reenterFromSignal();
    wake('c');
  }
}

void onWinch(int) { wake('w'); }

void atExit() { restoreFromSignal(); }

void install() {
  if (g_installed) return;
  g_installed = true;
  if (::pipe(g_pipe) == 0) {
    for (int fd : g_pipe) {
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
      ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  for (int sig : kFatalSignals) {
    struct sigaction old{};
    ::sigaction(sig, nullptr, &old);
    g_previous[sig] = old;
    // A signal someone chose to ignore (nohup) or to handle stays theirs, except
    // that a handler of their own still runs after our restore.
    if (old.sa_handler == SIG_IGN) continue;
    if (sig == SIGPIPE) continue;  // a write error is reported, not fatal
    struct sigaction sa{};
    sa.sa_handler = onFatal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_NODEFER;
    ::sigaction(sig, &sa, nullptr);
  }
  struct sigaction stop{};
  stop.sa_handler = onStop;
  sigemptyset(&stop.sa_mask);
  ::sigaction(SIGTSTP, &stop, nullptr);
  struct sigaction winch{};
  winch.sa_handler = onWinch;
  sigemptyset(&winch.sa_mask);
  winch.sa_flags = SA_RESTART;
  ::sigaction(SIGWINCH, &winch, nullptr);
  std::atexit(atExit);
}

}  // namespace

bool arm(int inputFd, int outputFd, const termios& original, const termios& raw, std::string_view enterBytes,
         std::string_view leaveBytes) {
  if (enterBytes.size() > kMaxBytes || leaveBytes.size() > kMaxBytes) return false;
  g_armed = 0;
  g_state.inputFd = inputFd;
  g_state.fd = outputFd;
  g_state.original = original;
  g_state.raw = raw;
  std::memcpy(g_state.enter, enterBytes.data(), enterBytes.size());
  g_state.enterLength = enterBytes.size();
  std::memcpy(g_state.leave, leaveBytes.data(), leaveBytes.size());
  g_state.leaveLength = leaveBytes.size();
  install();
  // A stop or a fatal signal between the enter bytes and the armed mark would find
  // the terminal taken but not armed, and leave it raw: they wait until both are done.
  sigset_t all, old;
  sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, &old);
  reenterFromSignal();
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
  return true;
}

void restore() {
  // Blocks the signals that touch the state while it is used.
  sigset_t all, old;
  sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, &old);
  restoreFromSignal();
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
}

void reenter() {
  sigset_t all, old;
  sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, &old);
  if (!g_armed && g_state.fd >= 0) reenterFromSignal();
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
}

bool armed() { return g_armed != 0; }

int wakeupFd() { return g_pipe[0]; }

Wakeups takeWakeups() {
  Wakeups w;
  if (g_pipe[0] < 0) return w;
  char buf[64];
  for (;;) {
    ssize_t n = ::read(g_pipe[0], buf, sizeof buf);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      if (buf[i] == 'w') w.resized = true;
      if (buf[i] == 'c') w.continued = true;
    }
  }
  return w;
}

}  // namespace textui::terminal_restore
