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

}  // namespace platform
