/*
 * Feeds byte strings, as terminals send them, to a KeyDecoder and checks the key and mouse events
 * it appends to a vector. Time is a plain number passed to feed and tick, so timeouts and double
 * clicks are tested without waiting; on one decoder the times never go back. A decoder keeps
 * unfinished bytes, held buttons and the last click between calls, so the table tests take a fresh
 * one for each row. The tests go from single keys through split, late and malformed input to mouse
 * reports and random bytes.
 */
#include "textui/backend/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace textui {
namespace {

// Feeds the bytes at time 0 and lets the Esc timeout pass.
std::vector<Event> decodeAll(KeyDecoder& d, std::string_view bytes) {
  std::vector<Event> out;
  d.feed(bytes, 0, out);
  // Without this tick, input that ends in an undecided prefix, such as the \x1bO of Alt+O, would
  // give no event.
  d.tick(1000, out);
  return out;
}

// Uses a decoder of its own, so no added sequence, pending byte or held button carries over from
// another call.
std::vector<Event> decodeAll(std::string_view bytes) {
  KeyDecoder d;
  return decodeAll(d, bytes);
}

struct KeyRow {
  const char* terminal;  // which terminal sends it
  const char* name;
  std::string bytes;
  // Scan code in the high byte and character in the low one, as in 0x1E61 for the letter a. The
  // characters beyond ASCII have no scan code here: a-umlaut is plain 132.
  KeyCode code;
  std::uint8_t modifiers;
  // The code page 437 character, or 0 for a key that has none.
  std::uint8_t charCode;
};

// gtest finds this operator through the argument's namespace and prints the terminal and key of a
// failing row with it.
std::ostream& operator<<(std::ostream& os, const KeyRow& r) { return os << r.terminal << " " << r.name; }

class KeySequences : public ::testing::TestWithParam<KeyRow> {};

TEST_P(KeySequences, DecodeToOnePcKey) {
  const KeyRow& row = GetParam();
  std::vector<Event> events = decodeAll(row.bytes);
  // The exact count matters: a sequence recognised only in part would leave its remaining bytes
  // behind as further keys.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].what, evKeyDown);
  EXPECT_EQ(events[0].key.keyCode, row.code) << std::hex << events[0].key.keyCode;
  EXPECT_EQ(events[0].key.modifiers, row.modifiers);
  EXPECT_EQ(events[0].key.charCode, row.charCode);
}

constexpr std::uint8_t S = kbShiftMask, C = kbCtrlMask, A = kbAltMask;

// The modifier parameter is one plus a sum of bits, in xterm's form 1 for Shift, 2 for Alt, 4 for
// Ctrl and 8 for Meta. In \x1b[1;6Q, 6 - 1 = 5 is Shift and Ctrl: the key gets the code of
// Ctrl+F2, while the modifier byte keeps both. A 9 is Meta, which counts as Alt. In 133 the 128
// stands for Num Lock and is dropped, so 133 - 1 - 128 = 4 leaves Ctrl.
INSTANTIATE_TEST_SUITE_P(
    Terminals, KeySequences,
    ::testing::Values(
        // Function keys.
        KeyRow{"xterm", "F1", "\x1bOP", kbF1, 0, 0},
        KeyRow{"xterm", "F5", "\x1b[15~", kbF5, 0, 0},
        KeyRow{"xterm", "F12", "\x1b[24~", kbF12, 0, 0},
        KeyRow{"xterm", "Shift+F5", "\x1b[15;2~", kbShiftF5, S, 0},
        KeyRow{"xterm", "Shift+F1", "\x1b[1;2P", kbShiftF1, S, 0},
        KeyRow{"xterm", "Ctrl+F9", "\x1b[20;5~", kbCtrlF9, C, 0},
        KeyRow{"xterm", "Alt+F4", "\x1b[1;3S", kbAltF4, A, 0},
        KeyRow{"xterm", "Alt+F10", "\x1b[21;3~", kbAltF10, A, 0},
        KeyRow{"xterm", "Ctrl+Shift+F2 keeps both bits", "\x1b[1;6Q", kbCtrlF2, C | S, 0},
        KeyRow{"xterm (old)", "Ctrl+F1 in SS3 form", "\x1bO5P", kbCtrlF1, C, 0},
        KeyRow{"tmux", "F1", "\x1bOP", kbF1, 0, 0},
        KeyRow{"tmux", "Shift+F5", "\x1b[15;2~", kbShiftF5, S, 0},
        KeyRow{"tmux", "Alt+F4", "\x1b[1;3S", kbAltF4, A, 0},
        KeyRow{"linux console", "F1", "\x1b[[A", kbF1, 0, 0},
        KeyRow{"linux console", "F5", "\x1b[[E", kbF5, 0, 0},
        KeyRow{"linux console", "Shift+F3 (sent as F13)", "\x1b[25~", kbShiftF3, S, 0},
        KeyRow{"linux console", "Shift+F10 (sent as F20)", "\x1b[34~", kbShiftF10, S, 0},
        KeyRow{"rxvt", "Ctrl+F1", "\x1b[11^", kbCtrlF1, C, 0},
        KeyRow{"rxvt", "Shift+F11", "\x1b[23$", kbShiftF11, S, 0},
        KeyRow{"konsole (old)", "Shift+F1", "\x1bO2P", kbShiftF1, S, 0},
        KeyRow{"putty", "F1", "\x1b[11~", kbF1, 0, 0},
        KeyRow{"putty", "F4", "\x1b[14~", kbF4, 0, 0},
        KeyRow{"tmux", "Ctrl+F5", "\x1b[15;5~", kbCtrlF5, C, 0},
        KeyRow{"linux console", "F6", "\x1b[17~", kbF6, 0, 0},
        KeyRow{"linux console", "Home", "\x1b[1~", kbHome, 0, 0},
        KeyRow{"linux console", "End", "\x1b[4~", kbEnd, 0, 0},
        KeyRow{"xterm", "Alt+Left", "\x1b[1;3D", 0x9B00, A, 0},
        KeyRow{"xterm", "Ctrl+Shift+Left", "\x1b[1;6D", kbCtrlLeft, C | S, 0},
        KeyRow{"xterm (meta key)", "Meta+Up as Alt", "\x1b[1;9A", 0x9800, A, 0},
        KeyRow{"rxvt", "Ctrl+PgUp", "\x1b[5^", kbCtrlPgUp, C, 0},
        KeyRow{"rxvt", "Shift+Del", "\x1b[3$", kbShiftDel, S, 0},
        // Editing and cursor keys.
        KeyRow{"xterm", "Up", "\x1b[A", kbUp, 0, 0},
        KeyRow{"tmux", "Up in keypad mode", "\x1bOA", kbUp, 0, 0},
        KeyRow{"xterm", "Shift+Up", "\x1b[1;2A", kbUp, S, 0},
        KeyRow{"xterm", "Ctrl+Left", "\x1b[1;5D", kbCtrlLeft, C, 0},
        KeyRow{"xterm", "Ctrl+Right", "\x1b[1;5C", kbCtrlRight, C, 0},
        KeyRow{"xterm", "Alt+Down", "\x1b[1;3B", 0xA000, A, 0},
        KeyRow{"rxvt", "Shift+Up", "\x1b[a", kbUp, S, 0},
        KeyRow{"rxvt", "Ctrl+Up", "\x1bOa", kbCtrlUp, C, 0},
        KeyRow{"xterm", "Home", "\x1b[H", kbHome, 0, 0},
        KeyRow{"xterm", "End", "\x1b[F", kbEnd, 0, 0},
        KeyRow{"tmux", "Home", "\x1b[1~", kbHome, 0, 0},
        KeyRow{"tmux", "End", "\x1b[4~", kbEnd, 0, 0},
        KeyRow{"xterm", "Ctrl+Home", "\x1b[1;5H", kbCtrlHome, C, 0},
        KeyRow{"xterm", "Ctrl+End", "\x1b[1;5F", kbCtrlEnd, C, 0},
        KeyRow{"xterm", "PgUp", "\x1b[5~", kbPgUp, 0, 0},
        KeyRow{"xterm", "Ctrl+PgUp", "\x1b[5;5~", kbCtrlPgUp, C, 0},
        KeyRow{"xterm", "Ctrl+PgDn", "\x1b[6;5~", kbCtrlPgDn, C, 0},
        KeyRow{"xterm", "Ins", "\x1b[2~", kbIns, 0, 0},
        KeyRow{"xterm", "Ctrl+Ins", "\x1b[2;5~", kbCtrlIns, C, 0},
        KeyRow{"xterm", "Shift+Ins", "\x1b[2;2~", kbShiftIns, S, 0},
        KeyRow{"xterm", "Del", "\x1b[3~", kbDel, 0, 0},
        KeyRow{"xterm", "Shift+Del", "\x1b[3;2~", kbShiftDel, S, 0},
        KeyRow{"xterm", "Tab", "\t", kbTab, 0, 9},
        KeyRow{"xterm", "Shift+Tab", "\x1b[Z", kbShiftTab, S, 0},
        KeyRow{"xterm", "Backspace (DEL)", "\x7f", kbBack, 0, 8},
        KeyRow{"linux console", "Backspace (BS)", "\x08", kbBack, 0, 8},
        KeyRow{"xterm", "Enter", "\r", kbEnter, 0, 13},
        KeyRow{"xterm", "keypad Enter", "\x1bOM", kbEnter, 0, 13},
        KeyRow{"xterm", "keypad 7", "\x1bOw", 0x0837, 0, '7'},
        // Alt keys: ESC prefix and 8-bit meta.
        KeyRow{"xterm", "Alt+X", "\x1bx", kbAltX, A, 0},
        KeyRow{"xterm", "Alt+Shift+X", "\x1bX", kbAltX, A, 0},
        KeyRow{"xterm", "Alt+0", "\x1b" "0", kbAlt0, A, 0},
        KeyRow{"xterm", "Alt+9", "\x1b" "9", kbAlt9, A, 0},
        KeyRow{"xterm", "Alt+-", "\x1b-", kbAltMinus, A, 0},
        KeyRow{"xterm", "Alt+Backspace", "\x1b\x7f", 0x0E00, A, 0},
        KeyRow{"xterm (8-bit meta)", "Alt+X", "\xf8", kbAltX, A, 0},
        KeyRow{"xterm (8-bit meta)", "Alt+0", "\xb0", kbAlt0, A, 0},
        KeyRow{"xterm (8-bit meta)", "Alt+A (a UTF-8 lead byte alone)", "\xe1", kbAltA, A, 0},
        KeyRow{"xterm", "Alt+O typed alone", "\x1bO", kbAltO, A, 0},
        // Characters.
        KeyRow{"xterm", "a", "a", 0x1E61, 0, 'a'},
        KeyRow{"xterm", "Space", " ", kbSpace, 0, ' '},
        KeyRow{"xterm", "UTF-8 a-umlaut", "\xc3\xa4", 132, 0, 132},
        KeyRow{"xterm", "UTF-8 sharp s", "\xc3\x9f", 225, 0, 225},
        KeyRow{"xterm", "UTF-8 box drawing", "\xe2\x95\x90", 205, 0, 205},
        // Control keys that raw mode lets through.
        KeyRow{"xterm", "Ctrl+S", "\x13", kbCtrlS, C, 0x13},
        KeyRow{"xterm", "Ctrl+Q", "\x11", kbCtrlQ, C, 0x11},
        KeyRow{"xterm", "Ctrl+Z", "\x1a", kbCtrlZ, C, 0x1A},
        KeyRow{"xterm", "Ctrl+C", "\x03", kbCtrlC, C, 0x03},
        KeyRow{"xterm", "Ctrl+V", "\x16", kbCtrlV, C, 0x16},
        KeyRow{"xterm", "Ctrl+O", "\x0f", kbCtrlO, C, 0x0F},
        // Keys a plain terminal folds, told apart by modifyOtherKeys / CSI u.
        KeyRow{"xterm modifyOtherKeys", "Ctrl+Enter", "\x1b[27;5;13~", kbCtrlEnter, C, 0x0A},
        KeyRow{"xterm modifyOtherKeys", "Ctrl+M", "\x1b[27;5;109~", kbCtrlM, C, 0x0D},
        KeyRow{"xterm modifyOtherKeys", "Ctrl+I", "\x1b[27;5;105~", kbCtrlI, C, 0x09},
        KeyRow{"xterm modifyOtherKeys", "Ctrl+Tab", "\x1b[27;5;9~", 0x9400, C, 0},
        KeyRow{"xterm modifyOtherKeys", "Shift+Enter", "\x1b[27;2;13~", kbEnter, S, 13},
        KeyRow{"kitty", "Ctrl+M (CSI u)", "\x1b[109;5u", kbCtrlM, C, 0x0D},
        KeyRow{"kitty", "Ctrl+M with Num Lock on", "\x1b[109;133u", kbCtrlM, C, 0x0D},
        KeyRow{"kitty", "Ctrl+I (CSI u)", "\x1b[105;5u", kbCtrlI, C, 0x09},
        KeyRow{"kitty", "Ctrl+H (CSI u)", "\x1b[104;5u", kbCtrlH, C, 0x08},
        KeyRow{"kitty", "Esc (CSI u), no timeout needed", "\x1b[27u", kbEsc, 0, 27},
        KeyRow{"kitty", "F3", "\x1b[13~", kbF3, 0, 0},
        KeyRow{"xterm modifyOtherKeys", "Ctrl+H", "\x1b[27;5;104~", kbCtrlH, C, 0x08},
        KeyRow{"kitty", "Ctrl+[ (CSI u)", "\x1b[91;5u", 0x1A00 | 0x1B, C, 0x1B},
        KeyRow{"kitty", "Alt+x (CSI u)", "\x1b[120;3u", kbAltX, A, 0}));

TEST(KeyDecoder, TypedCharactersWithoutCp437FormAreIgnored) {
  // The euro sign and an emoji have no code page 437 form; the key after them stays.
  std::vector<Event> events = decodeAll("\xe2\x82\xac\xf0\x9f\x98\x80z");
  // The three and four bytes of the two characters must vanish whole; a leftover byte read by
  // itself would show up as an extra key.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].key.charCode, 'z');
}

TEST(KeyDecoder, EscAloneIsDecidedByTheTimeout) {
  KeyDecoder d;
  d.setEscTimeout(50);
  std::vector<Event> out;
  d.feed("\x1b", 1000, out);
  EXPECT_TRUE(out.empty());
  // The deadline is relative: 50 ms from the time passed in, not the absolute time 1050.
  EXPECT_EQ(d.nextDeadline(1000), 50);
  // One millisecond short: the Esc came at 1000, so the wait is over at exactly 1050.
  d.tick(1049, out);
  EXPECT_TRUE(out.empty()) << "decided before the timeout";
  d.tick(1050, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].key.keyCode, kbEsc);
  // -1 means that nothing is waiting for a timeout.
  EXPECT_EQ(d.nextDeadline(1050), -1);
}

