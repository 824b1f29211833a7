/*
 * Checks the byte stream of the screen writer by playing it into a model of a terminal. A test
 * fills a ScreenBuffer, lets render and placeCursor append to a string, writes that string to the
 * VirtualTerminal and compares the model with the buffer, while the model's counters tell how much
 * was sent. The writer remembers what it has sent, so one writer and one model have to see the
 * same output in the same order, unless a full repaint is being tested. The tests at the end look
 * at the capabilities themselves, which come from the terminfo entries installed on the machine or
 * from the built-in ANSI set.
 */
#include "textui/backend/screen_writer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <random>
#include <unistd.h>

#include "textui/backend/virtual_terminal.h"

namespace textui {
namespace {

using testing::VirtualTerminal;

// The name "ansi" yields the built-in set without asking terminfo. Other names are loaded over
// that set, with /dev/null as the descriptor, so the terminal the tests run in plays no part. A
// missing entry marks the test as failed but does not stop it.
TerminalCaps capsFor(const std::string& term) {
  TerminalCaps caps = TerminalCaps::ansi();
  if (term == "ansi") return caps;
  int fd = ::open("/dev/null", O_WRONLY);
  bool ok = loadTerminfoCaps(term, fd, caps);
  ::close(fd);
  EXPECT_TRUE(ok) << "no terminfo entry " << term;
  return caps;
}

// Covers the full byte range for characters and attributes, control codes and bit 7 included. A
// braced list is evaluated from left to right, so a given seed produces the same screen on each
// run.
void randomize(ScreenBuffer& screen, std::mt19937& rng) {
  for (int y = 0; y < screen.height(); ++y)
    for (int x = 0; x < screen.width(); ++x)
      screen.at(x, y) = Cell{static_cast<std::uint8_t>(rng() % 256), static_cast<std::uint8_t>(rng() % 256)};
}

// Every visible cell of the model shows the buffer's character in its style.
::testing::AssertionResult showsBuffer(const VirtualTerminal& vt, const ScreenBuffer& screen, Point visible,
                                       ColourDepth depth, const TerminalCaps& caps) {
  // Compares only the area that both the terminal and the buffer have, and stops at the first
  // difference.
  for (int y = 0; y < std::min(visible.y, screen.height()); ++y)
    for (int x = 0; x < std::min(visible.x, screen.width()); ++x) {
      const Cell c = screen.at(x, y);
      if (vt.at(x, y).glyph != ScreenWriter::glyphOf(c.ch))
        return ::testing::AssertionFailure() << "glyph differs at " << x << "," << y << " for byte " << int(c.ch);
      // The expected style depends on the terminal as well as on the attribute: without a blink
      // string, bit 7 has to be shown in another way, so styleOf is told whether there is one.
      if (!(vt.at(x, y).style == styleOf(c.attr, depth, !caps.blink.empty())))
        return ::testing::AssertionFailure() << "style differs at " << x << "," << y << " for attribute "
                                             << int(c.attr);
    }
  return ::testing::AssertionSuccess();
}

class ScreenWriterOn : public ::testing::TestWithParam<const char*> {
 protected:
  // The depth follows the colour count of the entry, so the same test body runs at different
  // depths. TerminalCaps and depth are set anew for each test.
  void SetUp() override {
    caps = capsFor(GetParam());
    depth = colourDepthOf(caps.colours, false);
  }
  TerminalCaps caps;
  ColourDepth depth = ColourDepth::sixteen;
};

TEST_P(ScreenWriterOn, FirstFlushPaintsEveryCell) {
  ScreenWriter writer(caps, depth);
  ScreenBuffer screen(80, 25);
  std::mt19937 rng(1);
  randomize(screen, rng);
  VirtualTerminal vt(80, 25);
  std::string out;
  writer.render(screen, Point{80, 25}, out);
  vt.write(out);
  EXPECT_TRUE(showsBuffer(vt, screen, Point{80, 25}, depth, caps));
  // Exactly 2000 characters: each cell is printed once, the bottom-right one included, and none is
  // printed twice to get from one place to another.
  EXPECT_EQ(vt.printed(), 80 * 25);
  EXPECT_EQ(vt.unknown(), 0);
  EXPECT_FALSE(vt.scrolled());
}

TEST_P(ScreenWriterOn, OnlyChangedCellsAreWrittenAndTheScreenStaysInStep) {
  ScreenWriter writer(caps, depth);
  ScreenBuffer screen(80, 30);
  std::mt19937 rng(7);
  randomize(screen, rng);
  VirtualTerminal vt(80, 30);
  std::string out;
  writer.render(screen, Point{80, 30}, out);
  vt.write(out);
  // Writer and model live through all rounds, so a mistake in what the writer believes to be on
  // the screen shows up in a later round even if the round that caused it looked right.
  for (int round = 0; round < 300; ++round) {
    ScreenBuffer before = screen;
    int edits = 1 + static_cast<int>(rng() % 40);
    for (int i = 0; i < edits; ++i) {
      int x = static_cast<int>(rng() % 80), y = static_cast<int>(rng() % 30);
      if (rng() % 4 == 0) continue;  // some edits write what is already there
      screen.at(x, y) = Cell{static_cast<std::uint8_t>(rng() % 256), static_cast<std::uint8_t>(rng() % 256)};
      // Writing the last column leaves a terminal with its wrap pending, which makes the cursor
      // position after it a special case. The cell is always the same, so a second hit on a row
      // changes nothing.
      if (rng() % 8 == 0) screen.at(79, y) = Cell{0xDB, 0x4E};  // the last column, too
    }
    // Counted by comparing the buffers and not from the number of edits, because two edits may hit
    // the same cell and a random cell may equal the one it replaces.
    int changed = 0;
    for (std::size_t i = 0; i < screen.cells().size(); ++i) changed += screen.cells()[i] == before.cells()[i] ? 0 : 1;
    out.clear();
    vt.resetCounters();
    writer.render(screen, Point{80, 30}, out);
    vt.write(out);
    ASSERT_TRUE(showsBuffer(vt, screen, Point{80, 30}, depth, caps)) << "round " << round;
    // Equality forbids shortcuts: a writer that reprinted an unchanged cell to bridge a small gap,
    // instead of moving the cursor, would fail here although the picture would be right.
    ASSERT_EQ(vt.printed(), changed) << "round " << round;
    ASSERT_EQ(vt.unknown(), 0);
    ASSERT_FALSE(vt.scrolled());
  }
}

TEST_P(ScreenWriterOn, UnchangedFlushWritesNothing) {
  ScreenWriter writer(caps, depth);
  ScreenBuffer screen(80, 25);
  screen.putText(0, 0, "Termine", 0x1E);
  std::string out;
  writer.render(screen, Point{80, 25}, out);
  writer.placeCursor(Point{3, 4}, true, true, Point{80, 25}, out);
  // Drops the first picture, so that the final check sees only what the second render and
  // placeCursor add.
  out.clear();
  writer.render(screen, Point{80, 25}, out);
  writer.placeCursor(Point{3, 4}, true, true, Point{80, 25}, out);
  EXPECT_EQ(out, "");
}

TEST_P(ScreenWriterOn, OneChangedCellIsOneCharacterAndTheCursorGoesBack) {
  ScreenWriter writer(caps, depth);
  ScreenBuffer screen(80, 25);
  VirtualTerminal vt(80, 25);
  std::string out;
  writer.render(screen, Point{80, 25}, out);
  writer.placeCursor(Point{3, 4}, true, true, Point{80, 25}, out);
  vt.write(out);
  screen.at(40, 12) = Cell{0xC9, 0x1F};
  out.clear();
  vt.resetCounters();
  writer.render(screen, Point{80, 25}, out);
  // The cursor is asked for at the same place as before, yet it has to be sent again: printing the
  // cell at 40,12 has moved it away. The writer must therefore not compare with the last request
  // alone.
  writer.placeCursor(Point{3, 4}, true, true, Point{80, 25}, out);
  vt.write(out);
  EXPECT_EQ(vt.printed(), 1);
  EXPECT_EQ(vt.at(40, 12).glyph, "\u2554");
  EXPECT_EQ(vt.cursorX(), 3);
  EXPECT_EQ(vt.cursorY(), 4);
  EXPECT_TRUE(vt.cursorVisible());
  // Leaves room for a cursor move, the colours, one three-byte glyph and the move back, but not
  // for repainting a row.
  EXPECT_LT(out.size(), 80u);
}

TEST_P(ScreenWriterOn, InvalidateAndNewSizeRepaintEverything) {
  ScreenWriter writer(caps, depth);
  ScreenBuffer screen(80, 25);
  std::mt19937 rng(3);
  randomize(screen, rng);
  std::string out;
  writer.render(screen, Point{80, 25}, out);

  // The buffer is unchanged, so without invalidate the next render would write nothing. The new
  // model starts empty and can only match after a full repaint.
  writer.invalidate();
  VirtualTerminal vt(80, 25);
  out.clear();
  writer.render(screen, Point{80, 25}, out);
  vt.write(out);
  EXPECT_EQ(vt.printed(), 80 * 25);
  EXPECT_TRUE(showsBuffer(vt, screen, Point{80, 25}, depth, caps));

  // This time invalidate is not called: the changed size alone has to bring out all 4000 cells.
  screen.resize(100, 40);
  randomize(screen, rng);
  VirtualTerminal big(100, 40);
  out.clear();
  writer.render(screen, Point{100, 40}, out);
  big.write(out);
  EXPECT_EQ(big.printed(), 100 * 40);
  EXPECT_TRUE(showsBuffer(big, screen, Point{100, 40}, depth, caps));
}

INSTANTIATE_TEST_SUITE_P(Terminals, ScreenWriterOn,
                         ::testing::Values("ansi", "xterm-256color", "tmux-256color", "screen-256color", "linux",
                                           "xterm"));

TEST(ScreenWriter, Cp437BytesBecomeUnicodeGlyphs) {
  struct Row {
    std::uint8_t byte;
    const char* utf8;
  };
  // Bytes such as 0x01, 0x1A and 0x7F are control codes to a terminal and have to go out as the
  // symbols code page 437 shows for them. 0x00 becomes a plain space.
  const Row rows[] = {
      {0x00, " "},      {0x01, "\u263A"}, {0x1A, "\u2192"}, {0x41, "A"},      {0x7F, "\u2302"},
      {0x84, "\u00E4"}, {0x94, "\u00F6"}, {0xE1, "\u00DF"}, {0xB3, "\u2502"}, {0xBA, "\u2551"},
      {0xC4, "\u2500"}, {0xC9, "\u2554"}, {0xCD, "\u2550"}, {0xDA, "\u250C"}, {0xDB, "\u2588"},
      {0xB0, "\u2591"}, {0xFB, "\u221A"}, {0xEC, "\u221E"}, {0xFE, "\u25A0"}, {0xFF, "\u00A0"},
  };
  for (const Row& r : rows) EXPECT_EQ(ScreenWriter::glyphOf(r.byte), r.utf8) << int(r.byte);
}

// Terminals with 256 or 24-bit colours get every attribute in the DOS shades; one
// without a blink attribute sees bit 7 as a bright background.
TEST(ScreenWriter, EveryAttributeInEveryColourDepth) {
  struct Row {
    const char* what;
    ColourDepth depth;
    bool blink;
  };
  const Row rows[] = {{"256 colours", ColourDepth::palette256, true},
                      {"24-bit colours", ColourDepth::direct, true},
                      {"256 colours, no blink", ColourDepth::palette256, false},
                      {"16 colours, no blink", ColourDepth::sixteen, false}};
  for (const Row& r : rows) {
    TerminalCaps caps = TerminalCaps::ansi();
    caps.colours = 256;
    // An empty string means that the terminal lacks the capability. The same caps go to
    // showsBuffer, so the expected styles change along with the writer's.
    if (!r.blink) caps.blink.clear();
    ScreenWriter writer(caps, r.depth);
    ScreenBuffer screen(16, 16);
    // Column is the low half of the attribute and row the high half, so 0x6E lies at 14,6 and 0x90
    // at 0,9, the two cells looked at one by one below.
    for (int a = 0; a < 256; ++a) screen.at(a % 16, a / 16) = Cell{'x', static_cast<std::uint8_t>(a)};
    VirtualTerminal vt(16, 16);
    std::string out;
    writer.render(screen, Point{16, 16}, out);
    vt.write(out);
    EXPECT_EQ(vt.unknown(), 0) << r.what;
    EXPECT_TRUE(showsBuffer(vt, screen, Point{16, 16}, r.depth, caps)) << r.what;
    // Bit 7 is clear in 0x6E, so this background has to be the same with and without blink.
    EXPECT_EQ(vt.at(14, 6).style.background, styleOf(0x6E, r.depth).background) << r.what << ": brown";
    if (r.depth == ColourDepth::palette256) {
      // Entry 130 of the 256-colour palette is 16 + 36 * 3 + 6 * 1 + 0, that is 175,95,0, close to
      // the DOS brown 170,85,0 which the 24-bit case sends exactly.
      EXPECT_NE(out.find("\x1b[48;5;130m"), std::string::npos) << r.what;
    }
    if (r.depth == ColourDepth::direct) {
      EXPECT_NE(out.find("\x1b[48;2;170;85;0m"), std::string::npos) << r.what;
    }
    // 0x90 is bit 7 plus background 1. The model may only show it blinking where the terminal has
    // a blink string.
    EXPECT_EQ(vt.at(0, 9).style.blink, r.blink) << r.what << ": attribute 0x90";
  }
}

TEST(ScreenWriter, SmallerTerminalIsNotWrittenBeyondItsEdges) {
  TerminalCaps caps = TerminalCaps::ansi();
  ScreenWriter writer(caps, ColourDepth::sixteen);
  ScreenBuffer screen(80, 25);
  std::mt19937 rng(5);
  randomize(screen, rng);
  VirtualTerminal vt(70, 20);
  std::string out;
  // The buffer keeps its 80 x 25 cells while the terminal shows 70 x 20, so 1400 cells are due. A
  // longer row would wrap on the model and spoil the rows below it.
  writer.render(screen, Point{70, 20}, out);
  vt.write(out);
  EXPECT_FALSE(vt.scrolled());
  EXPECT_EQ(vt.printed(), 70 * 20);
  EXPECT_TRUE(showsBuffer(vt, screen, Point{70, 20}, ColourDepth::sixteen, caps));
}

TEST(ScreenWriter, LastCellOfATerminalThatWrapsAtOnce) {
  // Without late wrap, writing the bottom-right cell would scroll the screen.
  TerminalCaps caps = TerminalCaps::ansi();
  caps.lateWrap = false;
  {
    ScreenWriter writer(caps, ColourDepth::sixteen);
    ScreenBuffer screen(80, 25);
    screen.at(79, 24) = Cell{'Z', 0x70};
    // The last argument makes the model wrap at once, in step with caps.lateWrap. If the two
    // disagreed, the test would prove nothing about the corner cell.
    VirtualTerminal vt(80, 25, false);
    std::string out;
    writer.render(screen, Point{80, 25}, out);
    vt.write(out);
    EXPECT_FALSE(vt.scrolled());
    EXPECT_EQ(vt.at(79, 24).glyph, "Z");
    // The margins are switched off only around the corner cell. Were they left off, later output
    // reaching the right edge would no longer wrap as the terminal normally does.
    EXPECT_TRUE(vt.marginsOn());
  }
  caps.marginsOff.clear();  // no way to switch the margins off: the cell is left out
  {
    ScreenWriter writer(caps, ColourDepth::sixteen);
    ScreenBuffer screen(80, 25);
    screen.at(79, 24) = Cell{'Z', 0x70};
    VirtualTerminal vt(80, 25, false);
    std::string out;
    writer.render(screen, Point{80, 25}, out);
    vt.write(out);
    EXPECT_FALSE(vt.scrolled());
    // 1999 characters: giving up one cell is preferred to scrolling the whole picture up by a row.
    EXPECT_EQ(vt.printed(), 80 * 25 - 1);
  }
}

TEST(ScreenWriter, CursorPositionVisibilityAndShape) {
  TerminalCaps caps = TerminalCaps::ansi();
  ScreenWriter writer(caps, ColourDepth::sixteen);
  ScreenBuffer screen(80, 25);
  VirtualTerminal vt(80, 25);
  std::string out;
  writer.render(screen, Point{80, 25}, out);
  vt.write(out);

  // The steps share one writer and one model, so their order matters: each row starts from the
  // cursor the row before it left behind.
  struct Step {
    Point where;
    bool visible, block;
    bool expectVisible;
    int expectShape;  // DECSCUSR: 1 blinking block, 3 blinking underline
  };
  // A hidden cursor keeps the shape sent last. The fourth step asks for an underline at column 90
  // of 80, but the shape stays 1 because nothing but the hiding is sent; the fifth step then has
  // to send both.
  const Step steps[] = {
      {{5, 6}, true, false, true, 3},
      {{7, 6}, true, true, true, 1},
      {{7, 6}, false, false, false, 1},
      {{90, 6}, true, false, false, 1},  // outside the terminal: hidden
      {{0, 24}, true, false, true, 3},
  };
  for (const Step& s : steps) {
    out.clear();
    writer.placeCursor(s.where, s.visible, s.block, Point{80, 25}, out);
    vt.write(out);
    EXPECT_EQ(vt.cursorVisible(), s.expectVisible);
    EXPECT_EQ(vt.cursorShape(), s.expectShape);
    if (s.expectVisible) {
      EXPECT_EQ(vt.cursorX(), s.where.x);
      EXPECT_EQ(vt.cursorY(), s.where.y);
    }
    // The same request again, for hidden cursors too, has to add no bytes.
    out.clear();
    writer.placeCursor(s.where, s.visible, s.block, Point{80, 25}, out);
    EXPECT_EQ(out, "") << "an unchanged cursor is not sent again";
  }
}

}  // namespace
}  // namespace textui

