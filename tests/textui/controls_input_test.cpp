// Input lines and history lists: editing keys, the length limit in characters,
// sideways scrolling with its arrows, selection, the string field of the data
// record, and the history of each number with its drop-down list.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "platform/cp437.h"
#include "textui/button.h"
#include "textui/dialog_data.h"
#include "textui/history.h"
#include "textui/input_line.h"
#include "textui/message_dialog.h"
#include "textui/static_text.h"

namespace textui::testing {
namespace {

using ::testing::ElementsAre;

class InputLineTest : public AppFixture {
 protected:
  InputLineTest() : AppFixture(40, 12) { InputLine::setOverwriteMode(false); }
  // A dialog at the desktop's corner with a 12-wide line at (2, 2) and a button.
  void open(std::size_t maxLen, std::string_view start) {
    dialog = std::make_unique<Dialog>(Rect(0, 0, 30, 8), "Eingabe");
    line = dialog->insert(std::make_unique<InputLine>(Rect(2, 2, 14, 3), maxLen));
    dialog->insert(std::make_unique<Button>(Rect(16, 4, 26, 6), "O~K~", cmOK, bfDefault));
    DataRecord rec;
    rec.putString(start, maxLen);
    record = rec;
  }
  Command run() {
    backend->pushKey(kbEsc);
    return app->executeDialog(*dialog, record.data());
  }