// Alt+F arrives as Esc and f, the same bytes as two separate keys, and only the short gap tells
// them apart. The event comes from feed itself, without a tick.
TEST(KeyDecoder, EscFollowedByTheNextByteInTimeIsAlt) {
  KeyDecoder d;
  std::vector<Event> out;
  d.feed("\x1b", 0, out);
  d.feed("f", 20, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].key.keyCode, kbAltF);
}

TEST(KeyDecoder, EscThenALetterAfterTheTimeoutAreTwoKeys) {
  KeyDecoder d;
  std::vector<Event> out;
  d.feed("\x1b", 0, out);
  // This tick between the reads settles the Esc as a key of its own, so the f starts afresh.
  d.tick(60, out);
  d.feed("f", 100, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].key.keyCode, kbEsc);
  EXPECT_EQ(out[1].key.charCode, 'f');
}

// The second Esc must not be read as Alt plus Esc, even though both bytes arrive in one read with
// no pause between them.
TEST(KeyDecoder, TwoEscPressesGiveTwoEscKeys) {
  std::vector<Event> events = decodeAll("\x1b\x1b");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].key.keyCode, kbEsc);
  EXPECT_EQ(events[1].key.keyCode, kbEsc);
}

TEST(KeyDecoder, SequencesSplitAcrossReadsAreJoined) {
  struct Split {
    std::string first, second;
    KeyCode code;
  };
  const Split cases[] = {
      {"\x1b", "[15;2~", kbShiftF5},
      {"\x1b[1", "5;2~", kbShiftF5},
      {"\x1b[15;2", "~", kbShiftF5},
      {"\x1bO", "P", kbF1},
      {"\x1b[", "[A", kbF1},
      {"\xc3", "\xa4", 132},
      {"\xe2\x95", "\x90", 205},
  };
  for (const Split& s : cases) {
    KeyDecoder d;
    std::vector<Event> out;
    d.feed(s.first, 0, out);
    // An event here would mean that the first part was taken for a key, such as Alt+O for the
    // \x1bO that begins F1.
    EXPECT_TRUE(out.empty()) << "decided too early on " << s.first.size() << " bytes";
    // No tick follows, so the last byte alone has to complete the event.
    d.feed(s.second, 10, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].key.keyCode, s.code);
  }
}