namespace textui {
namespace {

TEST(TerminalCaps, CursorShapesPerTerminal) {
  struct Row {
    const char* term;
    std::string block, underline;
  };
  // The Linux console has its own cursor sequence instead of DECSCUSR, and its strings contain
  // ?25h, so sending a shape there also makes the cursor visible.
  const Row rows[] = {
      {"xterm-256color", "\x1b[1 q", "\x1b[3 q"},
      {"tmux-256color", "\x1b[1 q", "\x1b[3 q"},
      {"linux", "\x1b[?25h\x1b[?8c", "\x1b[?25h\x1b[?0c"},
      {"ansi", "\x1b[1 q", "\x1b[3 q"},
  };
  for (const Row& r : rows) {
    TerminalCaps caps = capsFor(r.term);
    EXPECT_EQ(caps.cursorBlock, r.block) << r.term;
    EXPECT_EQ(caps.cursorUnderline, r.underline) << r.term;
  }
}

TEST(TerminalCaps, FunctionKeyStringsAreNumberedAsTerminfoDoes) {
  // kf13-kf24 are Shift+F1-F12, kf25-kf36 Ctrl, kf49-kf60 Alt.
  struct Row {
    const char* term;
    std::string bytes;
    KeyCode code;
    std::uint8_t modifiers;
  };
  // In these sequences the second parameter is 1 plus the modifier bits: 2 is Shift, 3 Alt, 5
  // Ctrl. By the numbering above, F5 with Shift is kf17 (12 + 5), with Ctrl kf29 (24 + 5) and with
  // Alt kf53 (48 + 5).
  const Row rows[] = {
      {"tmux-256color", "\x1b[15~", kbF5, 0},
      {"tmux-256color", "\x1b[15;2~", kbShiftF5, kbShiftMask},
      {"tmux-256color", "\x1b[15;5~", kbCtrlF5, kbCtrlMask},
      {"tmux-256color", "\x1b[15;3~", kbAltF5, kbAltMask},
      {"xterm-256color", "\x1bOP", kbF1, 0},
      {"linux", "\x1b[[A", kbF1, 0},
      {"xterm-256color", "\x1b[5;2~", kbPgUp, kbShiftMask},
  };
  for (const Row& r : rows) {
    TerminalCaps caps = capsFor(r.term);
    bool found = false;
    // The loop does not stop at a match: if the same bytes were listed twice, both entries would
    // have to name the same key.
    for (const auto& k : caps.keys)
      if (k.bytes == r.bytes) {
        found = true;
        EXPECT_EQ(k.code, r.code) << r.term;
        EXPECT_EQ(k.modifiers, r.modifiers) << r.term;
      }
    EXPECT_TRUE(found) << r.term << " has no key string for this sequence";
  }
}

TEST(TerminalCaps, ColoursAndMarginsFromTerminfo) {
  struct Row {
    const char* term;
    int colours;
    bool lateWrap;
  };
  // The vt100 entry has no colour count. Terminfo reports an absent number as a negative value,
  // which must not get through: the caps have to hold 0.
  const Row rows[] = {{"xterm-256color", 256, true}, {"linux", 8, true}, {"vt100", 0, true}, {"tmux-256color", 256, true}};
  for (const Row& r : rows) {
    TerminalCaps caps = capsFor(r.term);
    EXPECT_EQ(caps.colours, r.colours) << r.term;
    EXPECT_EQ(caps.lateWrap, r.lateWrap) << r.term;
  }
}

}  // namespace
}  // namespace textui

