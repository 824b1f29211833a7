/*
 * Turns UTF-8 into code page 437 one character at a time. Each decoded character is tried in turn
 * as a broken sequence, a line end, a tab, a control character, an entry of the replacement table
 * and a code page 437 character, and the first case that fits decides the output. The one-line and
 * the many-line form share this loop and differ only in line ends and tabs. Cutting to a length is
 * a separate step for the converted text, as a conversion can lengthen it.
 */
#include "exchange/readable_text.h"

#include <array>
#include <utility>

#include "platform/cp437.h"

namespace exchange {

namespace {

// The views point at string literals and so stay valid for the whole run. One character may become
// several, as U+00BE becomes "3/4".
struct Replacement {
  char32_t from;
  std::string_view to;
};

// Characters without a code page 437 form, and what they become.
constexpr std::array replacements{
    Replacement{0x20AC, "EUR"}, Replacement{0x201C, "\""}, Replacement{0x201D, "\""},
    Replacement{0x201E, "\""},  Replacement{0x201F, "\""}, Replacement{0x2033, "\""},
    Replacement{0x2018, "'"},   Replacement{0x2019, "'"},  Replacement{0x201A, "'"},
    Replacement{0x201B, "'"},   Replacement{0x2032, "'"},  Replacement{0x00B4, "'"},
    Replacement{0x0060, "`"},   Replacement{0x2039, "<"},  Replacement{0x203A, ">"},
    Replacement{0x2010, "-"},   Replacement{0x2011, "-"},  Replacement{0x2012, "-"},
    Replacement{0x2013, "-"},   Replacement{0x2014, "-"},  Replacement{0x2015, "-"},
    Replacement{0x2212, "-"},   Replacement{0x00AD, ""},   Replacement{0x2026, "..."},
    Replacement{0x2022, "*"},   Replacement{0x00A0, " "},  Replacement{0x2002, " "},
    Replacement{0x2003, " "},   Replacement{0x2009, " "},  Replacement{0x202F, " "},
    Replacement{0x200B, ""},    Replacement{0xFEFF, ""},   Replacement{0x00A9, "(C)"},
    Replacement{0x00AE, "(R)"}, Replacement{0x2122, "TM"}, Replacement{0x00D7, "x"},
    Replacement{0x00B3, "3"},   Replacement{0x00B9, "1"},  Replacement{0x00BE, "3/4"},
    Replacement{0x00C0, "A"},   Replacement{0x00C1, "A"},  Replacement{0x00C2, "A"},
    Replacement{0x00C3, "A"},   Replacement{0x00C8, "E"},  Replacement{0x00CA, "E"},
    Replacement{0x00CB, "E"},   Replacement{0x00CC, "I"},  Replacement{0x00CD, "I"},
    Replacement{0x00CE, "I"},   Replacement{0x00CF, "I"},  Replacement{0x00D0, "D"},
    Replacement{0x00D2, "O"},   Replacement{0x00D3, "O"},  Replacement{0x00D4, "O"},
    Replacement{0x00D5, "O"},   Replacement{0x00D8, "O"},  Replacement{0x00D9, "U"},
    Replacement{0x00DA, "U"},   Replacement{0x00DB, "U"},  Replacement{0x00DD, "Y"},
    Replacement{0x00DE, "Th"},  Replacement{0x00E3, "a"},  Replacement{0x00F0, "d"},
    Replacement{0x00F5, "o"},   Replacement{0x00F8, "o"},  Replacement{0x00FD, "y"},
    Replacement{0x00FE, "th"},  Replacement{0x0152, "OE"}, Replacement{0x0153, "oe"},
    Replacement{0x0160, "S"},   Replacement{0x0161, "s"},  Replacement{0x017D, "Z"},
    Replacement{0x017E, "z"},   Replacement{0x0178, "Y"},  Replacement{0x010C, "C"},
    Replacement{0x010D, "c"},   Replacement{0x0106, "C"},  Replacement{0x0107, "c"},
    Replacement{0x0141, "L"},   Replacement{0x0142, "l"},  Replacement{0x0150, "O"},
    Replacement{0x0151, "o"},   Replacement{0x0170, "U"},  Replacement{0x0171, "u"},
    Replacement{0x011A, "E"},   Replacement{0x011B, "e"},  Replacement{0x0158, "R"},
    Replacement{0x0159, "r"},   Replacement{0x0147, "N"},  Replacement{0x0148, "n"},
    Replacement{0x0143, "N"},   Replacement{0x0144, "n"},  Replacement{0x015A, "S"},
    Replacement{0x015B, "s"},   Replacement{0x0179, "Z"},  Replacement{0x017A, "z"},
    Replacement{0x017B, "Z"},   Replacement{0x017C, "z"},  Replacement{0x0104, "A"},
    Replacement{0x0105, "a"},   Replacement{0x0118, "E"},  Replacement{0x0119, "e"},
    Replacement{0x010E, "D"},   Replacement{0x010F, "d"},  Replacement{0x0164, "T"},
    Replacement{0x0165, "t"},   Replacement{0x016E, "U"},  Replacement{0x016F, "u"},
    Replacement{0x0100, "A"},   Replacement{0x0101, "a"},  Replacement{0x0112, "E"},
    Replacement{0x0113, "e"},   Replacement{0x012A, "I"},  Replacement{0x012B, "i"},
    Replacement{0x014C, "O"},   Replacement{0x014D, "o"},  Replacement{0x016A, "U"},
    Replacement{0x016B, "u"},   Replacement{0x011E, "G"},  Replacement{0x011F, "g"},
    Replacement{0x0130, "I"},   Replacement{0x0131, "i"},  Replacement{0x015E, "S"},
    Replacement{0x015F, "s"},
};

// A linear search in which "?" means that the table has no entry; convert() relies on that, so no
// entry may have "?" as its replacement.
std::string_view replacementOf(char32_t cp) {
  for (const Replacement& r : replacements)
    if (r.from == cp) return r.to;
  return "?";
}

std::string convert(std::string_view utf8, bool lines) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    // Moves i past the character. Nothing else in the loop does, so it has to advance on a broken
    // sequence too, or the loop would not end.
    char32_t cp = platform::cp437_detail::decodeUtf8(utf8.data(), utf8.size(), i);
    if (cp == 0xFFFFFFFF) {  // not UTF-8 at all
      out += '?';
      continue;
    }
    if (cp == '\r' || cp == '\n') {
      // In a one-line text each of the two characters counts, so CR LF becomes two blanks.
      if (!lines) {
        out += ' ';
      } else if (cp == '\n' || i >= utf8.size() || utf8[i] != '\n') {
        // A CR directly before an LF writes nothing and leaves the line end to the LF. In "a\r\nb"
        // i already points at the LF when the CR is handled, so one CR LF comes out, not two.
        out += "\r\n";  // LF, CR LF and a lone CR all end a line
      }
      continue;
    }
    if (cp == '\t' && lines) {
      out += '\t';
      continue;
    }
    if (cp < 0x20 || cp == 0x7F) {
      out += ' ';
      continue;
    }
    // Replacements first: some of these have a glyph among the control bytes.
    std::string_view r = replacementOf(cp);
    // Plain ASCII has no entry and is below 0x80, so it skips this block and is copied as it is; a
    // real question mark takes that way too. U+20AC has an entry and becomes "EUR"; U+00E9 has
    // none and becomes the single byte 0x82.
    if (r != "?" || cp >= 0x80) {
      int b = platform::unicodeToCp437(cp);
      // Bytes below 0x20 and 0x7F have glyphs in code page 437 but act as control characters in a
      // text, so such a character becomes "?" instead.
      if (r == "?" && b >= 0x20 && b != 0x7F) {
        out += static_cast<char>(b);
      } else {
        out += r;
      }
      continue;
    }
    out += static_cast<char>(cp);
  }
  return out;
}

}  // namespace

std::string readableLine(std::string_view utf8) { return convert(utf8, false); }
std::string readableLines(std::string_view utf8) { return convert(utf8, true); }

// Counts bytes, which equal characters only in converted text; in UTF-8 the cut could split a
// character. A text of exactly `limit` bytes stays whole and gives false.
bool cutText(std::string& text, std::size_t limit) {
  if (text.size() <= limit) return false;
  text.resize(limit);
  return true;
}

}  // namespace exchange
