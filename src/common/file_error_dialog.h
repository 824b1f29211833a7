// The file-error dialog: "Datei <name>: <error text>! - " and the centred
// "Wiederholen?" as an error message with "~J~a", "~N~ein" and "Zurück".
#pragma once

#include <string_view>

#include "platform/dos_file.h"

namespace common {

// retryAnswer for "~J~a", giveUpAnswer for "~N~ein", "Zurück" and Esc.
int showFileErrorDialog(std::string_view fileName, platform::DosError code);

}  // namespace common
