/*
 * Picks the terminal's character set from the locale and turns single CP437 bytes into bytes of
 * that set. charsetFromEnvironment feeds the three locale variables to charsetOfLocale, which
 * looks for known names in the chosen value. glyphBytes goes through Unicode: UTF-8 encodes the
 * character directly, while the 8-bit sets fall back to an ASCII likeness for what they lack.
 */
#include "textui/backend/terminal_charset.h"

#include <cstdlib>

#include "platform/cp437.h"

namespace textui {

namespace {

// Changes only A to Z, so the result does not depend on the C locale in force.
std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool contains(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

// The ASCII stand-in for a graphic character that an 8-bit set lacks.
char asciiOf(char32_t u) {
  switch (u) {
    case U'─': case U'━': case U'┄': case U'┅': case U'┈': case U'┉': return '-';
    case U'═': return '=';
    case U'│': case U'┃': case U'┆': case U'┇': case U'┊': case U'┋': case U'║': return '|';
    case U'▲': case U'↑': return '^';
    case U'▼': case U'↓': return 'v';
    case U'◄': case U'←': return '<';
    case U'►': case U'→': return '>';
    case U'↕': return '|';
    case U'↔': return '-';
    case U'≡': return '=';
    case U'∙': case U'•': return '.';
    case U'░': case U'▒': case U'▓': return ':';
    case U'█': case U'■': case U'▌': case U'▐': return '#';
    case U'▀': case U'▄': return ' ';  // button shadows
    default: break;
  }
  // Reached only by box characters not listed above, such as U+2554, a double corner.
  if (u >= 0x2500 && u <= 0x257F) return '+';  // corners, tees and crossings
  return '?';
}

// Latin-9 replaced these Latin-1 characters (by the euro sign and others).
bool latin9Lacks(char32_t u) {
  switch (u) {
    case 0xA4: case 0xA6: case 0xA8: case 0xB4: case 0xB8: case 0xBC: case 0xBD: case 0xBE: return true;
    default: return false;
  }
}

}  // namespace

TerminalCharset charsetOfLocale(std::string_view lcAll, std::string_view lcCtype, std::string_view lang) {
  std::string_view chosen = !lcAll.empty() ? lcAll : !lcCtype.empty() ? lcCtype : lang;
  std::string l = lowered(chosen);
  if (contains(l, "utf-8") || contains(l, "utf8")) return TerminalCharset::utf8;
  // Must come before the Latin-1 test, since "8859-15" also contains "8859-1".
  if (contains(l, "8859-15") || contains(l, "885915") || contains(l, "@euro")) return TerminalCharset::latin9;
  if (contains(l, "8859-1") || contains(l, "88591") || contains(l, "latin1")) return TerminalCharset::latin1;
  return TerminalCharset::utf8;
}

TerminalCharset charsetFromEnvironment() {
  auto get = [](const char* name) {
    const char* v = std::getenv(name);
    // An unset variable becomes an empty view and so counts the same as one set to nothing: the
    // next in order decides.
    return std::string_view(v != nullptr ? v : "");
  };
  return charsetOfLocale(get("LC_ALL"), get("LC_CTYPE"), get("LANG"));
}

std::string glyphBytes(std::uint8_t cp437, TerminalCharset charset) {
  char32_t u = cp437 == 0 ? U' ' : platform::cp437ToUnicode(cp437, platform::ControlBytes::asGlyphs);
  std::string out;
  if (charset == TerminalCharset::utf8) {
    platform::appendUtf8(out, u);
    return out;
  }
  // Leaves out 0x7F to 0x9F, which are control codes in the 8-bit sets.
  bool printable = (u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u <= 0xFF);
  // Latin-1 bytes equal their code points, and so do Latin-9's outside the eight exceptions. The
  // half sign U+00BD is sent as 0xBD in Latin-1 but becomes "?" in Latin-9.
  if (printable && !(charset == TerminalCharset::latin9 && latin9Lacks(u)))
    out += static_cast<char>(static_cast<unsigned char>(u));
  else
    out += asciiOf(u);
  return out;
}

}  // namespace textui
