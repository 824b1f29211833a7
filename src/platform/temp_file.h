// A new file with a name of its own in a directory (the create-unique-file service).
#pragma once

#include <string>
#include <string_view>

#include "platform/dos_file.h"

namespace platform {

// Creates a file that did not exist, named by eight hexadecimal digits, in the
// directory (a DOS name; empty = the current directory); it is left open in `file`
// and its absolute DOS name is put into `dosName`.
DosError createUniqueFile(std::string_view dosDirectory, DosFile& file, std::string& dosName);

}  // namespace platform
