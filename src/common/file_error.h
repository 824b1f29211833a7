// The texts of DOS and run-time error codes, and the message of the file-error dialog.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos_file.h"

namespace common {

// The German text of an error code; a code without a text gives "<code> (Unbekannter Fehler)".
std::string fileErrorText(platform::DosError code);

// "Datei <name>: <text>! - ", a line break and the centred "Wiederholen?" (CP437, with
// the control characters 13 and 3). The error text is cut to 46 characters.
std::string fileErrorMessage(std::string_view fileName, platform::DosError code);

inline constexpr std::size_t maxFileErrorTextLength = 46;

}  // namespace common
