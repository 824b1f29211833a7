// Quoting for the files and variables a POSIX shell reads (a start file, a prompt
// command); programs the program starts itself never go through a shell.
#pragma once

#include <string>
#include <string_view>

namespace common {

// A text as one word of a shell command line: as it stands when it holds only
// characters no shell treats specially (letters, digits and "_@+:,./-"), else in
// single quotes, each ' inside written as '\''.
std::string shellWord(std::string_view text);

}  // namespace common
