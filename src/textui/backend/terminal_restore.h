// Puts the terminal back the way the program found it on every way out: the normal
// end, exit() (atexit) and death by signal (SIGSEGV, SIGABRT, SIGTERM, SIGHUP,
// SIGINT, ...: restore, then the signal's default action; a program that defers
// SIGHUP, SIGTERM and SIGINT to wind up first, platform/termination.h, gives the
// terminal back on its own way out). A stop signal (SIGTSTP)
// restores, stops, and on continuing takes the terminal again and asks for a repaint.
// Everything a signal handler touches is fixed storage written before it is armed.
#pragma once

#include <string_view>
#include <termios.h>

namespace textui::terminal_restore {

// Records how to take and how to give back the terminal (its settings on `inputFd`,
// the enter and leave controls written to `outputFd`), installs the handlers (once
// per process) and takes the terminal.
bool arm(int inputFd, int outputFd, const termios& original, const termios& raw, std::string_view enterBytes,
         std::string_view leaveBytes);
// Gives the terminal back now (idempotent) and disarms.
void restore();
// Takes the terminal again after restore(): raw mode and the enter bytes; arms.
void reenter();
bool armed();

// A descriptor that becomes readable when SIGWINCH or SIGCONT arrived; read it empty
// with takeWakeups, which reports which of them came.
int wakeupFd();
struct Wakeups {
  bool resized = false;
  bool continued = false;
};
Wakeups takeWakeups();

}  // namespace textui::terminal_restore
