/*
 * Turns the raw bytes a terminal sends into key and mouse events. feed appends bytes to pending_
 * and calls decodeOne until the buffer is empty or holds an unfinished sequence; each call reports
 * in used how many bytes to remove from the front. Bytes after an ESC go by way of decodeEscape to
 * the CSI, SS3 or Alt handling, and bytes from 0x80 up to decodeChar. An unfinished rest waits for
 * the next feed or for tick, which decodes it with final set once the time from nextDeadline has
 * run out. Sequences given to addSequence are looked up after the built-in forms have failed to
 * match.
 */
#include "textui/backend/key_decoder.h"

#include <algorithm>
#include <array>

#include "platform/cp437.h"

namespace textui {

namespace {

constexpr char kEsc = '\x1b';
constexpr std::size_t kMaxSequence = 48;  // longer "sequences" are garbage

// PC scan codes of the printable ASCII characters on a US keyboard (0: none).
constexpr std::array<std::uint8_t, 128> kAsciiScan = [] {
  // Characters not filled in below keep 0, which stands for no scan code.
  std::array<std::uint8_t, 128> t{};
  const char* digits = "1234567890";
  const char* shiftedDigits = "!@#$%^&*()";
  // The digit row runs from 0x02 for '1' to 0x0B for '0', and a shifted character shares the code
  // of its key.
  for (int i = 0; i < 10; ++i) {
    t[static_cast<std::size_t>(digits[i])] = static_cast<std::uint8_t>(0x02 + i);
    t[static_cast<std::size_t>(shiftedDigits[i])] = static_cast<std::uint8_t>(0x02 + i);
  }
  // In alphabetical order, not keyboard order, so that a letter's distance from 'a' is the index.
  constexpr std::uint8_t letters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                        0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                        0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  for (int i = 0; i < 26; ++i) {
    t[static_cast<std::size_t>('a' + i)] = letters[i];
    t[static_cast<std::size_t>('A' + i)] = letters[i];
  }
  const char* plain = "-=[];'`\\,./ ";
  const char* shifted = "_+{}:\"~|<>?";
  // One code for each character of plain. The shifted string has the same order but is one
  // shorter, because the space at the end has no shifted partner.
  constexpr std::uint8_t scans[12] = {0x0C, 0x0D, 0x1A, 0x1B, 0x27, 0x28,
                                      0x29, 0x2B, 0x33, 0x34, 0x35, 0x39};
  for (int i = 0; i < 12; ++i) t[static_cast<std::size_t>(plain[i])] = scans[i];
  for (int i = 0; i < 11; ++i) t[static_cast<std::size_t>(shifted[i])] = scans[i];
  return t;
}();

// Bytes from 128 up would index past the table.
std::uint8_t scanOf(std::uint8_t ascii) { return ascii < 128 ? kAsciiScan[ascii] : 0; }

// Modifier parameter of the xterm forms: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
std::uint8_t modifiersOfParam(int param) {
  // 1 means no modifier, and so does 0 or anything lower.
  if (param < 2) return 0;
  // A parameter of 6 gives 5, which is Shift and Ctrl. Meta counts as Alt.
  int m = param - 1;
  std::uint8_t mods = 0;
  if (m & 1) mods |= kbShiftMask;
  if (m & (2 | 8)) mods |= kbAltMask;
  if (m & 4) mods |= kbCtrlMask;
  return mods;
}

struct FunctionKeyCodes {
  KeyCode plain, shift, ctrl, alt;
};
// The order matters: tildeKey and decodeCsi index this table by position, with F1 at 0.
constexpr std::array<FunctionKeyCodes, 12> kFunctionKeys = {{
    {kbF1, kbShiftF1, kbCtrlF1, kbAltF1},     {kbF2, kbShiftF2, kbCtrlF2, kbAltF2},
    {kbF3, kbShiftF3, kbCtrlF3, kbAltF3},     {kbF4, kbShiftF4, kbCtrlF4, kbAltF4},
    {kbF5, kbShiftF5, kbCtrlF5, kbAltF5},     {kbF6, kbShiftF6, kbCtrlF6, kbAltF6},
    {kbF7, kbShiftF7, kbCtrlF7, kbAltF7},     {kbF8, kbShiftF8, kbCtrlF8, kbAltF8},
    {kbF9, kbShiftF9, kbCtrlF9, kbAltF9},     {kbF10, kbShiftF10, kbCtrlF10, kbAltF10},
    {kbF11, kbShiftF11, kbCtrlF11, kbAltF11}, {kbF12, kbShiftF12, kbCtrlF12, kbAltF12},
}};

// The editing and cursor keys with their Ctrl and Alt codes (Shift keeps the plain
// code and is told by the modifier bit, as on the PC).
struct EditKeyCodes {
  KeyCode plain, shift, ctrl, alt;
};
// Ins and Del differ from the others in having Shift codes of their own. modifiedKey finds a row
// by its plain code.
constexpr std::array<EditKeyCodes, 10> kEditKeys = {{
    {kbHome, kbHome, kbCtrlHome, 0x9700},
    {kbUp, kbUp, kbCtrlUp, 0x9800},
    {kbPgUp, kbPgUp, kbCtrlPgUp, 0x9900},
    {kbLeft, kbLeft, kbCtrlLeft, 0x9B00},
    {kbRight, kbRight, kbCtrlRight, 0x9D00},
    {kbEnd, kbEnd, kbCtrlEnd, 0x9F00},
    {kbDown, kbDown, kbCtrlDown, 0xA000},
    {kbPgDn, kbPgDn, kbCtrlPgDn, 0xA100},
    {kbIns, kbShiftIns, kbCtrlIns, 0xA200},
    {kbDel, kbShiftDel, kbCtrlDel, 0xA300},
}};

// The character is the low byte of the code, so codes such as 0x1C00 carry character 0.
void pushKey(std::vector<Event>& out, KeyCode code, std::uint8_t modifiers) {
  out.push_back(keyEventOf(code, static_cast<std::uint8_t>(code & 0xFF), modifiers));
}

KeyCode ctrlLetter(char letter) {
  // Setting bit 0x20 folds upper case to lower. 'C' becomes 'c' with scan code 0x2E, and its low
  // five bits are 3, so the result is 0x2E03.
  auto c = static_cast<std::uint8_t>(letter | 0x20);
  return static_cast<KeyCode>((scanOf(c) << 8) | (c & 0x1F));
}

// Alt with a printable ASCII character: the BIOS codes of letters, digits and the
// US punctuation keys; other characters have none.
KeyCode altOfAscii(std::uint8_t c) {
  if (c == ' ') return kbAltSpace;
  if (c == '-') return kbAltMinus;
  if (c == '=') return kbAltEqual;
  if (KeyCode k = altKeyOf(static_cast<char>(c)); k != kbNoKey) return k;
  switch (c) {
    case '[': case ']': case ';': case '\'': case '`': case '\\': case ',': case '.': case '/':
      // Scan code in the high byte and no character: '[' gives 0x1A00.
      return static_cast<KeyCode>(scanOf(c) << 8);
    default:
      return kbNoKey;
  }
}

// A control byte as typed (Ctrl+letter, Enter, Tab, Backspace).
void pushControl(std::vector<Event>& out, std::uint8_t b, std::uint8_t extraMods) {
  switch (b) {
    case 0x0D: pushKey(out, extraMods & kbAltMask ? 0x1C00 : kbEnter, extraMods); return;
    case 0x09: pushKey(out, extraMods & kbAltMask ? 0xA500 : kbTab, extraMods); return;
    case 0x08:
    case 0x7F: pushKey(out, extraMods & kbAltMask ? 0x0E00 : kbBack, extraMods); return;
    case 0x1B: pushKey(out, extraMods & kbAltMask ? 0x0100 : kbEsc, extraMods); return;
    case 0x00: pushKey(out, 0x0300, static_cast<std::uint8_t>(extraMods | kbCtrlMask)); return;
    case 0x1C: pushKey(out, 0x2B1C, static_cast<std::uint8_t>(extraMods | kbCtrlMask)); return;
    case 0x1D: pushKey(out, 0x1B1D, static_cast<std::uint8_t>(extraMods | kbCtrlMask)); return;
    case 0x1E: pushKey(out, 0x071E, static_cast<std::uint8_t>(extraMods | kbCtrlMask)); return;
    case 0x1F: pushKey(out, 0x0C1F, static_cast<std::uint8_t>(extraMods | kbCtrlMask)); return;
    default: break;
  }
  if (b >= 0x01 && b <= 0x1A) {
    // Byte 0x03 is 'c'. With Alt the code is that of Alt and the letter, and Ctrl shows in the
    // modifiers alone.
    char letter = static_cast<char>('a' + b - 1);
    if (extraMods & kbAltMask)
      pushKey(out, altKeyOf(letter), static_cast<std::uint8_t>(extraMods | kbCtrlMask));
    else
      pushKey(out, ctrlLetter(letter), static_cast<std::uint8_t>(extraMods | kbCtrlMask));
  }
}

// A Unicode code point with modifiers, as modifyOtherKeys and "CSI u" report it.
void pushCodepoint(std::vector<Event>& out, long cp, std::uint8_t mods) {
  const bool ctrl = mods & kbCtrlMask, alt = mods & kbAltMask, shift = mods & kbShiftMask;
  switch (cp) {
    // Where several modifiers are down, the code follows Ctrl first, then Alt, then Shift; mods
    // still carries all of them.
    case 13: pushKey(out, ctrl ? kbCtrlEnter : alt ? 0x1C00 : kbEnter, mods); return;
    case 9: pushKey(out, ctrl ? 0x9400 : alt ? 0xA500 : shift ? kbShiftTab : kbTab, mods); return;
    case 27: pushKey(out, alt ? 0x0100 : kbEsc, mods); return;
    case 8:
    case 127: pushKey(out, ctrl ? kbCtrlBack : alt ? 0x0E00 : kbBack, mods); return;
    default: break;
  }
  // This also drops the value splitParams uses for numbers that are too large.
  if (cp < 0 || cp > 0x10FFFF) return;
  if (cp < 0x20) {
    pushControl(out, static_cast<std::uint8_t>(cp), mods);
    return;
  }
  if (cp < 0x80) {
    auto c = static_cast<std::uint8_t>(cp);
    bool letter = (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
    // Alt is tested before Ctrl, so Ctrl+Alt+letter gets the Alt code. A character without an Alt
    // code gives no event.
    if (alt) {
      if (KeyCode k = altOfAscii(c); k != kbNoKey) pushKey(out, k, mods);
      return;
    }
    if (ctrl && letter) {
      pushKey(out, ctrlLetter(static_cast<char>(c)), mods);
      return;
    }
    if (ctrl && (c == '[' || c == '\\' || c == ']')) {  // Ctrl+[ is Esc's control byte
      pushKey(out, static_cast<KeyCode>((scanOf(c) << 8) | (c & 0x1F)), mods);
      return;
    }
    // charKeyEvent sets no modifiers for a printable character, so they are added afterwards.
    Event e = charKeyEvent(c);
    e.key.modifiers = mods;
    out.push_back(e);
    return;
  }
  int b = platform::unicodeToCp437(static_cast<char32_t>(cp));
  if (b < 0x80) return;  // no CP437 form (or a C1 control): ignored
  Event e = charKeyEvent(static_cast<std::uint8_t>(b));
  // Beyond ASCII, Ctrl and Alt are dropped but the character still arrives.
  e.key.modifiers = static_cast<std::uint8_t>(mods & kbShiftMask);
  out.push_back(e);
}

// The key of "CSI n ~" (xterm, VT220, Linux console, rxvt).
KeyCode tildeKey(long n, std::uint8_t& mods) {
  switch (n) {
    case 1: case 7: return kbHome;
    case 2: return kbIns;
    case 3: return kbDel;
    case 4: case 8: return kbEnd;
    case 5: return kbPgUp;
    case 6: return kbPgDn;
    case 11: case 12: case 13: case 14: case 15: return kFunctionKeys[static_cast<std::size_t>(n - 11)].plain;
    // The numbers skip 16, hence the offset of 12 instead of 11: 17 gives index 5, F6.
    case 17: case 18: case 19: case 20: case 21: return kFunctionKeys[static_cast<std::size_t>(n - 12)].plain;
    case 23: return kbF11;
    case 24: return kbF12;
    default: break;
  }
  // Linux console and rxvt: Shift+F3 ... Shift+F10 arrive as F13 ... F20.
  static constexpr std::array<long, 8> kShifted = {25, 26, 28, 29, 31, 32, 33, 34};
  for (std::size_t i = 0; i < kShifted.size(); ++i)
    if (n == kShifted[i]) {
      // mods belongs to the caller, which needs the Shift bit to choose the shifted code
      // afterwards. 25 is entry 0, so index 2, F3.
      mods |= kbShiftMask;
      return kFunctionKeys[i + 2].plain;
    }
  return kbNoKey;
}

// Final letters shared by the CSI and SS3 forms. The callers turn rxvt's lower-case arrows into
// upper case first.
KeyCode letterKey(char final) {
  switch (final) {
    case 'A': return kbUp;
    case 'B': return kbDown;
    case 'C': return kbRight;
    case 'D': return kbLeft;
    case 'H': return kbHome;
    case 'F': return kbEnd;
    case 'P': return kbF1;
    case 'Q': return kbF2;
    case 'R': return kbF3;
    case 'S': return kbF4;
    default: return kbNoKey;
  }
}

// Splits "1;5" into numbers; a ":" sub-parameter keeps only its first part.
// Missing numbers count as 1 (the default of every parameter here).
std::vector<long> splitParams(std::string_view s) {
  std::vector<long> out;
  // -1 marks a number without digits, which differs from a written 0. So ";5" gives 1 and 5, and
  // "97:65;5" gives 97 and 5.
  long value = -1;
  bool sub = false;
  for (char c : s) {
    if (c >= '0' && c <= '9') {
      if (!sub) value = (value < 0 ? 0 : value) * 10 + (c - '0');
      // Capping at one above the last code point keeps long digit runs from overflowing, and the
      // value stays recognizable as out of range.
      if (value > 0x10FFFF) value = 0x10FFFF + 1;
    } else if (c == ';') {
      out.push_back(value < 0 ? 1 : value);
      value = -1;
      sub = false;
    } else if (c == ':') {
      sub = true;
    }
  }
  // The last number has no ";" after it and is added here. The result therefore has at least one
  // element, even for empty text, and callers read the first without a check.
  out.push_back(value < 0 ? 1 : value);
  return out;
}

}  // namespace

Event keyEventOf(KeyCode code, std::uint8_t charCode, std::uint8_t modifiers) {
  Event e;
  e.what = evKeyDown;
  e.key.keyCode = code;
  e.key.charCode = charCode;
  e.key.modifiers = modifiers;
  return e;
}

Event charKeyEvent(std::uint8_t cp437) {
  // Control bytes take the same path as typed ones, so 0x0D gives kbEnter here too.
  if (cp437 < 0x20 || cp437 == 0x7F) {
    std::vector<Event> out;
    pushControl(out, cp437, 0);
    return out.empty() ? Event{} : out.front();
  }
  // 'a' gives 0x1E61, scan code and character. CP437 bytes from 0x80 up have no scan code and are
  // their own key code.
  KeyCode code = cp437 < 0x80 ? static_cast<KeyCode>((scanOf(cp437) << 8) | cp437) : cp437;
  return keyEventOf(code, cp437, 0);
}

KeyCode modifiedKey(KeyCode plain, std::uint8_t modifiers) {
  // One code has to stand for a combination: Alt wins over Ctrl, and Ctrl over Shift.
  // Ctrl+Shift+F5 gives kbCtrlF5, and the Shift remains visible in the event's modifiers.
  auto pick = [modifiers](KeyCode p, KeyCode s, KeyCode c, KeyCode a) {
    if (modifiers & kbAltMask) return a;
    if (modifiers & kbCtrlMask) return c;
    if (modifiers & kbShiftMask) return s;
    return p;
  };
  for (const auto& f : kFunctionKeys)
    if (f.plain == plain) return pick(f.plain, f.shift, f.ctrl, f.alt);
  for (const auto& k : kEditKeys)
    if (k.plain == plain) return pick(k.plain, k.shift, k.ctrl, k.alt);
  // Keys in neither table, such as Enter, keep their code.
  return plain;
}

KeyDecoder::KeyDecoder() = default;

void KeyDecoder::addSequence(std::string_view bytes, KeyCode code, std::uint8_t modifiers) {
  // Sequences that are empty or longer than kMaxSequence are ignored. Adding the same bytes again
  // replaces the earlier key.
  if (bytes.empty() || bytes.size() > kMaxSequence) return;
  terminfo_[std::string(bytes)] = Named{code, modifiers};
}

// The bytes must match a stored sequence as a whole. On a miss nothing is added to out, and the
// callers still consume the bytes, so an unknown sequence disappears without an event.
bool KeyDecoder::lookupTerminfo(std::string_view bytes, std::vector<Event>& out) const {
  auto it = terminfo_.find(bytes);
  if (it == terminfo_.end()) return false;
  pushKey(out, it->second.code, it->second.modifiers);
  return true;
}

void KeyDecoder::feed(std::string_view bytes, Millis now, std::vector<Event>& out) {
  pending_.append(bytes);
  while (!pending_.empty()) {
    std::size_t used = 0;
    // An unfinished sequence stays at the front of pending_, and the next feed decodes it again
    // from its first byte.
    if (decodeOne(false, used, out, now) == Parse::needMore) break;
    // At least one byte goes each time, so the loop ends even when the decoder reports none used.
    pending_.erase(0, used == 0 ? 1 : used);
  }
  // The wait counts from the latest feed, not from the first byte of the sequence.
  pendingSince_ = now;
}

// Called with pending_ not empty. An ESC with at most one byte after it may be a key typed by hand
// and gets the Esc timeout; longer beginnings, and split UTF-8 characters, get at least
// kSequenceTimeoutMs.
int KeyDecoder::pendingTimeout() const {
  if (pending_.size() <= 2 && pending_[0] == kEsc) return escTimeoutMs_;
  return std::max(escTimeoutMs_, kSequenceTimeoutMs);
}

void KeyDecoder::tick(Millis now, std::vector<Event>& out) {
  if (!pending_.empty() && now - pendingSince_ >= pendingTimeout()) {
    while (!pending_.empty()) {
      std::size_t used = 0;
      // With final set the decoder settles for what is there instead of asking for more, so the
      // buffer is emptied completely.
      decodeOne(true, used, out, now);
      pending_.erase(0, used == 0 ? 1 : used);
    }
  }
}

int KeyDecoder::nextDeadline(Millis now) const {
  // -1 says there is nothing to wait for; 0 says the rest is already due and tick should run.
  if (pending_.empty()) return -1;
  Millis left = pendingSince_ + pendingTimeout() - now;
  return left < 0 ? 0 : static_cast<int>(left);
}

KeyDecoder::Parse KeyDecoder::decodeOne(bool final, std::size_t& used, std::vector<Event>& out,
                                        Millis now) {
  auto b = static_cast<std::uint8_t>(pending_[0]);
  // An overlong CSI was cut off earlier, and its tail may come in later feeds. Bytes up to 0x3F
  // are swallowed, one from 0x40 to 0x7E ends the discarding, and any other byte ends it too but
  // is decoded as usual.
  if (discardingCsi_) {
    if (b >= 0x20 && b <= 0x7E) {
      if (b >= 0x40) discardingCsi_ = false;
      used = 1;
      return Parse::done;
    }
    discardingCsi_ = false;
  }
  if (b == 0x1B) return decodeEscape(final, used, out, now);
  if (b < 0x20 || b == 0x7F) {
    pushControl(out, b, 0);
    used = 1;
    return Parse::done;
  }
  if (b < 0x80) {
    out.push_back(charKeyEvent(b));
    used = 1;
    return Parse::done;
  }
  return decodeChar(0, final, used, false, out);
}

// start is 0 for a character at the front and 1 for one after an ESC; used counts from the front
// of pending_ in both cases.
KeyDecoder::Parse KeyDecoder::decodeChar(std::size_t start, bool final, std::size_t& used,
                                         bool alt, std::vector<Event>& out) {
  auto b0 = static_cast<std::uint8_t>(pending_[start]);
  auto asMeta = [&] {
    // 8-bit meta: the terminal set bit 7 for Alt.
    auto low = static_cast<std::uint8_t>(b0 & 0x7F);
    if (low >= 0x20 && low < 0x7F) {
      if (KeyCode k = altOfAscii(low); k != kbNoKey) pushKey(out, k, kbAltMask);
    } else {
      pushControl(out, low, kbAltMask);
    }
    used = start + 1;
    return Parse::done;
  };
  // Without UTF-8 the byte's value is taken as the code point, as in Latin-1.
  if (!utf8_) {
    pushCodepoint(out, b0, alt ? kbAltMask : 0);
    used = start + 1;
    return Parse::done;
  }
  // The lead byte tells how many bytes follow; -1 marks a byte that cannot start a character. 0xC0
  // and 0xC1 could start nothing but overlong forms of ASCII.
  int extra = (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0 || b0 == 0xC0 || b0 == 0xC1) return asMeta();
  // The mask keeps the lead byte's data bits: five, four or three of them. C3 A9 gives 3, then 3 *
  // 64 + 0x29 = 0xE9.
  char32_t cp = b0 & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    std::size_t at = start + static_cast<std::size_t>(k);
    if (at >= pending_.size()) {
      if (!final) return Parse::needMore;
      return asMeta();
    }
    auto b = static_cast<std::uint8_t>(pending_[at]);
    if ((b & 0xC0) != 0x80) return asMeta();
    cp = (cp << 6) | (b & 0x3F);
  }
  used = start + 1 + static_cast<std::size_t>(extra);
  pushCodepoint(out, static_cast<long>(cp), 0);
  return Parse::done;
}

KeyDecoder::Parse KeyDecoder::decodeEscape(bool final, std::size_t& used,
                                           std::vector<Event>& out, Millis now) {
  // A lone ESC may be the key or the start of a sequence; the timeout decides.
  if (pending_.size() < 2) {
    if (!final) return Parse::needMore;
    pushKey(out, kbEsc, 0);
    used = 1;
    return Parse::done;
  }
  auto b1 = static_cast<std::uint8_t>(pending_[1]);
  if (b1 == '[') return decodeCsi(final, used, out, now);
  if (b1 == 'O') return decodeSs3(final, used, out);
  if (b1 == 0x1B) {
    // Two Esc presses in a row: the first is a key of its own.
    pushKey(out, kbEsc, 0);
    used = 1;
    return Parse::done;
  }
  // ESC before a control byte is Alt with that key: ESC 0D gives Alt+Enter, 0x1C00.
  if (b1 < 0x20 || b1 == 0x7F) {
    pushControl(out, b1, kbAltMask);
    used = 2;
    return Parse::done;
  }
  if (b1 < 0x80) {
    if (KeyCode k = altOfAscii(b1); k != kbNoKey) pushKey(out, k, kbAltMask);
    used = 2;
    return Parse::done;
  }
  return decodeChar(1, final, used, true, out);
}

KeyDecoder::Parse KeyDecoder::decodeSs3(bool final, std::size_t& used, std::vector<Event>& out) {
  // Parameters start after the two bytes ESC O.
  std::size_t i = 2;
  while (i < pending_.size() && i < kMaxSequence &&
         ((pending_[i] >= '0' && pending_[i] <= '9') || pending_[i] == ';'))
    ++i;
  if (i >= pending_.size()) {
    if (!final) return Parse::needMore;
    if (pending_.size() == 2) pushKey(out, kbAltO, kbAltMask);  // Alt+O typed alone
    // A longer beginning that was never finished is dropped without an event.
    used = pending_.size();
    return Parse::done;
  }
  auto fin = static_cast<std::uint8_t>(pending_[i]);
  if (fin < 0x40 || fin > 0x7E) {
    used = i;  // broken: drop it, the byte starts the next key
    return Parse::done;
  }
  used = i + 1;
  std::vector<long> params = splitParams(std::string_view(pending_).substr(2, i - 2));
  // The modifier may stand alone or come second: "5" and "1;5" before the final letter both mean
  // Ctrl. No parameter counts as 1, no modifier.
  std::uint8_t mods = modifiersOfParam(static_cast<int>(params.size() > 1 ? params[1] : params[0]));
  char f = static_cast<char>(fin);
  if (KeyCode k = letterKey(f); k != kbNoKey) {
    pushKey(out, modifiedKey(k, mods), mods);
    return Parse::done;
  }
  // rxvt: Ctrl with the arrows.
  if (f >= 'a' && f <= 'd') {
    std::uint8_t m = static_cast<std::uint8_t>(mods | kbCtrlMask);
    // ESC O a becomes 'A', the Up key, and with the Ctrl bit kbCtrlUp.
    pushKey(out, modifiedKey(letterKey(static_cast<char>(f - 'a' + 'A')), m), m);
    return Parse::done;
  }
  // The keypad in application mode.
  if (f == 'M') {
    pushKey(out, kbEnter, mods);
    return Parse::done;
  }
  static constexpr std::string_view kKeypad = "*+,-./0123456789";  // 'j' ... 'y'
  if (f >= 'j' && f <= 'y') {
    // 'p' is index 6, the digit 0. The event is that of the character key, without modifiers.
    out.push_back(charKeyEvent(static_cast<std::uint8_t>(kKeypad[static_cast<std::size_t>(f - 'j')])));
    return Parse::done;
  }
  if (f == 'X') {
    out.push_back(charKeyEvent('='));
    return Parse::done;
  }
  lookupTerminfo(std::string_view(pending_).substr(0, used), out);
  return Parse::done;
}

KeyDecoder::Parse KeyDecoder::decodeCsi(bool final, std::size_t& used, std::vector<Event>& out,
                                        Millis now) {
  const std::string_view p(pending_);
  // The Linux console's F1-F5: ESC [ [ A ... ESC [ [ E.
  if (p.size() >= 3 && p[2] == '[') {
    // The fourth byte decides the key, so three bytes are not enough yet.
    if (p.size() < 4) {
      if (!final) return Parse::needMore;
      used = 3;
      return Parse::done;
    }
    auto c = static_cast<std::uint8_t>(p[3]);
    if (c >= 'A' && c <= 'E') {
      pushKey(out, kFunctionKeys[c - 'A'].plain, 0);
      used = 4;
    } else {
      // Another final byte is dropped with the sequence; anything else is left to start the next
      // key.
      used = c >= 0x40 && c <= 0x7E ? 4 : 3;
    }
    return Parse::done;
  }
  // The old X10 mouse report: ESC [ M and three bytes (button+32, column+33, row+33).
  if (p.size() >= 3 && p[2] == 'M') {
    if (p.size() < 6) {
      if (!final) return Parse::needMore;
      // A report cut short is dropped whole, so that its raw bytes do not turn into typed
      // characters.
      used = p.size();
      return Parse::done;
    }
    // Button and cell start at zero after the offsets are removed: the bytes 20 21 21 mean button
    // 0 at cell (0,0).
    int cb = static_cast<std::uint8_t>(p[3]) - 32;
    int cx = static_cast<std::uint8_t>(p[4]) - 33;
    int cy = static_cast<std::uint8_t>(p[5]) - 33;
    used = 6;
    if (cb < 0 || cx < 0 || cy < 0) return Parse::done;
    // Low bits 3 mean a release, unless bit 32 marks the report as a motion.
    bool release = (cb & 3) == 3 && (cb & 32) == 0;
    Event e;
    if (mouse_.report(release ? (cb & ~3) | 3 : cb, Point{cx, cy}, release, now, e)) out.push_back(e);
    return Parse::done;
  }

  // Looks for the final byte behind the parameter and intermediate bytes, 0x20 to 0x3F.
  std::size_t i = 2;
  while (i < p.size() && i < kMaxSequence) {
    auto c = static_cast<std::uint8_t>(p[i]);
    // rxvt ends Shift+key with "$", which is an intermediate byte elsewhere; after
    // plain digits it ends the sequence (we ask the terminal for no reports with it).
    if (c == '$' && p[2] >= '0' && p[2] <= '9') break;
    if (c >= 0x20 && c <= 0x3F) {
      ++i;
      continue;
    }
    break;
  }
  if (i >= kMaxSequence) {  // runaway: drop it up to its final byte, whenever that comes
    used = i;
    discardingCsi_ = true;
    return Parse::done;
  }
  if (i >= p.size()) {
    if (!final) return Parse::needMore;
    if (p.size() == 2) pushKey(out, 0x1A00, kbAltMask);  // Alt+[ typed alone
    used = p.size();
    return Parse::done;
  }
  auto fin = static_cast<std::uint8_t>(p[i]);
  // '$' lies below the final bytes but is let through, because the loop above stops at it as
  // rxvt's ending.
  if ((fin < 0x40 || fin > 0x7E) && fin != '$') {
    used = i;  // a control byte or high byte broke the sequence; it starts the next key
    return Parse::done;
  }
  used = i + 1;
  std::string_view body = p.substr(2, i - 2);
  const char f = static_cast<char>(fin);
  char prefix = body.empty() ? 0 : body[0];
  bool privatePrefix = prefix == '<' || prefix == '=' || prefix == '>' || prefix == '?';
  // The prefix is not part of the first number and has to go before splitParams.
  if (privatePrefix) body.remove_prefix(1);
  // True for an intermediate byte or for a prefix character in the wrong place; such a sequence is
  // not read as a key with parameters.
  bool hasIntermediate = false;
  for (char c : body)
    if (c < 0x30 || c > 0x3F || c == '<' || c == '=' || c == '>' || c == '?') hasIntermediate = true;

  if (prefix == '<' && (f == 'M' || f == 'm') && !hasIntermediate) {
    std::vector<long> v = splitParams(body);
    // Columns and rows count from 1 here: "0;10;5" is button 0 at cell (9,4). Unlike the X10 form,
    // the final letter tells the release, 'm' against 'M'.
    if (v.size() >= 3 && v[1] >= 1 && v[2] >= 1 && v[1] <= 0xFFFF && v[2] <= 0xFFFF) {
      Event e;
      if (mouse_.report(static_cast<int>(v[0] & 0xFF), Point{static_cast<int>(v[1] - 1), static_cast<int>(v[2] - 1)},
                        f == 'm', now, e))
        out.push_back(e);
    }
    return Parse::done;
  }
  if (privatePrefix || hasIntermediate) {
    lookupTerminfo(p.substr(0, used), out);  // replies to queries, or unknown
    return Parse::done;
  }
  std::vector<long> v = splitParams(body);
  // A single number is a key number, not a modifier, so mods stays empty. ESC [ 1;5 C gives Ctrl
  // and with it kbCtrlRight.
  std::uint8_t mods = modifiersOfParam(static_cast<int>(v.size() > 1 ? v[1] : 1));

  if (f == '~' || f == '$' || f == '^' || f == '@') {
    // The modifier comes before the character here, the reverse of "CSI u": "27;5;13" is
    // Ctrl+Enter.
    if (f == '~' && v[0] == 27 && v.size() >= 3) {  // modifyOtherKeys
      pushCodepoint(out, v[2], modifiersOfParam(static_cast<int>(v[1])));
      return Parse::done;
    }
    // rxvt marks Shift with "$", Ctrl with "^" and both with "@".
    if (f == '$') mods |= kbShiftMask;
    if (f == '^') mods |= kbCtrlMask;
    if (f == '@') mods |= kbShiftMask | kbCtrlMask;
    // tildeKey may add Shift to mods, so it has to run before modifiedKey. "3$" is Del with Shift,
    // kbShiftDel. An unknown number goes on to the lookup at the end.
    if (KeyCode k = tildeKey(v[0], mods); k != kbNoKey) {
      pushKey(out, modifiedKey(k, mods), mods);
      return Parse::done;
    }
  } else if (f == 'u') {
    // "97;5" is 'a' with Ctrl and gives 0x1E01.
    pushCodepoint(out, v[0], mods);
    return Parse::done;
  } else if (f == 'Z') {
    // The sequence itself means Shift+Tab, so the bit is set even without a modifier parameter.
    pushKey(out, kbShiftTab, static_cast<std::uint8_t>(mods | kbShiftMask));
    return Parse::done;
  } else if (KeyCode k = letterKey(f); k != kbNoKey) {
    pushKey(out, modifiedKey(k, mods), mods);
    return Parse::done;
  } else if (f >= 'a' && f <= 'd' && body.empty()) {  // rxvt: Shift with the arrows
    pushKey(out, letterKey(static_cast<char>(f - 'a' + 'A')), kbShiftMask);
    return Parse::done;
  }
  // No built-in form matched; the terminal's own sequences are the last resort, and the bytes are
  // consumed either way.
  lookupTerminfo(p.substr(0, used), out);
  return Parse::done;
}

}  // namespace textui