// Parameters or a UTF-8 lead byte show that more is on its way, so the decoder still waits after
// 200 ms. Esc, Esc [ and Esc O can be typed by hand and are settled by 100 ms; the x is then a key
// of its own, 0x2D78 with scan code 0x2D and character 0x78.
TEST(KeyDecoder, ASequenceUnderWayWaitsLongerThanALoneEsc) {
  struct Row {
    const char* what;
    std::string first, second;
    int gapMs;
    // Key codes only, so the mouse row expects none and has its event checked separately.
    std::vector<KeyCode> expected;
  };
  const Row rows[] = {
      {"mouse report cut after its first bytes", "\x1b[<0;1", "0;5M", 200, {}},
      {"Shift+F5 cut in its parameters", "\x1b[15;", "2~", 200, {kbShiftF5}},
      {"UTF-8 character cut in two", "\xc3", "\xa4", 200, {132}},
      {"Esc alone is not kept waiting", "\x1b", "x", 100, {kbEsc, 0x2D78}},
      {"Alt+[ is not kept waiting", "\x1b[", "x", 100, {0x1A00, 0x2D78}},
      {"Alt+O is not kept waiting", "\x1bO", "x", 100, {kbAltO, 0x2D78}},
  };
  for (const Row& r : rows) {
    KeyDecoder d;
    std::vector<Event> out;
    d.feed(r.first, 0, out);
    // Ticking just before the second read lets a timeout that is too short break up the first
    // part.
    d.tick(r.gapMs, out);
    d.feed(r.second, r.gapMs, out);
    d.tick(r.gapMs + 1000, out);
    std::vector<KeyCode> codes;
    for (const Event& e : out)
      if (e.what == evKeyDown) codes.push_back(e.key.keyCode);
    EXPECT_EQ(codes, r.expected) << r.what;
    // The row is picked by the start of its text, which therefore has to keep beginning with
    // "mouse".
    if (std::string(r.what).rfind("mouse", 0) == 0) {
      ASSERT_EQ(out.size(), 1u);
      EXPECT_EQ(out[0].what, evMouseDown);
      // The cut falls inside a number: 1 and 0 join to column 10, and the one-based 10;5 becomes
      // cell {9, 4}.
      EXPECT_EQ(out[0].mouse.where, (Point{9, 4}));
    }
  }
}

