// Running another program and waiting for it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_file.h"

namespace platform {

// Runs a program with arguments (CP437 texts, handed over as an argument vector,
// never through a shell) and waits for its end. The program is a DOS name
// ("C:\BIN\EDIT", "..\x"), a host path (starting with "/"), or a bare name looked up
// along the host PATH. `environment` holds
// "NAME=value" entries; nullptr passes on the process's own environment.
// exitCode receives the exit code (128 + the signal number when it was killed).
// Returns dosFileNotFound when the program cannot be found or started.
DosError runProgram(std::string_view program, const std::vector<std::string>& arguments,
                    const std::vector<std::string>* environment, int& exitCode);

// A program started to take bytes on its standard input (a print spooler).
struct StartedProgram {
  int pid = -1;
  int input = -1;  // the write end of its standard input (close-on-exec), owned by the caller
};

// Starts a program, found as runProgram finds it and with the process's own
// environment, whose standard input is a new pipe; outputFd and errorFd (when not
// negative) become its standard output and error. It does not wait for the program.
// Returns dosFileNotFound when the program cannot be found or started.
DosError startProgramWithInput(std::string_view program, const std::vector<std::string>& arguments,
                               int outputFd, int errorFd, StartedProgram& started);

// Runs a program, found as runProgram finds it and with the process's own environment,
// and waits at most limitMs for it. It reads nothing (standard input is /dev/null),
// writes to our standard output and error, and runs in a process group of its own
// with every signal unblocked and at its default, whatever the caller blocks. One
// that takes longer is stopped together with what it started in its group (SIGTERM,
// a second later SIGKILL); `timedOut` tells so. exitCode as for runProgram.
// Returns dosFileNotFound when the program cannot be found or started.
DosError runProgramWithTimeLimit(std::string_view program, const std::vector<std::string>& arguments, int limitMs,
                                 int& exitCode, bool& timedOut);

// Waits at most timeoutMs for a started program to end and gives its exit code
// (128 + the signal number when it was killed). One that does not end in time is
// stopped (SIGTERM, then SIGKILL) and the result is false.
bool waitForProgram(int pid, int timeoutMs, int& exitCode);

}  // namespace platform
