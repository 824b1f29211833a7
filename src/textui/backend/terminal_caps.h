// What a terminal can do and the strings that make it do it, read once from its
// terminfo entry (or the built-in ANSI/xterm set when the entry is unknown), so the
// rest of the backend never looks at terminfo itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "textui/keys.h"

namespace textui {

struct TerminalCaps {
  std::string name;
  int colours = 8;           // 0: none
  bool directColour = false;  // takes 24-bit colours (terminfo's RGB or Tc)
  bool autoMargins = true;   // writing the last column wraps
  bool lateWrap = true;      // ... but only when the next character comes (xenl)
  bool mouse = true;         // understands the xterm mouse modes

  std::string clearScreen, resetAttributes, bold, blink, reverse, underline, invisible;
  std::string hideCursor, showCursor, bigCursor;
  std::string enterAltScreen, leaveAltScreen, keypadOn, keypadOff;
  std::string marginsOff, marginsOn;
  std::string alert;
  std::string foreground[16], background[16];  // ANSI colour numbers 0-15
  std::string setForeground, setBackground;    // terminfo's setaf and setab, for more colours
  // DECSCUSR-style cursor shape: the strings for the block and the underline cursor
  // and the reset; empty when the terminal has no such control.
  std::string cursorBlock, cursorUnderline, cursorReset;

  // A key string the terminal sends, as terminfo names it.
  struct KeyString {
    std::string bytes;
    KeyCode code;
    std::uint8_t modifiers;
  };
  std::vector<KeyString> keys;

  // The cursor motion to row, column (0-based).
  std::string cursorAddress(int row, int col) const;
  // What sets a colour (attribute_map.h: ANSI 0-15, a 256-colour palette entry, or
  // kDirectColour | 0xRRGGBB); empty for -1 and for what the terminal cannot show.
  std::string colourString(int colour, bool isBackground) const;

  // The built-in set: an xterm-compatible terminal with 16 colours.
  static TerminalCaps ansi();

  std::string cupFormat;  // terminfo's cup when it is not the ANSI form
};

// Reads the terminfo entry `term` for the terminal on `fd`. False (and `caps` left
// unchanged) when there is no such entry.
bool loadTerminfoCaps(const std::string& term, int fd, TerminalCaps& caps);

// A terminfo string without its padding ("$<5>"), which is a delay, not text.
std::string withoutPadding(std::string_view capability);

}  // namespace textui
