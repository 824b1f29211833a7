// The message for a program directory that is not there (an installation whose
// shipped files were removed, an MV4DIR naming nothing): without it the program has
// no calendars, printer drivers, hints or help, and says so once at the start. The
// text fits the message box: the path may take two of its four lines.
#pragma once

#include <string>

namespace app {

// The message (CP437, message-box form), or empty when the directory is there.
std::string missingProgramDirectoryMessage();

}  // namespace app
