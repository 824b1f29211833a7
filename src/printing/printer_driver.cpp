/*
 * Supplies the starting ESC/P code table, the length limit and name of each printer function, and
 * the codes that frame attributed text. All of them work by PrinterFunction number, the index into
 * a driver's codes. attributeCodes reads whichever driver it is given, so a loaded one frames text
 * by the same rules as the built-in one.
 */
#include "printing/printer_driver.h"

namespace printing {

std::size_t maxCodeLength(PrinterFunction function) {
  return function == PrinterFunction::initCode || function == PrinterFunction::resetCode ? 100 : 10;
}

std::string_view printerFunctionName(PrinterFunction function) {
  // Indexed by enum value, so the order must follow PrinterFunction exactly; a name left out would
  // shift the later ones and leave an empty view at the end.
  static constexpr std::array<std::string_view, printerFunctionCount> names = {
      "initCode",         "resetCode",        "boldOn",           "boldOff",          "doubleStrikeOn",
      "doubleStrikeOff",  "nlqOn",            "nlqOff",           "italicOn",         "italicOff",
      "wideOn",           "wideOff",          "tallOn",           "tallOff",          "underlineOn",
      "underlineOff",     "picaCode",         "eliteCode",        "pageLengthPrefix", "pageLengthSuffix",
      "leftMarginPrefix", "leftMarginSuffix", "formFeedCode",     "auxiliaryCode"};
  return names[static_cast<std::size_t>(function)];
}

PrinterDriver builtInDriver() {
  constexpr char esc = 27;
  PrinterDriver d;
  using F = PrinterFunction;
  // The brace lists below become strings byte by byte, so a trailing 0 counts: nlqOff is three
  // bytes long. Functions not set here, the two suffixes, stay empty.
  auto set = [&d](F f, std::string bytes) { d.code(f) = std::move(bytes); };
  set(F::initCode, {esc, '@'});
  set(F::resetCode, {esc, '@'});
  set(F::boldOn, {esc, 'E'});
  set(F::boldOff, {esc, 'F'});
  set(F::doubleStrikeOn, {esc, 'G'});
  set(F::doubleStrikeOff, {esc, 'H'});
  set(F::nlqOn, {esc, 'x', 1});
  set(F::nlqOff, {esc, 'x', 0});
  set(F::italicOn, {esc, '4'});
  set(F::italicOff, {esc, '5'});
  set(F::wideOn, {esc, 'W', 1});
  set(F::wideOff, {esc, 'W', 0});
  set(F::tallOn, {esc, 'w', 1});
  set(F::tallOff, {esc, 'w', 0});
  set(F::underlineOn, {esc, '-', 1});
  set(F::underlineOff, {esc, '-', 0});
  set(F::picaCode, {esc, 'P'});
  set(F::eliteCode, {esc, 'M'});
  set(F::pageLengthPrefix, {esc, 'C'});
  set(F::leftMarginPrefix, {esc, 'l'});
  set(F::formFeedCode, {12});
  set(F::auxiliaryCode, {esc, 10});
  return d;
}

AttributeCodes attributeCodes(const PrinterDriver& driver, PrintAttributes attributes) {
  using F = PrinterFunction;
  // Each attribute opens before the ones already open and closes after them.
  struct Pair {
    PrintAttributes bit;
    F on, off;
  };
  static constexpr Pair order[] = {{attrUnderline, F::underlineOn, F::underlineOff},
                                   {attrItalic, F::italicOn, F::italicOff},
                                   {attrBold, F::boldOn, F::boldOff},
                                   {attrShadow, F::doubleStrikeOn, F::doubleStrikeOff},
                                   {attrWide, F::wideOn, F::wideOff},
                                   {attrTall, F::tallOn, F::tallOff}};
  AttributeCodes codes;
  for (const Pair& p : order) {
    if ((attributes & p.bit) == 0) continue;
    // Prepending here and appending below nests the pairs. Underline with bold (0x05) gives start
    // ESC E ESC - 1 and end ESC - 0 ESC F.
    codes.start.insert(0, driver.code(p.on));
    codes.end += driver.code(p.off);
  }
  return codes;
}

}  // namespace printing
