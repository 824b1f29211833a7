// Ending the way that loses nothing when the program is told to end (SIGHUP: the
// terminal was closed; SIGTERM; SIGINT; SIGQUIT).
//
// While a TerminationDeferral lives, such a signal does not end the program at once:
// it is noted, blocking waits for input (poll, a terminal read) are interrupted, and
// the program ends at a point where nothing is lost: its event loop asks
// notedTermination() and winds up (files closed, copies removed, terminal given
// back), then calls endByNotedTermination(); where nobody asks, the last deferral to
// go ends the program. Either way it ends by the signal's own default action, so the
// caller sees how it ended. Without a deferral the signals act as before.
//
//     platform::TerminationDeferral whileWriting;   // e.g. held with a writer's lock
#pragma once

namespace platform {

class TerminationDeferral {
 public:
  TerminationDeferral();
  // The last one to go ends the program when a signal was noted meanwhile.
  ~TerminationDeferral();
  TerminationDeferral(const TerminationDeferral&) = delete;
  TerminationDeferral& operator=(const TerminationDeferral&) = delete;
};

// The signal noted while a deferral lived; 0 when none.
int notedTermination();

// Ends the program by the noted signal's default action (nothing when none was noted).
void endByNotedTermination();

// For a signal handler of another layer (the terminal's restore on a fatal signal):
// true, and the signal noted, when it is one of these and a deferral lives, so that
// the handler leaves the ending to the program. Async-signal-safe.
bool deferTerminationSignal(int signal);

}  // namespace platform
