// MV4.COL, the colour and mouse settings: the three application palettes, the
// double-click delay, the button swap, the right button's command, a reserved word
// and whether the info line is shown. Read once at start, written after every
// change made in the colour, mouse and "Statuszeile" dialogs.
//
//   offset size content (little-endian)
//        0   37 signature: the length byte 36 and "MV4 - Farb- und Mauskonfiguration^z1"
//               ("^" and "z" are two ordinary characters)
//       37  136 colour palette: length byte (135) and 135 text attributes
//      173  136 black-and-white palette, the same way
//      309  136 monochrome palette, the same way
//      445    2 double-click delay in timer ticks (55 ms each)
//      447    1 swap buttons: 1 when the left and right button are exchanged
//      448    2 right-button command, signed: 0 none, 1001, 123, 1005 or 117
//      450    2 reserved word, read and written back unchanged
//      452    1 info line: 1 shown
//   total 453 bytes
//
// Reading takes the fields in file order and stops at the first one the file does
// not hold whole; a palette cut short gives the entries it holds. A palette whose
// length byte is below 135 gives that many entries, the others keep their colours.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

inline constexpr std::size_t colourFileSize = 453;
inline constexpr std::size_t colourSignatureSize = 37;
inline constexpr std::size_t paletteEntries = 135;
inline constexpr std::string_view colourSignature = "MV4 - Farb- und Mauskonfiguration^z1";

// The double-click delay the mouse dialog offers, in timer ticks.
inline constexpr int minDoubleClickTicks = 1, maxDoubleClickTicks = 20;
inline constexpr int defaultDoubleClickTicks = 8;

struct ColourSettings {
  // Colour, black-and-white, monochrome: 135 attributes each.
  std::array<std::string, 3> palettes;
  std::uint16_t doubleClickTicks = defaultDoubleClickTicks;
  bool swapButtons = false;
  std::int16_t rightButtonCommand = 117;
  std::uint16_t reserved = 0;
  bool infoLine = true;
  friend bool operator==(const ColourSettings&, const ColourSettings&) = default;
};

std::vector<std::uint8_t> encodeColourFile(const ColourSettings& settings);

enum class ColourFileRead {
  complete,      // every field read
  badSignature,  // not a colour file: nothing taken
  cutShort       // the fields before the end taken (a cut palette in part)
};
// Takes the fields of the file's bytes into `settings`, leaving what the file does
// not hold.
ColourFileRead decodeColourFile(std::span<const std::uint8_t> bytes, ColourSettings& settings);

// The file as the program reads it, with the program's messages: a missing file
// changes nothing and says nothing; a wrong signature gives "Ungültige
// Farbkonfigurationsdatei MV4.COL!"; a file cut short gives the file-error dialog
// (retry reads it again) and keeps what was read.
void loadColourFile(std::string_view dosName, ColourSettings& settings);
// Writes the file whole through the file-error dialog; false when it was given up
// (the file is then as it was before).
bool saveColourFile(std::string_view dosName, const ColourSettings& settings);

}  // namespace app
