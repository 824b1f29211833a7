// Text from outside (UTF-8) into code page 437 so that it stays readable: characters
// that code page 437 lacks get a replacement ("€" becomes "EUR", typographic quotes
// become '"' and "'", dashes "-", accented letters their base letter), line ends and
// tabs become blanks in one-line texts, anything else a "?".
#pragma once

#include <string>
#include <string_view>

namespace exchange {

// One line of text (an appointment's text): control characters become blanks.
std::string readableLine(std::string_view utf8);
// A text of several lines (a note): line ends become CR LF, tabs stay.
std::string readableLines(std::string_view utf8);

// The text cut to its first `limit` characters; true when something was cut.
bool cutText(std::string& text, std::size_t limit);

}  // namespace exchange