// Nothing but the sequences themselves marks where one key ends, so each has to stop at its own
// last byte and the events have to keep the order of the bytes.
TEST(KeyDecoder, SeveralKeysInOneRead) {
  std::vector<Event> events = decodeAll("a\x1b[A\x1b[15;2~\xc3\xa4\r");
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].key.charCode, 'a');
  EXPECT_EQ(events[1].key.keyCode, kbUp);
  EXPECT_EQ(events[2].key.keyCode, kbShiftF5);
  EXPECT_EQ(events[3].key.charCode, 132);
  EXPECT_EQ(events[4].key.keyCode, kbEnter);
}

TEST(KeyDecoder, GarbageDoesNotSwallowTheFollowingKey) {
  struct Garbage {
    const char* what;
    std::string bytes;
    bool swallowed;  // false: read as 8-bit meta keys, which is all such bytes can be
  };
  // 99999999999 does not fit into 32 bits, and 200 digits fit no built-in integer type, so the
  // decoder has to cope with numbers of such length.
  const Garbage cases[] = {
      {"unknown CSI", "\x1b[999~", true},
      {"unknown final", "\x1b[5;5y", true},
      {"terminal reply", "\x1b[?1;2c", true},
      {"focus report", "\x1b[I", true},
      {"CSI cut off by a new Esc", "\x1b[1;5", true},
      {"very long CSI", "\x1b[" + std::string(200, '1') + "~", true},
      {"SGR mouse without coordinates", "\x1b[<0M", true},
      {"SGR mouse with absurd coordinates", "\x1b[<0;99999999999;3M", true},
      {"invalid UTF-8 pair", "\xc3\x28", false},
      {"lone continuation bytes", "\x80\x81", false},
  };
  for (const Garbage& g : cases) {
    // Up and q follow the garbage, so picking up again is tested with an escape sequence as well
    // as a plain character.
    std::vector<Event> events = decodeAll(g.bytes + "\x1b[Aq");
    // Has to be an ASSERT: with fewer than two events, size() - 2 below would wrap around.
    ASSERT_GE(events.size(), 2u) << g.what;
    // Swallowed garbage leaves just the two keys. The other bytes may add keys of their own, so
    // their number stays open and the two known keys are looked up from the end.
    if (g.swallowed) {
      EXPECT_EQ(events.size(), 2u) << g.what;
    }
    EXPECT_EQ(events[events.size() - 2].key.keyCode, kbUp) << g.what;
    EXPECT_EQ(events.back().key.charCode, 'q') << g.what;
  }
}

