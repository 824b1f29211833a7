// Terminal input decoder: bytes in, the time passed in, events out. No I/O and no
// clock of its own, so every terminal's byte sequences can be tested from tables.
//
// It understands the xterm family (CSI and SS3 forms with the ";mod" parameter,
// modifyOtherKeys "CSI 27;mod;code~" and "CSI code;mod u" reports, SGR mouse
// reports), the Linux console and rxvt forms of the function keys, ESC-prefixed and
// 8-bit-meta Alt keys, UTF-8 characters (mapped to code page 437) and the key
// strings a terminfo entry names (added with addSequence).
//
// What a plain terminal folds, and what comes out: Ctrl+M is Enter, Ctrl+I is Tab,
// Ctrl+H is Backspace, Ctrl+[ is Esc, Ctrl+Shift+letter is Ctrl+letter, Shift with
// a character only changes the character; the plain key wins. Terminals with the
// kitty protocol or modifyOtherKeys report the combinations instead (CSI u and
// CSI 27;mod;code~), and the decoder then gives the Ctrl key codes. An Esc followed
// by another key within the Esc timeout reads as Alt with that key.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "textui/backend/mouse_clicks.h"
#include "textui/event.h"

namespace textui {

class KeyDecoder {
 public:
  // Milliseconds on any steady scale chosen by the caller.
  using Millis = std::int64_t;

  static constexpr int kDefaultEscTimeoutMs = 50;
  // A sequence already under way (a mouse report cut by a slow link) waits longer
  // before it is given up; Esc alone and Esc with "[" or "O" (Alt+[, Alt+O) do not.
  static constexpr int kSequenceTimeoutMs = 300;

  KeyDecoder();

  // How long a lone Esc (or an unfinished sequence) waits for more bytes.
  void setEscTimeout(int ms) { escTimeoutMs_ = ms < 0 ? 0 : ms; }
  // Whether high bytes are UTF-8 (true) or Latin-1 characters (false).
  void setUtf8(bool utf8) { utf8_ = utf8; }

  // A terminal's own key string (from terminfo) for a key; used when the built-in
  // forms do not know the sequence. Later additions of the same bytes win.
  void addSequence(std::string_view bytes, KeyCode code, std::uint8_t modifiers = 0);

  MouseClicks& mouse() { return mouse_; }

  // Decodes the bytes that arrived at `now`; finished events are appended to `out`.
  // An unfinished sequence is kept until more bytes come or its timeout passes.
  void feed(std::string_view bytes, Millis now, std::vector<Event>& out);
  // Lets time pass without input: decides a pending lone Esc (or gives up an
  // unfinished sequence) once the timeout has passed.
  void tick(Millis now, std::vector<Event>& out);
  // Milliseconds from `now` until tick has something to decide, or -1 for never.
  int nextDeadline(Millis now) const;

  bool hasPending() const { return !pending_.empty(); }

 private:
  enum class Parse { done, needMore };
  Parse decodeOne(bool final, std::size_t& used, std::vector<Event>& out, Millis now);
  Parse decodeEscape(bool final, std::size_t& used, std::vector<Event>& out, Millis now);
  Parse decodeCsi(bool final, std::size_t& used, std::vector<Event>& out, Millis now);
  Parse decodeSs3(bool final, std::size_t& used, std::vector<Event>& out);
  Parse decodeChar(std::size_t start, bool final, std::size_t& used, bool alt,
                   std::vector<Event>& out);
  bool lookupTerminfo(std::string_view bytes, std::vector<Event>& out) const;
  int pendingTimeout() const;

  std::string pending_;
  Millis pendingSince_ = 0;
  int escTimeoutMs_ = kDefaultEscTimeoutMs;
  bool utf8_ = true;
  bool discardingCsi_ = false;  // inside an overlong control sequence
  struct Named {
    KeyCode code;
    std::uint8_t modifiers;
  };
  std::map<std::string, Named, std::less<>> terminfo_;
  MouseClicks mouse_;
};

// Builders used by the decoder and its tests: the PC key event of a printable or
// control character (CP437 byte) and of a key code with modifiers.
Event keyEventOf(KeyCode code, std::uint8_t charCode, std::uint8_t modifiers);
Event charKeyEvent(std::uint8_t cp437);

// The PC key code of a special key pressed with modifiers (a KeyModifier mask):
// for example (kbF5, shift) gives kbShiftF5 and (kbPgUp, ctrl) kbCtrlPgUp. Keys
// without a BIOS code for that combination keep the plain code.
KeyCode modifiedKey(KeyCode plain, std::uint8_t modifiers);

}  // namespace textui
