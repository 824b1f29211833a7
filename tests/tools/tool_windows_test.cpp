// The calculator and the character table on the headless screen: their pictures,
// keys, buttons and mouse, the question each answers, and their stored form in the
// desktop file (written, read back equal, and damaged copies refused).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "textui/app_fixture.h"
#include "textui/button.h"
#include "textui/object_stream.h"
#include "tools/calculator_window.h"
#include "tools/character_table.h"
#include "tools/tool_commands.h"

namespace tools {
namespace {

using namespace textui;
using ::testing::ElementsAre;

// Drives both tool windows through an 80 by 25 headless screen. A test opens a window, queues keys
// or mouse actions on the backend, and calls play() so the program works through them; only then
// do the screen and the window's state show the result. Storage tests send a window through
// roundTrip() or damage its written bytes by hand, relying on the kinds the constructor registers.
class ToolWindowTest : public textui::testing::AppFixture {
 protected:
  // Screen rows and columns, with bottom and right exclusive: region(6, 7, 5, 29) is the single
  // row 6, 24 columns wide. The arguments come rows first, while Rect wants left and top first.
  std::vector<std::string> region(int top, int bottom, int left, int right) const {
    return backend->lines(textui::Rect(left, top, right, bottom));
  }
  // Registration comes before any test body because ObjectReader has to know a kind before it can
  // build a window from stored bytes.
  ToolWindowTest() : AppFixture(80, 25) {
    registerCalculatorKinds();
    registerCharacterTableKinds();
  }
  CalculatorWindow* openCalculator() {
    auto w = std::make_unique<CalculatorWindow>();
    w->number = 1;
    // Ownership passes to the program, so the returned pointer is only a view of the window and
    // dangles once the desktop destroys it. The cast is sound because the inserted object was made
    // as this type just above.
    return static_cast<CalculatorWindow*>(app->insertWindow(std::move(w)));
  }
  CharacterTableWindow* openTable() {
    // The point is relative to the desktop, which starts one row below the top of the screen: the
    // frame appears at screen row 5, and the first cell of the grid at column 21, row 6.
    auto w = std::make_unique<CharacterTableWindow>(Point{20, 4});
    w->number = 2;
    return static_cast<CharacterTableWindow*>(app->insertWindow(std::move(w)));
  }
  void type(std::string_view keys) {
    // Going through unsigned char keeps characters from 0x80 up from becoming negative key codes
    // where char is signed. The keys are only queued; nothing reacts until play().
    for (char k : keys) backend->pushKey(static_cast<KeyCode>(static_cast<unsigned char>(k)));
  }
  // Where a calculator button is on the screen (its first column), by row and column.
  static Point buttonAt(int row, int col) { return Point{5 + 2 + col * 5, 1 + 3 + 4 + row * 2}; }
};

TEST_F(ToolWindowTest, CalculatorPictureAndItsKeys) {
  CalculatorWindow* w = openCalculator();
  play();
  // The frame is 24 columns wide, so the title is cut to "Taschenrechn" here; the window still
  // holds the full text, which the storage test checks.
  EXPECT_THAT(region(4, 19, 5, 29), ElementsAre("╔═[■] Taschenrechn ══1═╗",
                                               "║                      ║",
                                               "║                   0  ║",
                                               "║                      ║",
                                               "║  C  ▄ ←  ▄ %  ▄ ±  ▄ ║",
                                               "║  ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ║",
                                               "║  7  ▄ 8  ▄ 9  ▄ /  ▄ ║",
                                               "║  ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ║",
                                               "║  4  ▄ 5  ▄ 6  ▄ *  ▄ ║",
                                               "║  ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ║",
                                               "║  1  ▄ 2  ▄ 3  ▄ -  ▄ ║",
                                               "║  ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ║",
                                               "║  0  ▄ .  ▄ =  ▄ +  ▄ ║",
                                               "║  ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ▀▀▀▀ ║",
                                               "╚══════════════════════╝"));
  EXPECT_EQ(w->flags & (wfGrow | wfZoom), 0) << "neither resizable nor zoomable";

  // The percentage is taken of the pending operand: 10% of 50 is 5, and 50 + 5 gives 55. The
  // result is already complete, so the Enter that follows leaves it alone.
  type("50+10%");
  play();
  EXPECT_THAT(region(6, 7, 5, 29), ElementsAre("║                  55  ║"));
  backend->pushKey(kbEnter);
  play();
  EXPECT_THAT(region(6, 7, 5, 29), ElementsAre("║                  55  ║"));
  type("1/0=");
  play();
  EXPECT_THAT(region(6, 7, 5, 29), ElementsAre("║               Error  ║"));
  backend->pushKey(kbEsc);  // a blank in the error state: the window stays
  // Digits are ignored while the error stands. Only the "C" typed below clears it, after which
  // "12" and a backspace leave 1.
  type("9");
  play();
  EXPECT_THAT(region(6, 7, 5, 29), ElementsAre("║               Error  ║"));
  EXPECT_EQ(app->desktop()->windows().size(), 1u);
  type("C12");
  backend->pushKey(kbBack);
  play();
  EXPECT_THAT(region(6, 7, 5, 29), ElementsAre("║                   1  ║"));
  // Keys the calculator does not take stay the program's.
  Event alt;
  // The event is handed straight to the window rather than queued, so that its fields can be read
  // afterwards. A handler that takes an event clears its type; an unchanged evKeyDown means the
  // key was passed on.
  alt.what = evKeyDown;
  alt.key.keyCode = kbAltX;
  w->handleEvent(alt);
  EXPECT_EQ(alt.what, evKeyDown);
}

TEST_F(ToolWindowTest, CalculatorButtonsTypeTheirCharacters) {
  CalculatorWindow* w = openCalculator();
  play();
  backend->pushClick(buttonAt(4, 0));  // "0": a lone 0 stays
  backend->pushClick(buttonAt(3, 0));  // "1"
  backend->pushClick(buttonAt(4, 3));  // "+"
  backend->pushClick(buttonAt(3, 1));  // "2"
  // The sign change applies to the 2 just entered, so "=" works out 1 + -2 = -1.
  backend->pushClick(buttonAt(0, 3));  // "±"
  backend->pushClick(buttonAt(4, 2));  // "="
  play();
  EXPECT_EQ(w->display()->calculator().displayText(), "-1");
  backend->pushClick(buttonAt(0, 1));  // the left arrow deletes
  backend->pushClick(buttonAt(0, 0));  // "C"
  backend->pushClick(buttonAt(1, 2));  // "9"
  backend->pushClick(buttonAt(4, 1));  // "."
  backend->pushClick(buttonAt(2, 1));  // "5"
  // The three operators follow 9.5 with no second number entered, so there is nothing to calculate
  // and the display must keep its value. The blank in " 9.5" is the place where a negative number
  // has its minus sign.
  backend->pushClick(buttonAt(2, 3));  // "*"
  backend->pushClick(buttonAt(1, 3));  // "/"
  backend->pushClick(buttonAt(0, 2));  // "%"
  play();
  EXPECT_EQ(w->display()->calculator().displayText(), " 9.5");
  EXPECT_EQ(dynamic_cast<Button*>(w->current()), nullptr) << "the buttons never take the focus";
  // The window answers the broadcast that asks for its kind, and message() returns the answering
  // view. With no character table open, the second question gets no answer and yields null.
  EXPECT_EQ(message(app->desktop(), evBroadcast, cmFindCalculator), w);
  EXPECT_EQ(message(app->desktop(), evBroadcast, cmFindAsciiTable), nullptr);
}

TEST_F(ToolWindowTest, CharacterTablePictureKeysAndMouse) {
  CharacterTableWindow* w = openTable();
  play();
  // Character 0 is a cell of its own; 255 is the no-break space.
  const std::string zero(1, '\0');
  EXPECT_THAT(region(5, 17, 20, 54), ElementsAre("╔═[■]════ ASCII-Tabelle ═══════2═╗",
                                                "║" + zero + "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼║",
                                                "║ !\"#$%&'()*+,-./0123456789:;<=>?║",
                                                "║@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_║",
                                                "║`abcdefghijklmnopqrstuvwxyz{|}~⌂║",
                                                "║ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ║",
                                                "║áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐║",
                                                "║└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀║",
                                                "║αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0║",
                                                "║                                ║",
                                                "║  Zei.: " + zero + " Dezimal: 000 Hex: 00  ║",
                                                "╚════════════════════════════════╝"));
  EXPECT_EQ(w->flags & (wfGrow | wfZoom), 0);

  type("A");
  play();
  EXPECT_THAT(region(15, 16, 20, 54), ElementsAre("║  Zei.: A Dezimal: 065 Hex: 41  ║"));
  // Cells run 32 to a row, so character 65 is row 2, column 1, counted from the first cell at
  // column 21, row 6.
  EXPECT_EQ(backend->cursorPos(), (Point{21 + 1, 6 + 2})) << "the cursor on the cell of A";
  EXPECT_TRUE(backend->cursorVisible());

  struct Step {
    KeyCode key;
    int character;
  };
  // The steps form one chain, each starting from the character the last one left. Right and Down
  // move by 1 and 32, so 1 becomes 33, and Up from 254 gives 222. Moves that would leave the grid
  // do nothing. Esc, Enter and Tab are not commands here but select their own codes 27, 13 and 9.
  const Step steps[] = {
      {kbHome, 0},   {kbLeft, 0},   {kbUp, 0},  // no wrap at the edges
      {kbRight, 1},  {kbDown, 33},  {kbEnd, 255}, {kbRight, 255}, {kbDown, 255},
      {kbLeft, 254}, {kbUp, 222},   {kbEsc, 27},  {kbEnter, 13},  {kbTab, 9},
  };
  for (const Step& s : steps) {
    backend->pushKey(s.key);
    play();
    EXPECT_EQ(w->grid()->character(), s.character) << "key " << s.key;
    // The grid and the report line each hold the character, so both are checked after every key to
    // show that they stay in step.
    EXPECT_EQ(w->reportLine()->character(), s.character);
  }
  EXPECT_EQ(app->desktop()->windows().size(), 1u) << "Esc does not close it";

  backend->pushClick(Point{21 + 5, 6 + 3});  // column 5, row 3: 101 "e"
  play();
  EXPECT_EQ(w->grid()->character(), 101);
  // The end point lies outside the 32 by 8 grid and is clamped to column 31, row 7: 7 * 32 + 31 =
  // 255.
  backend->pushDrag(Point{21 + 0, 6 + 1}, Point{21 + 40, 6 + 9});  // past the corner: the last cell
  play();
  EXPECT_EQ(w->grid()->character(), 255);
  EXPECT_THAT(region(15, 16, 20, 54), ElementsAre("║  Zei.: \u00A0 Dezimal: 255 Hex: ff  ║"));

  Event alt;
  alt.what = evKeyDown;
  alt.key.keyCode = kbAltX;  // no character: left to the program
  w->grid()->handleEvent(alt);
  EXPECT_EQ(alt.what, evKeyDown);
  EXPECT_EQ(message(app->desktop(), evBroadcast, cmFindAsciiTable), w);
}

TEST(CharacterReportText, DecimalAndHexadecimalOfTheCharacter) {
  EXPECT_EQ(characterReportText('A'), "  Zei.: A Dezimal: 065 Hex: 41  ");
  EXPECT_EQ(characterReportText(9), std::string("  Zei.: \t Dezimal: 009 Hex: 09  "));
  // The text carries the character as one raw byte, not as UTF-8; the conversion to a visible
  // glyph shows only in the screen pictures. That keeps the length at 32 for every character.
  EXPECT_EQ(characterReportText(200), std::string("  Zei.: \xC8 Dezimal: 200 Hex: c8  "));
  EXPECT_EQ(characterReportText('A').size(), 32u) << "the width of the grid";
}

// Writes a view, as the desktop file does, and reads it back.
std::unique_ptr<View> roundTrip(const View& v, std::string* bytes = nullptr) {
  MemoryStream s;
  ObjectWriter(s).writeView(&v);
  EXPECT_TRUE(s.ok());
  if (bytes != nullptr) *bytes = s.bytes();
  // Writing and reading share one stream, so it must go back to its start or the reader would
  // begin behind the data.
  s.rewind();
  std::unique_ptr<View> back = ObjectReader(s).readView();
  EXPECT_TRUE(s.ok());
  return back;
}

TEST_F(ToolWindowTest, CalculatorIsStoredWithItsDisplay) {
  CalculatorWindow* w = openCalculator();
  // Stored in mid-calculation on purpose: 12 and "+" are pending while 3.5 is being entered, so
  // operand, operator, status and display text all have to survive.
  type("12+3.5");
  play();
  w->moveTo(30, 2);
  w->number = 4;
  std::string bytes;
  std::unique_ptr<View> back = roundTrip(*w, &bytes);
  ASSERT_GE(bytes.size(), 2u);
  // The stored form opens with the kind as two bytes, low byte first.
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]) | static_cast<unsigned char>(bytes[1]) << 8, kindCalculatorWindow);
  auto* loaded = dynamic_cast<CalculatorWindow*>(back.get());
  ASSERT_NE(loaded, nullptr);
  // Moving changed only the corner: the size is still 24 by 15, as in the picture test.
  EXPECT_EQ(loaded->getBounds(), Rect(30, 2, 54, 17));
  EXPECT_EQ(loaded->number, 4);
  EXPECT_EQ(loaded->title, "Taschenrechner");
  const Calculator& c = loaded->display()->calculator();
  EXPECT_EQ(c.displayText(), " 3.5");
  EXPECT_EQ(c.status(), CalculatorStatus::valid);
  EXPECT_EQ(c.pendingOperator(), '+');
  EXPECT_EQ(c.operand(), 12);
  loaded->display()->press('=');
  EXPECT_EQ(c.displayText(), " 15.5") << "the loaded one goes on calculating";

  // Loaded onto the desktop it draws and works like a new one.
  app->desktop()->destroy(w);
  // release() gives up ownership so that the desktop can take it. The object itself stays the
  // same, and it carries on from the 15.5 reached above: 15.5 * 2 = 31.
  auto* shown = app->insertWindow(std::unique_ptr<Window>(static_cast<Window*>(back.release())));
  type("*2=");
  play();
  EXPECT_EQ(static_cast<CalculatorWindow*>(shown)->display()->calculator().displayText(), " 31");
  EXPECT_THAT(region(5, 6, 30, 54), ElementsAre("║                  31  ║"));
}

