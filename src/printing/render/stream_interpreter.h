// The printer-stream interpreter: the bytes a print job sent, read with the codes of
// the driver that made them, become pages of printed characters, each with the
// attributes the printer had switched on when it struck it. Pure: bytes and codes in,
// pages out; no files, no fonts, no PDF.
//
// What the printer does, and so what is read here:
//   - the driver's codes (longest first where several begin alike): init and reset
//     switch everything off (Pica, draft, no attribute, the default page length);
//     bold, double strike, italic, wide, tall and underline on and off; Pica (10
//     characters per inch) and Elite (12); NLQ and draft; the page length
//     (pageLengthPrefix, one byte with the number of lines, pageLengthSuffix; 0 lines
//     leaves the default); the left margin (leftMarginPrefix, columns, suffix); the
//     form feed. A code is only recognised when it begins with a control byte (0-31,
//     127): a code that begins with a printable character is printed, as the printer
//     would print it. A code that is both the on and the off code of an attribute
//     switches it over.
//   - carriage return (back to the left margin: what follows is printed over what is
//     there), line feed and vertical tab (next line, at the left margin), form feed
//     (next page), backspace (one character back, to print over it), tab (to the next
//     multiple of eight characters);
//   - a line that reaches 13.6 inches (136 Pica characters, the widest carriage)
//     goes on in the next line; the line after the last line of a page begins the next
//     page, as on continuous paper;
//   - every other byte from 32 up is a character of code page 437 (128-255 too: the
//     printer is set to the PC character set); blanks are only kept when underlined.
// Escape sequences the driver does not send are stepped over whole
// (escape_sequences.h) and counted as foreign; they print nothing and change nothing.
// Other control bytes are passed over as the printer passes over them (a text may
// hold them: code page 437 shows glyphs for 1-31).
//
// Characters printed over each other (after a carriage return or a backspace) stay
// apart, both drawn; a character struck again on itself in the same style adds
// nothing; two box-drawing characters become the one that draws both where the code
// page has it (box_characters.h). At most four characters share a place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "printing/printer_driver.h"

namespace printing::render {

// Horizontal positions and widths in 1/120 inch: a Pica character is 12 wide, an
// Elite one 10, a wide one twice as wide.
inline constexpr int unitsPerInch = 120;
inline constexpr int picaWidth = 12;
inline constexpr int eliteWidth = 10;
// The widest line a printer takes (13.6 inches).
inline constexpr int widestLine = 1632;
// Lines are 1/6 inch apart.
inline constexpr int linesPerInch = 6;

enum class Pitch : std::uint8_t { pica, elite };

struct PrintStyle {
  bool bold = false;
  bool doubleStrike = false;
  bool italic = false;
  bool wide = false;
  bool tall = false;  // twice as high: the character stands on its line and the next
  bool underline = false;
  bool nlq = false;   // near letter quality; draft otherwise
  Pitch pitch = Pitch::pica;
  friend bool operator==(const PrintStyle&, const PrintStyle&) = default;
};

struct PrintedChar {
  int x = 0;              // left edge from the start of the line, 1/120 inch
  int width = 0;          // 1/120 inch
  std::uint8_t code = 0;  // code page 437
  PrintStyle style;
  friend bool operator==(const PrintedChar&, const PrintedChar&) = default;
};

struct PrintedLine {
  std::vector<PrintedChar> chars;  // in the order they were struck
  int rightEdge = 0;               // the right edge of the rightmost character
};

struct PrintedPage {
  int length = 0;                 // lines of the page (the page length in effect)
  std::vector<PrintedLine> lines; // from the top; fewer than `length` when the rest is empty
  bool empty() const;
};

struct StreamReading {
  std::vector<PrintedPage> pages;  // none for an empty stream
  // Where the stream does not fit the driver:
  bool startsWithInit = true;   // false: the driver has an init code and the stream does not begin with it
  std::size_t foreignCodes = 0; // escape sequences that are not the driver's codes
  std::size_t firstForeignAt = 0;
  std::string firstForeign;     // that code as it is written: "ESC (", "SO"
  bool truncated = false;       // it ends inside a code, or without the driver's reset code
  std::size_t truncatedAt = 0;  // where the unfinished code begins (the length when the reset is missing)
  int widest = 0;               // the right edge of the widest line, 1/120 inch
};

// Reads a stream with the codes of `driver`; a page is `defaultPageLength` lines
// long until the stream sets its length.
StreamReading interpretStream(std::string_view stream, const PrinterDriver& driver, int defaultPageLength);

// A control byte or an escape sequence as a person writes it: "ESC W", "FF", "ESC 200".
std::string describeCode(std::string_view code);

}  // namespace printing::render