namespace textui {
namespace {

TEST(TerminalCaps, CursorAddressingOfTheEntry) {
  struct Row {
    const char* term;
    int row, col;
    std::string expected;
  };
  // Rows and columns count from 0 here and from 1 in the ANSI form, so 24,79 becomes 25;80. A VT52
  // takes each number as one character with 32 added: row 2 is '"' and column 5 is '%'.
  const Row rows[] = {
      {"ansi", 0, 0, "\x1b[1;1H"},
      {"xterm-256color", 24, 79, "\x1b[25;80H"},
      {"vt52", 2, 5, std::string("\x1bY") + char(32 + 2) + char(32 + 5)},  // not the ANSI form: through terminfo
  };
  for (const Row& r : rows) EXPECT_EQ(capsFor(r.term).cursorAddress(r.row, r.col), r.expected) << r.term;
}

// A delay is "$<", a number with optional flags such as * and /, and ">". Text that merely looks
// similar, without a number, has to pass through untouched, as does a lone "$".
TEST(TerminalCaps, PaddingDelaysAreNeverSentAsText) {
  EXPECT_EQ(withoutPadding("\x1b[H\x1b[J$<50>"), "\x1b[H\x1b[J");
  EXPECT_EQ(withoutPadding("\x1b[1m$<2*/>x"), "\x1b[1mx");
  EXPECT_EQ(withoutPadding("price $<not padding> $"), "price $<not padding> $");
  EXPECT_EQ(withoutPadding("$<>"), "$<>");
  // vt100's entry pads cursor addressing and attributes; none of it reaches the screen.
  TerminalCaps vt100 = capsFor("vt100");
  EXPECT_EQ(vt100.cursorAddress(2, 5), "\x1b[3;6H");
  EXPECT_EQ(vt100.bold.find("$<"), std::string::npos);
  EXPECT_EQ(vt100.clearScreen.find("$<"), std::string::npos);
}

}  // namespace
}  // namespace textui
