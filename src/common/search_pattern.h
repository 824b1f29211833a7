// The search pattern of every text search.
//
// In the pattern a user types, "#" stands for any run of characters and "^" for
// exactly one character; "##" is a literal "#" and "#^" a literal "^". Compiled, the
// pattern holds code 0 for "#" and code 1 for "^". A pattern without wildcards matches
// anywhere in the text; with wildcards, the literal parts must follow each other, a
// "^" pinning the next part to one character later; the end of the text need not be
// reached.
#pragma once

#include <string>
#include <string_view>

namespace common {

inline constexpr char patternAnyRun = '\0';
inline constexpr char patternOneChar = '\1';
inline constexpr std::size_t maxPatternLength = 255;

std::string compilePattern(std::string_view text, bool ignoreCase);
bool matchPattern(std::string_view text, std::string_view compiled, bool ignoreCase);

}  // namespace common
