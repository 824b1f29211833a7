// The file-error dialog: "Datei <name>: <error text>! - " and the centred
// "Wiederholen?" as an error message with "~J~a", "~N~ein" and "Zurück".
#pragma once

#include <string_view>

#include "platform/dos_file.h"

namespace common {

// retryAnswer for "~J~a", giveUpAnswer for "~N~ein", "Zurück" and Esc.
int showFileErrorDialog(std::string_view fileName, platform::DosError code);

// Lets the framework's own failures speak through the current Prompter: stream
// errors become the file-error dialog with the stream's file name (retry repeats
// the transfer), list errors the error "Listenfehler!" with "O~K~", and an editor
// that runs out of buffer the application's out-of-memory report.
void routeFrameworkErrorsToPrompter();

}  // namespace common
