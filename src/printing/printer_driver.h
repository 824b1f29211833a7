// The printer driver: what the printer is sent for a font, a print quality, a text
// attribute or a new page, as 24 byte strings (the printer functions). The program
// starts with the built-in driver for the ESC control codes of 9- and 24-pin
// dot-matrix printers; a driver file (.Q7P, driver_file.h) replaces it.
//
// The codes stay readable by name and by number, so that a reader of the printer
// stream (a renderer) can tell the driver's codes from printed text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace printing {

// The printer functions, in the order a driver file lists them.
enum class PrinterFunction : std::uint8_t {
  initCode,          // first string of every print job
  resetCode,         // last string of every print job, after the form feed
  boldOn,            // attribute "Fett"
  boldOff,
  doubleStrikeOn,    // attribute "Schatten"
  doubleStrikeOff,
  nlqOn,             // print quality "NLQ"
  nlqOff,            // print quality "Draft"
  italicOn,          // attribute "Kursiv"
  italicOff,
  wideOn,            // attribute "Breit"
  wideOff,
  tallOn,            // attribute "Hoch"
  tallOff,
  underlineOn,       // attribute "Unterstrichen"
  underlineOff,
  picaCode,          // font "Pica"
  eliteCode,         // font "Elite"
  pageLengthPrefix,  // page length: before the byte with the number of lines
  pageLengthSuffix,  // page length: after it
  leftMarginPrefix,  // kept, never sent: margins are made with blanks
  leftMarginSuffix,
  formFeedCode,      // new page
  auxiliaryCode,     // never sent; only whether it is empty counts
};

inline constexpr std::size_t printerFunctionCount = 24;

// Init and reset hold up to 100 bytes, every other function up to 10.
std::size_t maxCodeLength(PrinterFunction function);
// The function's name as written above ("initCode").
std::string_view printerFunctionName(PrinterFunction function);

struct PrinterDriver {
  // The codes by function number (the order of PrinterFunction).
  std::array<std::string, printerFunctionCount> codes;

  const std::string& code(PrinterFunction f) const { return codes[static_cast<std::size_t>(f)]; }
  std::string& code(PrinterFunction f) { return codes[static_cast<std::size_t>(f)]; }

  friend bool operator==(const PrinterDriver&, const PrinterDriver&) = default;
};

// The built-in driver (ESC/P): init and reset ESC @, bold ESC E/F, double strike
// ESC G/H, NLQ ESC x 1/0, italic ESC 4/5, wide ESC W 1/0, tall ESC w 1/0, underline
// ESC - 1/0, pica ESC P, elite ESC M, page length ESC C n, left margin ESC l, form
// feed 12, auxiliary ESC 10.
PrinterDriver builtInDriver();

// A set of text attributes, one bit each: 0 "Unterstrichen", 1 "Kursiv", 2 "Fett",
// 3 "Schatten" (double strike), 4 "Breit", 5 "Hoch".
using PrintAttributes = std::uint8_t;
inline constexpr PrintAttributes attrUnderline = 0x01, attrItalic = 0x02, attrBold = 0x04, attrShadow = 0x08,
                                 attrWide = 0x10, attrTall = 0x20;

struct AttributeCodes {
  std::string start, end;
};

// The codes around a text printed with the attributes: start opens them (tall, wide,
// shadow, bold, italic, underline), end closes them in the reverse order. Both are
// empty for no attribute.
AttributeCodes attributeCodes(const PrinterDriver& driver, PrintAttributes attributes);

}  // namespace printing