TEST(KeyDecoder, TerminfoStringsDecodeSequencesTheBuiltInFormsDoNotKnow) {
  KeyDecoder d;
  d.addSequence("\x1b[200z", kbF7);
  d.addSequence("\x1b[15;2~", kbF1);  // built-in forms keep their meaning
  // Takes the overload with a decoder, because the added sequences belong to d. The second string
  // was added as F1 but still has to come out as Shift+F5.
  std::vector<Event> events = decodeAll(d, "\x1b[200z\x1b[15;2~");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].key.keyCode, kbF7);
  EXPECT_EQ(events[1].key.keyCode, kbShiftF5);
}

// A combination without a code of its own gives back the plain key: Shift+Left stays kbLeft and
// Ctrl+Esc stays kbEsc. With Ctrl and Alt together, Alt decides.
TEST(KeyDecoder, ModifiedKeyCodes) {
  struct Row {
    KeyCode plain;
    std::uint8_t mods;
    KeyCode expected;
  };
  const Row rows[] = {
      {kbF5, S, kbShiftF5},     {kbF9, C, kbCtrlF9},       {kbF4, A, kbAltF4},
      {kbF12, C, kbCtrlF12},    {kbPgUp, C, kbCtrlPgUp},   {kbPgDn, C, kbCtrlPgDn},
      {kbLeft, S, kbLeft},      {kbDel, S, kbShiftDel},    {kbF1, C | A, kbAltF1},
      {kbEsc, C, kbEsc},
  };
  for (const Row& r : rows) EXPECT_EQ(modifiedKey(r.plain, r.mods), r.expected) << std::hex << r.plain;
}

