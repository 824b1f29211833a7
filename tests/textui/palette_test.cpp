// Colours: the three built-in application palettes, chosen by the screen kind, and
// view palettes that map colour numbers through their owners onto those entries.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "textui/history.h"
#include "textui/list_viewer.h"

namespace textui::testing {
namespace {

// Colour number 1 of a view inside a window: the window's "scroller normal text".
class Text : public View {
 public:
  explicit Text(const Rect& r) : View(r) {}
  void draw() override { writeStr(0, 0, "Text", mapColor(1)); }
  Palette getPalette() const override { return Palette("\x06", 1); }
};

TEST(BuiltInPalettes, HoldTheDocumentedEntries) {
  struct Case {
    ScreenKind kind;
    // Entries 1, 2, 8, 9, 33 and 135.
    std::array<std::uint8_t, 6> expected;
  };
  for (const Case& c : {Case{ScreenKind::color, {0x71, 0x70, 0x17, 0x1f, 0x7f, 0x1e}},
                        Case{ScreenKind::blackWhite, {0x70, 0x70, 0x07, 0x0f, 0x7f, 0x07}},
                        Case{ScreenKind::monochrome, {0x70, 0x07, 0x07, 0x0f, 0x70, 0x07}}}) {
    std::string p = builtInAppPalette(c.kind);
    ASSERT_EQ(p.size(), kAppPaletteSize);
    const int entries[] = {1, 2, 8, 9, 33, 135};
    for (std::size_t i = 0; i < 6; ++i)
      EXPECT_EQ(static_cast<std::uint8_t>(p[static_cast<std::size_t>(entries[i] - 1)]), c.expected[i])
          << "kind " << static_cast<int>(c.kind) << " entry " << entries[i];
  }
}

class PaletteTest : public AppFixture {
 protected:
  PaletteTest() : AppFixture(40, 12, ScreenKind::monochrome) {}
};

TEST_F(PaletteTest, TheScreenKindChoosesThePaletteInUse) {
  play();
  std::string mono = builtInAppPalette(ScreenKind::monochrome);
  EXPECT_EQ(backend->attr(0, 1), static_cast<std::uint8_t>(mono[0]));    // desktop
  EXPECT_EQ(backend->attr(20, 0), static_cast<std::uint8_t>(mono[1]));   // menu bar
  EXPECT_EQ(backend->attr(20, 11), static_cast<std::uint8_t>(mono[1]));  // status line
}

TEST_F(PaletteTest, ChangingAnEntryRecoloursExactlyTheViewsThatUseIt) {
  Window* blue = addWindow(Rect(0, 0, 18, 6), "Blau", 1);
  blue->insert(std::make_unique<Text>(Rect(1, 1, 6, 2)));
  Window* cyan = addWindow(Rect(20, 0, 38, 6), "Cyan", 2);
  cyan->palette = WindowPalette::cyan;
  cyan->insert(std::make_unique<Text>(Rect(1, 1, 6, 2)));
  std::string& pal = app->appPalette(ScreenKind::monochrome);
  pal[13 - 1] = 0x4E;  // blue windows, normal text ("Termine", "Text normal")
  play();
  EXPECT_EQ(backend->attr(1, 2), 0x4E);
  EXPECT_EQ(backend->attr(21, 2), static_cast<std::uint8_t>(pal[21 - 1]));  // the cyan window's entry
  EXPECT_EQ(backend->attr(0, 1), static_cast<std::uint8_t>(pal[8 - 1]));    // blue passive frame untouched
  pal[1 - 1] = 0x12;
  app->drawView();
  play();
  EXPECT_EQ(backend->attr(5, 9), 0x12);  // the background follows entry 1
}

TEST_F(PaletteTest, ColourNumbersOutsideAPaletteShowTheErrorAttribute) {
  Window w(Rect(0, 0, 20, 6), "W", 1);
  EXPECT_EQ(w.mapColor(0), kErrorAttr);
  EXPECT_EQ(w.mapColor(9), kErrorAttr);  // a window palette has 8 entries
  View plain(Rect(0, 0, 1, 1));
  EXPECT_EQ(plain.mapColor(5), 5);  // no palette and no owner: the number itself
  // Pairs: normal colour in the low byte, highlight in the high byte.
  app->insertWindow(std::make_unique<Window>(Rect(0, 0, 20, 6), "W", 1));
  auto* win = static_cast<Window*>(app->desktop()->windows()[0]);
  std::string& pal = app->appPalette(ScreenKind::monochrome);
  EXPECT_EQ(win->getColor(0x0302), (static_cast<std::uint8_t>(pal[10 - 1]) << 8) | static_cast<std::uint8_t>(pal[9 - 1]));
}

}  // namespace
}  // namespace textui::testing

namespace textui::testing {
namespace {

class ColourPaletteTest : public AppFixture {
 protected:
  ColourPaletteTest() : AppFixture(40, 12, ScreenKind::color) {}
};

// A list in a plain window takes the window's text colours; in a dialog the
// dialog's list colours. Neither shows the error attribute.
TEST_F(ColourPaletteTest, AListTakesTheColoursOfTheWindowOrDialogItStandsIn) {
  const std::string& pal = app->appPalette(app->screenKind());
  auto entry = [&](int i) { return static_cast<std::uint8_t>(pal[static_cast<std::size_t>(i - 1)]); };
  struct Case {
    const char* what;
    std::unique_ptr<Window> window;
    int normal, focused;  // application palette entries
  };
  Case cases[] = {
      {"blue window", std::make_unique<Window>(Rect(0, 0, 20, 6), "W", 1), 13, 14},
      {"cyan window", std::make_unique<Window>(Rect(0, 0, 20, 6), "W", 1), 21, 22},
      {"dialog", std::make_unique<Dialog>(Rect(0, 0, 20, 6), "D"), 57, 58},
  };
  cases[1].window->palette = WindowPalette::cyan;
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* list = c.window->insert(std::make_unique<ListBox>(Rect(1, 1, 19, 5), 1, nullptr));
    list->newList({"Neujahr", "Ostern"});
    Window* w = app->insertWindow(std::move(c.window));
    list->select();
    play();
    Point focused = list->makeGlobal(Point{2, 0}), normal = list->makeGlobal(Point{2, 1});
    EXPECT_EQ(backend->attr(focused.x, focused.y), entry(c.focused));
    EXPECT_EQ(backend->attr(normal.x, normal.y), entry(c.normal));
    EXPECT_NE(backend->attr(normal.x, normal.y), kErrorAttr);
    app->desktop()->destroy(w);
    Group::collectGarbage();
  }
  // The history drop-down of a dialog keeps its own list colours: normal entries
  // in "History Fenster" (54), the focused one in "Eingabe selektiert" (51).
  historyAdd(200, "Ostern");
  historyAdd(200, "Pfingsten");
  Window* d = app->insertWindow(std::make_unique<Dialog>(Rect(0, 0, 30, 10), "D"));
  auto* drop = static_cast<Group*>(d)->insert(std::make_unique<HistoryWindow>(Rect(1, 1, 20, 6), 200));
  ListBox* inDrop = nullptr;
  static_cast<Group*>(drop)->forEach([&](View& v) {
    if (auto* l = dynamic_cast<ListBox*>(&v)) inDrop = l;
  });
  ASSERT_NE(inDrop, nullptr);
  EXPECT_EQ(inDrop->mapColor(1), entry(54));
  EXPECT_EQ(inDrop->mapColor(3), entry(51));
}

}  // namespace
}  // namespace textui::testing