TEST_F(ToolWindowTest, CharacterTableIsStoredWithItsCursor) {
  CharacterTableWindow* w = openTable();
  type("z");
  play();
  std::string bytes;
  std::unique_ptr<View> back = roundTrip(*w, &bytes);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]) | static_cast<unsigned char>(bytes[1]) << 8,
            kindCharacterTableWindow);
  auto* loaded = dynamic_cast<CharacterTableWindow*>(back.get());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->getBounds(), w->getBounds());
  EXPECT_EQ(loaded->number, 2);
  ASSERT_NE(loaded->grid(), nullptr);
  EXPECT_EQ(loaded->grid()->character(), 'z');
  EXPECT_EQ(loaded->reportLine()->character(), 'z');
  // The link has to lead to the report line inside the loaded window. The Left key below depends
  // on it, since the grid's move from "z" (122) to "y" (121) must reach the report on the screen.
  EXPECT_EQ(loaded->grid()->report(), loaded->reportLine()) << "the peer is linked again";
  EXPECT_EQ(loaded->flags & (wfGrow | wfZoom), 0);

  app->desktop()->destroy(w);
  app->insertWindow(std::unique_ptr<Window>(static_cast<Window*>(back.release())))->select();
  backend->pushKey(kbLeft);
  play();
  EXPECT_THAT(region(15, 16, 20, 54), ElementsAre("║  Zei.: y Dezimal: 121 Hex: 79  ║"));
}