// Mouse reports.

Event single(KeyDecoder& d, std::string_view bytes, KeyDecoder::Millis now) {
  std::vector<Event> out;
  d.feed(bytes, now, out);
  // gtest allows ASSERT only in functions returning void, so a wrong count is reported and the
  // test goes on. The empty Event returned below then spares the caller a read from an empty
  // vector.
  EXPECT_EQ(out.size(), 1u) << "for a report at " << now;
  return out.empty() ? Event{} : out[0];
}

TEST(MouseReports, PressDragRelease) {
  KeyDecoder d;
  // An SGR report holds button, column and row, with M at the end for a press and m for a release.
  // Positions count from 1, so 10;5 is cell {9, 4}.
  Event press = single(d, "\x1b[<0;10;5M", 0);
  EXPECT_EQ(press.what, evMouseDown);
  EXPECT_EQ(press.mouse.where, (Point{9, 4}));
  EXPECT_EQ(press.mouse.buttons, mbLeftButton);
  EXPECT_FALSE(press.mouse.doubleClick);

  // 32 is the motion bit on top of button 0, which makes this a move with the left button down.
  Event drag = single(d, "\x1b[<32;12;6M", 30);
  EXPECT_EQ(drag.what, evMouseMove);
  EXPECT_EQ(drag.mouse.where, (Point{11, 5}));
  EXPECT_EQ(drag.mouse.buttons, mbLeftButton);

  Event release = single(d, "\x1b[<0;12;6m", 60);
  EXPECT_EQ(release.what, evMouseUp);
  // The release event names the button that was let go, although held() no longer contains it.
  EXPECT_EQ(release.mouse.buttons, mbLeftButton);
  EXPECT_EQ(d.mouse().held(), 0);
}

TEST(MouseReports, ButtonsModifiersAndTheOldForm) {
  struct Row {
    const char* what;
    std::string bytes;
    EventKind kind;
    std::uint8_t buttons;
    std::uint8_t modifiers;
    Point where;
  };
  // The low two bits of the number choose the button, and 4, 8 and 16 add Shift, Alt and Ctrl: 10
  // is 8 + 2, Alt with the right button. The X10 form sends button, column and row as one byte
  // each, raised by 32: a space is button 0, and an exclamation mark (33) is column 1, cell 0.
  // Column 80 is therefore 33 + 79.
  const Row rows[] = {
      {"right press", "\x1b[<2;1;1M", evMouseDown, mbRightButton, 0, {0, 0}},
      {"Ctrl+left press", "\x1b[<16;3;4M", evMouseDown, mbLeftButton, kbCtrlMask, {2, 3}},
      {"Shift+left press", "\x1b[<4;3;4M", evMouseDown, mbLeftButton, kbShiftMask, {2, 3}},
      {"Alt+right press", "\x1b[<10;3;4M", evMouseDown, mbRightButton, kbAltMask, {2, 3}},
      {"X10 left press", "\x1b[M !!", evMouseDown, mbLeftButton, 0, {0, 0}},
      {"X10 press at 80,25", std::string("\x1b[M ") + char(33 + 79) + char(33 + 24), evMouseDown, mbLeftButton, 0, {79, 24}},
  };
  for (const Row& r : rows) {
    // These presses are not followed by a release, so a shared decoder would carry a held button
    // into the next row.
    KeyDecoder d;
    Event e = single(d, r.bytes, 0);
    EXPECT_EQ(e.what, r.kind) << r.what;
    EXPECT_EQ(e.mouse.buttons, r.buttons) << r.what;
    EXPECT_EQ(e.mouse.modifiers, r.modifiers) << r.what;
    EXPECT_EQ(e.mouse.where, r.where) << r.what;
  }
}

