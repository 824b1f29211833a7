// What a terminal takes as characters: UTF-8 (the usual case, and the choice when
// the locale says nothing clear), or the 8-bit Latin-1 / Latin-9 sets of an
// ISO-8859-1 or -15 locale. On an 8-bit terminal each CP437 byte is shown as its
// Latin character where the set has one, the line and block graphics as ASCII
// (frames as "+", "-", "=", "|"), anything else as "?".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace textui {

enum class TerminalCharset { utf8, latin1, latin9 };

// From the locale variables in their order of precedence (LC_ALL, LC_CTYPE, LANG):
// the first one that is set decides.
TerminalCharset charsetOfLocale(std::string_view lcAll, std::string_view lcCtype, std::string_view lang);
TerminalCharset charsetFromEnvironment();

// The bytes that show a CP437 byte on a terminal of that set (byte 0 is a blank).
std::string glyphBytes(std::uint8_t cp437, TerminalCharset charset);

}  // namespace textui
