#include "platform/termination.h"

#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kSignals[] = {SIGHUP, SIGTERM, SIGINT, SIGQUIT};

// Changed only outside signal handlers; the handler only reads it.
volatile std::sig_atomic_t g_deferrals = 0;
volatile std::sig_atomic_t g_noted = 0;
struct sigaction g_before[NSIG];
bool g_installed = false;

bool isTerminationSignal(int signal) {
  for (int s : kSignals)
    if (s == signal) return true;
  return false;
}

void endByDefaultAction(int signal) {
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal);
  ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  ::raise(signal);
  ::_exit(128 + signal);  // only when the default action did not end the program
}

void onSignal(int signal) {
  if (deferTerminationSignal(signal)) return;
  // No deferral: whatever was there before.
  const struct sigaction& before = g_before[signal];
  if (before.sa_handler == SIG_IGN) return;
  if (before.sa_handler != SIG_DFL && (before.sa_flags & SA_SIGINFO) == 0) {
    before.sa_handler(signal);
    return;
  }
  endByDefaultAction(signal);
}

void install() {
  if (g_installed) return;
  g_installed = true;
  for (int s : kSignals) {
    struct sigaction old {};
    ::sigaction(s, nullptr, &old);
    g_before[s] = old;
    if (old.sa_handler == SIG_IGN) continue;  // ignored on purpose (nohup): stays so
    struct sigaction mine {};
    mine.sa_handler = onSignal;
    sigemptyset(&mine.sa_mask);
    for (int other : kSignals) sigaddset(&mine.sa_mask, other);
    // Slow calls go on; poll() and the waits that care are interrupted all the same.
    mine.sa_flags = SA_RESTART;
    ::sigaction(s, &mine, nullptr);
  }
}

}  // namespace

TerminationDeferral::TerminationDeferral() {
  install();
  g_deferrals = g_deferrals + 1;
}

TerminationDeferral::~TerminationDeferral() {
  g_deferrals = g_deferrals - 1;
  if (g_deferrals == 0) endByNotedTermination();
}

int notedTermination() { return g_noted; }

void endByNotedTermination() {
  if (g_noted != 0) endByDefaultAction(g_noted);
}

bool deferTerminationSignal(int signal) {
  if (g_deferrals <= 0 || !isTerminationSignal(signal)) return false;
  if (g_noted == 0) g_noted = signal;
  return true;
}

}  // namespace platform