// 64 and 65 are the wheel, 1 is the middle button. The reports still have to be consumed whole, or
// their bytes would turn up as typed characters.
TEST(MouseReports, WheelAndMiddleButtonGiveNoEvent) {
  EXPECT_TRUE(decodeAll("\x1b[<64;5;5M\x1b[<65;5;5M\x1b[<1;5;5M\x1b[<1;5;5m").empty());
}

TEST(MouseReports, DoubleClickWithinTheDelayOnly) {
  struct Row {
    const char* what;
    KeyDecoder::Millis second;  // time of the second press
    std::string secondPress;
    bool doubleClick;
  };
  // Eight ticks come to 440 ms here. The time counts from press to press, with the release at 50
  // in between: 440 is still a double click, 441 is not.
  const Row rows[] = {
      {"within the delay", 300, "\x1b[<0;10;5M", true},
      {"exactly at the delay", 440, "\x1b[<0;10;5M", true},
      {"after the delay", 441, "\x1b[<0;10;5M", false},
      {"on another cell", 100, "\x1b[<0;11;5M", false},
      {"with the other button", 100, "\x1b[<2;10;5M", false},
  };
  for (const Row& r : rows) {
    KeyDecoder d;
    d.mouse().setDoubleClickDelay(MouseClicks::ticksToMs(8));
    single(d, "\x1b[<0;10;5M", 0);
    single(d, "\x1b[<0;10;5m", 50);
    Event second = single(d, r.secondPress, r.second);
    EXPECT_EQ(second.mouse.doubleClick, r.doubleClick) << r.what;
  }
}

TEST(MouseReports, ThirdClickStartsAfresh) {
  KeyDecoder d;
  EXPECT_FALSE(single(d, "\x1b[<0;1;1M", 0).mouse.doubleClick);
  single(d, "\x1b[<0;1;1m", 10);
  EXPECT_TRUE(single(d, "\x1b[<0;1;1M", 100).mouse.doubleClick);
  single(d, "\x1b[<0;1;1m", 110);
  // Only 100 ms after the press before it and on the same cell, but that press already completed a
  // pair, so this one opens a new pair.
  EXPECT_FALSE(single(d, "\x1b[<0;1;1M", 200).mouse.doubleClick);
}

TEST(MouseReports, ChangedDelayTakesEffectAtOnce) {
  KeyDecoder d;
  d.mouse().setDoubleClickDelay(MouseClicks::ticksToMs(1));
  single(d, "\x1b[<0;1;1M", 0);
  single(d, "\x1b[<0;1;1m", 10);
  // One tick is shorter than the 100 ms gap, so this press becomes the first of a new pair.
  EXPECT_FALSE(single(d, "\x1b[<0;1;1M", 100).mouse.doubleClick);
  single(d, "\x1b[<0;1;1m", 110);
  d.mouse().setDoubleClickDelay(MouseClicks::ticksToMs(20));
  // This comes 800 ms after the press at 100, a gap that the new delay covers although the earlier
  // press was made under the old one.
  EXPECT_TRUE(single(d, "\x1b[<0;1;1M", 900).mouse.doubleClick);
}

TEST(MouseReports, SwappedButtonsForLeftHandedUsers) {
  KeyDecoder d;
  d.mouse().setButtonsSwapped(true);
  EXPECT_EQ(single(d, "\x1b[<0;1;1M", 0).mouse.buttons, mbRightButton);
  // The release is swapped like the press; otherwise the application would see a button let go
  // that it never saw go down.
  EXPECT_EQ(single(d, "\x1b[<0;1;1m", 10).mouse.buttons, mbRightButton);
  EXPECT_EQ(single(d, "\x1b[<2;1;1M", 20).mouse.buttons, mbLeftButton);
}

