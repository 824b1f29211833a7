/*
 * Collects what a terminal can do into one TerminalCaps value and later turns colours and
 * positions into the strings to send. loadTerminfoCaps makes the requested terminfo entry current,
 * reads each capability through capString, which strips padding, fills a local copy and then puts
 * the earlier entry back. ansi() gives a fixed set that needs no terminfo at all. colourString and
 * cursorAddress work from the stored strings alone, and an empty string stands throughout for
 * something the terminal does not offer.
 */
#include "textui/backend/terminal_caps.h"

#include "textui/backend/attribute_map.h"

#include <cstring>

// term.h defines many lower-case macros; nothing but this file includes it.
#include <curses.h>
#include <term.h>

namespace textui {

// Copies the text and leaves out well-formed delays: "a$<5>b" becomes "ab". A "$<" without a
// closing ">", with nothing between the brackets, or with characters other than digits, ".", "*"
// and "/" is no delay and stays as text.
std::string withoutPadding(std::string_view capability) {
  // "$<5>", "$<2*>", "$<3.5/>": delays for terminals of old that need time after a
  // command. We never send them as text; modern terminals need no delay.
  std::string out;
  out.reserve(capability.size());
  for (std::size_t i = 0; i < capability.size(); ++i) {
    if (capability[i] == '$' && i + 1 < capability.size() && capability[i + 1] == '<') {
      std::size_t end = capability.find('>', i + 2);
      if (end != std::string_view::npos &&
          capability.substr(i + 2, end - i - 2).find_first_not_of("0123456789.*/") == std::string_view::npos &&
          end > i + 2) {
        // Stops on the ">" itself; the loop's own increment then moves past it.
        i = end;
        continue;
      }
    }
    out += capability[i];
  }
  return out;
}

namespace {

// Terminfo counts rows and columns from 0, the ANSI sequence from 1, so (12, 34) gives ESC[13;35H.
// Even two eleven-character numbers need only 27 bytes with the terminator, so the buffer cannot
// cut the text short.
std::string ansiCup(int row, int col) {
  char buf[32];
  int n = std::snprintf(buf, sizeof buf, "\x1b[%d;%dH", row + 1, col + 1);
  return std::string(buf, static_cast<std::size_t>(n > 0 ? n : 0));
}

std::string capString(const char* id) {
  char* s = tigetstr(const_cast<char*>(id));
  // tigetstr answers null for a capability the entry lacks and (char*)-1 for a name that is no
  // string capability. Both become the empty string, so callers have one test for "not there".
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return withoutPadding(s);
}

std::string expand(const std::string& format, long a) {
  if (format.empty()) return {};
  // tiparm returns storage that its next call may overwrite. The copy into a std::string lets
  // callers hold two results at once, as the cup comparison in loadTerminfoCaps does.
  char* s = tiparm(format.c_str(), a);
  return s ? std::string(s) : std::string();
}

std::string expand(const std::string& format, long a, long b) {
  if (format.empty()) return {};
  char* s = tiparm(format.c_str(), a, b);
  return s ? std::string(s) : std::string();
}

void addFunctionKeys(TerminalCaps& caps) {
  // kf1-kf12 plain, then Shift, Ctrl, Ctrl+Shift and Alt in blocks of twelve,
  // as xterm-style terminfo entries number them.
  static constexpr KeyCode kPlain[12] = {kbF1, kbF2, kbF3, kbF4, kbF5,  kbF6,
                                         kbF7, kbF8, kbF9, kbF10, kbF11, kbF12};
  static constexpr KeyCode kShift[12] = {kbShiftF1, kbShiftF2, kbShiftF3, kbShiftF4,
                                         kbShiftF5, kbShiftF6, kbShiftF7, kbShiftF8,
                                         kbShiftF9, kbShiftF10, kbShiftF11, kbShiftF12};
  static constexpr KeyCode kCtrl[12] = {kbCtrlF1, kbCtrlF2, kbCtrlF3, kbCtrlF4,
                                        kbCtrlF5, kbCtrlF6, kbCtrlF7, kbCtrlF8,
                                        kbCtrlF9, kbCtrlF10, kbCtrlF11, kbCtrlF12};
  static constexpr KeyCode kAlt[12] = {kbAltF1, kbAltF2, kbAltF3, kbAltF4, kbAltF5,  kbAltF6,
                                       kbAltF7, kbAltF8, kbAltF9, kbAltF10, kbAltF11, kbAltF12};
  for (int n = 1; n <= 63; ++n) {
    char id[8];
    std::snprintf(id, sizeof id, "kf%d", n);
    std::string s = capString(id);
    if (s.empty()) continue;
    // For kf14, block is 1 and k is 1: Shift+F2. For kf63, block is 5 and k is 2, so the default
    // case makes it Alt+Shift+F3.
    int block = (n - 1) / 12, k = (n - 1) % 12;
    KeyCode code = kPlain[k];
    std::uint8_t mods = 0;
    switch (block) {
      case 0: break;
      case 1: code = kShift[k]; mods = kbShiftMask; break;
      case 2: code = kCtrl[k]; mods = kbCtrlMask; break;
      // Ctrl+Shift shares the Ctrl key codes; only the modifier bits tell the two blocks apart.
      case 3: code = kCtrl[k]; mods = kbCtrlMask | kbShiftMask; break;
      case 4: code = kAlt[k]; mods = kbAltMask; break;
      default: code = kAlt[k]; mods = kbAltMask | kbShiftMask; break;
    }
    caps.keys.push_back({s, code, mods});
  }
}

void addEditKeys(TerminalCaps& caps) {
  struct Named {
    const char* id;
    KeyCode code;
    std::uint8_t mods;
  };
  // Shifted arrows, Home, End and page keys keep the plain key code and differ only in the
  // modifier; Tab, Ins and Del have shifted codes of their own. The scroll keys kri and kind stand
  // for Shift+Up and Shift+Down.
  static constexpr Named kNamed[] = {
      {"kcuu1", kbUp, 0},          {"kcud1", kbDown, 0},         {"kcub1", kbLeft, 0},
      {"kcuf1", kbRight, 0},       {"khome", kbHome, 0},         {"kend", kbEnd, 0},
      {"kich1", kbIns, 0},         {"kdch1", kbDel, 0},          {"kpp", kbPgUp, 0},
      {"knp", kbPgDn, 0},          {"kcbt", kbShiftTab, kbShiftMask},
      {"kent", kbEnter, 0},        {"kLFT", kbLeft, kbShiftMask}, {"kRIT", kbRight, kbShiftMask},
      {"kri", kbUp, kbShiftMask},  {"kind", kbDown, kbShiftMask}, {"kHOM", kbHome, kbShiftMask},
      {"kEND", kbEnd, kbShiftMask}, {"kIC", kbShiftIns, kbShiftMask},
      {"kDC", kbShiftDel, kbShiftMask}, {"kPRV", kbPgUp, kbShiftMask},
      {"kNXT", kbPgDn, kbShiftMask},
  };
  for (const Named& n : kNamed) {
    std::string s = capString(n.id);
    if (!s.empty()) caps.keys.push_back({s, n.code, n.mods});
  }
}

}  // namespace

std::string TerminalCaps::colourString(int colour, bool isBackground) const {
  if (colour < 0) return {};
  // Entries the terminal has no colour for were left empty when the tables were filled, so colour
  // 12 on an 8-colour terminal gives an empty string.
  if (colour < 16) return isBackground ? background[colour] : foreground[colour];
  if ((colour & kDirectColour) != 0) {
    // The ISO 8613-6 form every terminal with 24-bit colour takes.
    const int rgb = colour & 0xFFFFFF;
    return "\x1b[" + std::string(isBackground ? "48" : "38") + ";2;" + std::to_string((rgb >> 16) & 0xFF) + ";" +
           std::to_string((rgb >> 8) & 0xFF) + ";" + std::to_string(rgb & 0xFF) + "m";
  }
  // The palette ends at 255 and at the terminal's own count: with 88 colours, 87 is the last one
  // accepted. The ANSI set has 16, so it yields nothing from here on.
  if (colour > 255 || colour >= colours) return {};
  const std::string& format = isBackground ? setBackground : setForeground;
  if (!format.empty()) return expand(format, colour);
  return "\x1b[" + std::string(isBackground ? "48" : "38") + ";5;" + std::to_string(colour) + "m";
}

std::string TerminalCaps::cursorAddress(int row, int col) const {
  // An empty cupFormat means the ANSI form, which is built without going through tiparm.
  if (cupFormat.empty()) return ansiCup(row, col);
  return expand(cupFormat, row, col);
}

// The margin and mouse fields keep the struct's defaults, and keys, cupFormat and the two colour
// formats stay empty.
TerminalCaps TerminalCaps::ansi() {
  TerminalCaps c;
  c.name = "ansi";
  c.colours = 16;
  c.clearScreen = "\x1b[H\x1b[2J";
  c.resetAttributes = "\x1b[0m";
  c.bold = "\x1b[1m";
  c.blink = "\x1b[5m";
  c.reverse = "\x1b[7m";
  c.underline = "\x1b[4m";
  c.invisible = "\x1b[8m";
  c.hideCursor = "\x1b[?25l";
  c.showCursor = "\x1b[?25h";
  c.enterAltScreen = "\x1b[?1049h";
  c.leaveAltScreen = "\x1b[?1049l";
  c.keypadOn = "\x1b[?1h\x1b=";
  c.keypadOff = "\x1b[?1l\x1b>";
  c.marginsOff = "\x1b[?7l";
  c.marginsOn = "\x1b[?7h";
  c.alert = "\a";
  for (int i = 0; i < 16; ++i) {
    // The bright colours have their own range: colour 1 is 31 as foreground and 41 as background,
    // colour 9 is 91 and 101.
    c.foreground[i] = "\x1b[" + std::to_string(i < 8 ? 30 + i : 90 + i - 8) + "m";
    c.background[i] = "\x1b[" + std::to_string(i < 8 ? 40 + i : 100 + i - 8) + "m";
  }
  c.cursorBlock = "\x1b[1 q";
  c.cursorUnderline = "\x1b[3 q";
  c.cursorReset = "\x1b[0 q";
  return c;
}

bool loadTerminfoCaps(const std::string& term, int fd, TerminalCaps& caps) {
  int err = 0;
  // setupterm replaces cur_term, so whatever entry was current is remembered and made current
  // again on both ways out.
  TERMINAL* previous = cur_term;
  // Passing &err makes setupterm return its failure; with a null pointer it would print a message
  // and end the program.
  if (setupterm(const_cast<char*>(term.c_str()), fd, &err) != OK) {
    if (previous) set_curterm(previous);
    return false;
  }
  // Filled separately and moved into caps only at the end, so a failed load leaves the caller's
  // value as it was.
  TerminalCaps c;
  c.name = term;
  int colours = tigetnum(const_cast<char*>("colors"));
  std::string setaf = capString("setaf"), setab = capString("setab");
  // A colour count is of use only with the strings to set both foreground and background; if any
  // of the three is missing, the terminal counts as having no colours.
  c.colours = colours > 0 && !setaf.empty() && !setab.empty() ? colours : 0;
  c.setForeground = setaf;
  c.setBackground = setab;
  // tigetflag gives -1 for a name that is no boolean capability, hence the test for more than zero
  // instead of nonzero.
  c.directColour = c.colours >= 8 && (tigetflag(const_cast<char*>("RGB")) > 0 || tigetflag(const_cast<char*>("Tc")) > 0);
  c.autoMargins = tigetflag(const_cast<char*>("am")) > 0;
  c.lateWrap = tigetflag(const_cast<char*>("xenl")) > 0;
  c.clearScreen = capString("clear");
  c.resetAttributes = capString("sgr0");
  c.bold = capString("bold");
  c.blink = capString("blink");
  c.reverse = capString("rev");
  c.underline = capString("smul");
  c.invisible = capString("invis");
  c.hideCursor = capString("civis");
  c.showCursor = capString("cnorm");
  c.bigCursor = capString("cvvis");
  c.enterAltScreen = capString("smcup");
  c.leaveAltScreen = capString("rmcup");
  c.keypadOn = capString("smkx");
  c.keypadOff = capString("rmkx");
  c.marginsOff = capString("rmam");
  c.marginsOn = capString("smam");
  c.alert = capString("bel");
  // Stops at the smaller of 16 and the terminal's count; with 8 colours, entries 8 to 15 stay
  // empty.
  for (int i = 0; i < 16 && i < c.colours; ++i) {
    c.foreground[i] = expand(setaf, i);
    c.background[i] = expand(setab, i);
  }
  // Cursor shape (the extended Ss/Se capabilities): blinking block and blinking
  // underline, as the PC's cursors blink.
  std::string ss = capString("Ss");
  if (!ss.empty()) {
    c.cursorBlock = expand(ss, 1);
    c.cursorUnderline = expand(ss, 3);
    c.cursorReset = capString("Se");
    if (c.cursorReset.empty()) c.cursorReset = expand(ss, 0);
  } else if (!c.bigCursor.empty() && c.bigCursor != c.showCursor) {
    // Without Ss, the "very visible" cursor is the block (the Linux console's).
    c.cursorBlock = c.bigCursor;
    c.cursorUnderline = c.showCursor;
  }
  std::string cup = capString("cup");
  // Two probes decide whether cup is the plain ANSI form. At (0, 0) a swapped row and column would
  // go unnoticed; (12, 34) reveals it. Only a cup that differs is stored.
  if (!cup.empty() && !(expand(cup, 0, 0) == ansiCup(0, 0) && expand(cup, 12, 34) == ansiCup(12, 34)))
    c.cupFormat = cup;
  // The xterm mouse: entries that name a mouse key string, and the usual families.
  c.mouse = !capString("kmous").empty() || term.rfind("xterm", 0) == 0 ||
            term.rfind("tmux", 0) == 0 || term.rfind("screen", 0) == 0 ||
            term.rfind("rxvt", 0) == 0;
  // Both calls query the current entry through capString, so they must come before set_curterm
  // below. Strings are appended without a check for duplicates, function keys first.
  addFunctionKeys(c);
  addEditKeys(c);
  caps = std::move(c);
  // Everything needed is copied out; the entry itself is not kept (tiparm for an
  // unusual cup works without it).
  TERMINAL* loaded = cur_term;
  set_curterm(previous);
  // setupterm may hand back the entry that was already current; freeing it then would leave
  // cur_term pointing at released memory.
  if (loaded != previous) del_curterm(loaded);
  return true;
}

}  // namespace textui