  std::unique_ptr<Dialog> dialog;
  InputLine* line = nullptr;
  DataRecord record;
};

TEST_F(InputLineTest, EditingKeys) {
  struct Case {
    const char* what;
    std::string start;
    std::vector<std::pair<KeyCode, std::uint8_t>> keys;  // key and modifiers
    std::string expected;
  };
  const Case cases[] = {
      {"typing replaces the text selected on entry", "alt", {{'n', 0}, {'e', 0}, {'u', 0}}, "neu"},
      {"Home, then typing inserts", "Arzt", {{kbHome, 0}, {'Z', 0}, {'a', 0}, {'h', 0}, {'n', 0}, {'a', 0}}, "ZahnaArzt"},
      {"Backspace and Del", "abcdef", {{kbHome, 0}, {kbRight, 0}, {kbRight, 0}, {kbBack, 0}, {kbDel, 0}}, "adef"},
      {"Ctrl+arrows go by words", "ein zwei drei", {{kbHome, 0}, {kbCtrlRight, 0}, {kbCtrlRight, 0}, {'X', 0}}, "ein zwei Xdrei"},
      {"Ctrl+Left goes back a word", "ein zwei", {{kbEnd, 0}, {kbCtrlLeft, 0}, {'X', 0}}, "ein Xzwei"},
      {"Ins overwrites", "abcd", {{kbHome, 0}, {kbIns, 0}, {'X', 0}, {'Y', 0}, {kbIns, 0}}, "XYcd"},
      {"Shift+arrows select, Del removes", "abcdef", {{kbHome, 0}, {kbRight, kbShiftMask}, {kbRight, kbShiftMask}, {kbDel, 0}}, "cdef"},
      {"Shift+End selects to the end", "abcdef", {{kbHome, 0}, {kbRight, 0}, {kbEnd, kbShiftMask}, {'Z', 0}}, "aZ"},
      {"Ctrl+Y clears", "abc", {{kbCtrlY, 0}, {'q', 0}}, "q"},
      {"the limit counts CP437 characters", "", {{0x84, 0}, {0x94, 0}, {0x81, 0}, {0xE1, 0}, {'x', 0}}, "äöüß"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputLine::setOverwriteMode(false);
    open(c.start.empty() ? 4 : 20, c.start);
    for (auto [k, m] : c.keys) backend->pushKey(k, m);
    backend->pushKey(kbEnter);
    EXPECT_EQ(app->executeDialog(*dialog, record.data()), cmOK);
    EXPECT_EQ(DataReader(record.data()).string(line->maxLen()), std::string(platform::utf8ToCp437(c.expected)));
  }
}

TEST_F(InputLineTest, ScrollsSidewaysWithArrowsAtTheEnds) {
  open(40, "");
  backend->pushText("Zahnarzttermin am Montag");
  backend->pushAction([&] {
    // The field is 12 wide: the left arrow, the last 10 characters and the cursor cell.
    EXPECT_EQ(backend->lines(Rect(2, 3, 14, 4))[0], "◄ am Montag ");
    EXPECT_EQ(backend->cursorPos(), (Point{13, 3}));
  });
  backend->pushKey(kbHome);
  backend->pushAction([&] { EXPECT_EQ(backend->lines(Rect(2, 3, 14, 4))[0], " Zahnarztte►"); });
  backend->pushKey(kbEnter);
  EXPECT_EQ(app->executeDialog(*dialog, record.data()), cmOK);
  EXPECT_EQ(line->text(), "Zahnarzttermin am Montag");
}

TEST_F(InputLineTest, StringFieldInAndOut) {
  open(5, "Hallo");
  ASSERT_EQ(dialog->dataSize(), 6u);
  const auto* bytes = static_cast<const unsigned char*>(record.data());
  EXPECT_EQ(bytes[0], 5);
  backend->pushKey(kbEnd);
  backend->pushKey(kbBack);
  backend->pushKey(kbBack);
  backend->pushKey(kbEnter);
  app->executeDialog(*dialog, record.data());
  EXPECT_EQ(bytes[0], 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 1), 5), std::string("Hal\0\0", 5));
  // A length byte beyond the field's capacity is cut to it.
  unsigned char damaged[6] = {200, 'a', 'b', 'c', 'd', 'e'};
  line->setData(damaged);
  EXPECT_EQ(line->text(), "abcde");
}

TEST_F(InputLineTest, HistoryIsKeptPerNumberAndOffersItsEntries) {
  clearHistory();
  historyAdd(7, "PRIVAT");
  historyAdd(7, "ARBEIT");
  historyAdd(7, "PRIVAT");  // moves to the end instead of doubling
  historyAdd(8, "anders");
  EXPECT_EQ(historyCount(7), 2u);
  EXPECT_EQ(historyStr(7, 0), "ARBEIT");
  EXPECT_EQ(historyStr(7, 1), "PRIVAT");
  for (int i = 0; i < 30; ++i) historyAdd(9, std::to_string(i));
  EXPECT_EQ(historyCount(9), kMaxHistory);
  EXPECT_EQ(historyStr(9, 0), "10");

  open(20, "");
  dialog->insert(std::make_unique<History>(Rect(14, 2, 17, 3), line, 7));
  backend->pushText("VEREIN");
  backend->pushKey(kbDown);  // opens the list: the newest first, the typed text recorded
  backend->pushAction([&] {
    std::vector<std::string> r = backend->lines(Rect(2, 2, 16, 6));
    EXPECT_THAT(r[1], ::testing::HasSubstr("VEREIN"));
    EXPECT_THAT(r[2], ::testing::HasSubstr("PRIVAT"));
    EXPECT_THAT(r[3], ::testing::HasSubstr("ARBEIT"));
  });
  backend->pushKey(kbDown);
  backend->pushKey(kbDown);
  backend->pushKey(kbEnter);  // takes "ARBEIT"
  backend->pushAction([&] { EXPECT_EQ(line->text(), "ARBEIT"); });
  backend->pushKey(kbTab);   // leaving the line records its text
  run();
  EXPECT_EQ(historyStr(7, historyCount(7) - 1), "ARBEIT");
  EXPECT_EQ(historyCount(7), 3u);
  EXPECT_EQ(historyCount(8), 1u);
}

TEST(StaticTextLayout, BreaksCentresAndWraps) {
  struct Case {
    std::string text;
    int width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"eins\rzwei", 10, {"eins", "zwei"}},
      {"\x03Mitte", 11, {"   Mitte"}},
      {"links\r\x03Mitte", 9, {"links", "  Mitte"}},
      {"ein langer Satz hier", 10, {"ein langer", "Satz hier"}},
      {"Donaudampfschiff", 6, {"Donaud", "ampfsc", "hiff"}},
      {"\x03zwei Worte zentriert", 12, {" zwei Worte", " zentriert"}},
      {"Ende\r", 8, {"Ende", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(layoutText(c.text, c.width), c.lines) << c.text;
}

}  // namespace
}  // namespace textui::testing

namespace textui::testing {
namespace {

// The input box keeps room for its input line whatever the caller's label: a label
// too long for the 60 columns is cut, and the text still goes in and comes back.
class InputDialogTest : public AppFixture {
 protected:
  InputDialogTest() : AppFixture(80, 25) {}
};

TEST_F(InputDialogTest, ALongLabelLeavesTheInputLineUsable) {
  struct Case {
    const char* what;
    std::string label;
  };
  const Case cases[] = {
      {"short label", "~N~ame"},
      {"label as wide as the box", "~D~" + std::string(57, 'x')},
      {"label wider than the box", "~D~" + std::string(90, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<Dialog> d = makeInputDialog("Eingabe", c.label, "alt", 20, false);
    d->forEach([&](View& v) {
      if (v.size() == d->size()) return;  // the frame
      EXPECT_GE(v.size().x, 1);
      EXPECT_LE(v.origin().x + v.size().x, 59) << "a control reaches into the frame";
    });
    backend->pushKey(kbEnd);
    backend->pushText("neu");
    backend->pushKey(kbEnter);
    EXPECT_EQ(inputDialog("Eingabe", c.label, "alt", 20), std::optional<std::string>("altneu"));
  }
}

}  // namespace
}  // namespace textui::testing