// Drives MouseClicks without a decoder. report takes the button, the cell, whether it is a
// release, and the time, and fills in e; autoRepeat returns true when a repeat is due.
TEST(MouseClicks, AutoRepeatWhileHeld) {
  MouseClicks clicks;
  Event e;
  ASSERT_TRUE(clicks.report(0, Point{3, 3}, false, 0, e));
  EXPECT_EQ(clicks.nextDeadline(0), MouseClicks::kAutoFirstMs);
  EXPECT_FALSE(clicks.autoRepeat(MouseClicks::kAutoFirstMs - 1, e));
  ASSERT_TRUE(clicks.autoRepeat(MouseClicks::kAutoFirstMs, e));
  EXPECT_EQ(e.what, evMouseAuto);
  EXPECT_EQ(e.mouse.where, (Point{3, 3}));
  EXPECT_EQ(e.mouse.buttons, mbLeftButton);
  // The first repeat waits for kAutoFirstMs, and the next one is due kAutoRepeatMs after it; a
  // millisecond earlier gives nothing.
  EXPECT_FALSE(clicks.autoRepeat(MouseClicks::kAutoFirstMs + MouseClicks::kAutoRepeatMs - 1, e));
  EXPECT_TRUE(clicks.autoRepeat(MouseClicks::kAutoFirstMs + MouseClicks::kAutoRepeatMs, e));
  // The release ends the repeats, however late autoRepeat is called afterwards, and clears the
  // deadline as well.
  ASSERT_TRUE(clicks.report(0, Point{3, 3}, true, 700, e));
  EXPECT_FALSE(clicks.autoRepeat(5000, e));
  EXPECT_EQ(clicks.nextDeadline(5000), -1);
}

TEST(MouseReports, AHeldButtonGivesNoTimedEvents) {
  // Auto-repeat is the application's; the decoder must not add a second stream of it.
  KeyDecoder d;
  single(d, "\x1b[<0;4;4M", 0);
  EXPECT_EQ(d.mouse().held(), mbLeftButton);
  // There is no deadline in spite of the held button, so a caller that sleeps until the next
  // deadline is not woken for it.
  EXPECT_EQ(d.nextDeadline(0), -1);
  std::vector<Event> out;
  d.tick(5000, out);
  EXPECT_TRUE(out.empty());
}

// Random bytes, biased towards the bytes sequences are made of, cut into random
// reads: the decoder always terminates, leaves nothing pending once the timeout
// has passed, gives only well-formed events, and decodes a key that follows.
TEST(KeyDecoderFuzz, RandomBytesNeverBreakTheDecoder) {
  // The standard fixes the output of mt19937 for a given seed, so the rounds are the same in each
  // run and a failing one can be repeated by its number.
  std::mt19937 rng(20261222);
  const std::string alphabet = std::string("\x1b[O;<>?~^$@MmuZABCDHPQRS0123456789\x7f\x08\r\t") +
                               "\xc3\xa4\xe2\x95\x90\xf0\x80\xff\x1a";
  for (int round = 0; round < 3000; ++round) {
    KeyDecoder d;
    std::string bytes;
    // 0 to 79 bytes; with 0 the read loop is skipped and the decoder sees nothing but the final
    // tick.
    int length = static_cast<int>(rng() % 80);
    for (int i = 0; i < length; ++i) {
      // About one byte in four is arbitrary and the others come from the alphabet, so that real
      // sequences form often enough to be cut and damaged.
      bytes += rng() % 4 == 0 ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
    }
    std::vector<Event> out;
    KeyDecoder::Millis now = 0;
    std::size_t at = 0;
    while (at < bytes.size()) {
      // Reads of 1 to 8 bytes. The last may ask for more than is left: substr cuts it short, and
      // at then passes the end and stops the loop.
      std::size_t n = 1 + rng() % 8;
      d.feed(std::string_view(bytes).substr(at, n), now, out);
      at += n;
      now += static_cast<KeyDecoder::Millis>(rng() % 70);
      // Only about one gap in three gets a tick, so feed also meets pending bytes that have aged
      // without one.
      if (rng() % 3 == 0) d.tick(now, out);
    }
    d.tick(now + 10000, out);
    ASSERT_FALSE(d.hasPending()) << "round " << round;
    for (const Event& e : out) {
      ASSERT_TRUE(e.what == evKeyDown || (e.what & evMouse) != 0) << "round " << round;
      if (e.what & evMouse) {
        // A report can carry coordinate 0, and taking one off for the zero-based cell must not
        // yield -1.
        ASSERT_GE(e.mouse.where.x, 0);
        ASSERT_GE(e.mouse.where.y, 0);
      }
    }
    // Release any button a random report left held, then a key must come through.
    out.clear();
    // The time continues after the tick at now + 10000. Only the last event is checked, so it does
    // not matter whether the two releases give events.
    d.feed("\x1b[<0;1;1m\x1b[<2;1;1mk", now + 20000, out);
    ASSERT_FALSE(out.empty());
    ASSERT_EQ(out.back().key.charCode, 'k') << "round " << round;
  }
}

}  // namespace
}  // namespace textui