// Every cut-off copy and every copy with one byte changed either reads back as a
// window or is refused; nothing crashes and no half-built window comes back.
TEST_F(ToolWindowTest, DamagedStoredFormsAreRefused) {
  CalculatorWindow* calc = openCalculator();
  CharacterTableWindow* table = openTable();
  for (View* v : {static_cast<View*>(calc), static_cast<View*>(table)}) {
    MemoryStream whole;
    ObjectWriter(whole).writeView(v);
    const std::string bytes = whole.bytes();
    // Every shorter length is tried, including the empty stream. A proper prefix must give no view
    // and also leave the stream in a failed state.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
      MemoryStream cut(bytes.substr(0, n));
      EXPECT_EQ(ObjectReader(cut).readView(), nullptr) << n;
      EXPECT_FALSE(cut.ok());
    }
    // Starts behind the two kind bytes, so the stored kind stays as written. Each later byte is
    // changed in three ways: lowest bit, highest bit, and all bits; XOR with a nonzero value never
    // leaves it as it was.
    for (std::size_t i = 2; i < bytes.size(); ++i) {
      for (unsigned char x : {0x01, 0x80, 0xFF}) {
        std::string damaged = bytes;
        damaged[i] = static_cast<char>(damaged[i] ^ x);
        MemoryStream in(damaged);
        std::unique_ptr<View> back = ObjectReader(in).readView();
        // Both outcomes are allowed, since a changed byte may still be a legal value, such as
        // another position. What must hold is that a returned window comes with a good stream and
        // has its inner views.
        if (back) {
          EXPECT_TRUE(in.ok());
          if (auto* c = dynamic_cast<CalculatorWindow*>(back.get())) {
            EXPECT_NE(c->display(), nullptr);
          }
          if (auto* t = dynamic_cast<CharacterTableWindow*>(back.get())) {
            EXPECT_NE(t->grid(), nullptr);
            EXPECT_NE(t->reportLine(), nullptr);
          }
        }
      }
    }
  }
}

TEST_F(ToolWindowTest, AStoredFormOfTheWrongSizeIsRefused) {
  CalculatorWindow* calc = openCalculator();
  MemoryStream s;
  ObjectWriter(s).writeView(calc);
  std::string bytes = s.bytes();
  // The offset passes the two kind bytes and four more bytes of the view. The calculator is 24
  // columns wide, so 30 is a readable number that does not fit this window, and the refusal must
  // be reported as bad data.
  bytes[2 + 4] = 30;  // the width field of the view
  MemoryStream in(bytes);
  EXPECT_EQ(ObjectReader(in).readView(), nullptr);
  EXPECT_EQ(in.status(), StreamStatus::badData);
}

}  // namespace
}  // namespace tools
