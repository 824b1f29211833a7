// Handing the terminal to another program (the external note editor, the shell,
// the documentation formatter) and taking it back: the screen is left (cooked mode,
// the normal screen), the program runs with an argument vector, never through a
// shell, and afterwards the whole screen is drawn again.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_file.h"

namespace common {

struct ExternalProgramResult {
  platform::DosError error = platform::dosOk;  // the program could not be started
  int exitCode = 0;                            // 128 + signal when it was killed
  bool started() const { return error == platform::dosOk; }
};

// What must let go of its files while another program runs (the help file) and
// take them again afterwards. Returns a function that removes the pair.
std::function<void()> addExternalProgramGuard(std::function<void()> before, std::function<void()> after);

// Runs `program` with `parameters` (CP437) and waits for it. `environment` holds
// "NAME=value" entries; nullptr passes on the process's own. Without a running
// application the program simply runs. When it cannot be started and
// `reportFailure` is set, "Fehler bei der Programmausführung!" is shown.
// `whileOutside` runs once the screen has been left, just before the program
// starts (a notice written to the terminal).
ExternalProgramResult runExternalProgram(std::string_view program, const std::vector<std::string>& parameters,
                                         const std::vector<std::string>* environment = nullptr,
                                         bool reportFailure = true,
                                         const std::function<void()>& whileOutside = {});

// A value such as "vim -u NONE" as the program and its leading arguments, split at
// blanks and tabs; double quotes keep blanks inside one argument. Nothing in it is
// interpreted as a shell would.
std::vector<std::string> splitProgramLine(std::string_view line);

}  // namespace common
