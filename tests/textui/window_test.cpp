// Windows on the desktop: frames, selection by number, next/previous, tiling,
// cascading, moving and resizing by keyboard and mouse, zoom and close.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app_fixture.h"

namespace textui::testing {
namespace {

using ::testing::ElementsAre;

class WindowTest : public AppFixture {};

TEST_F(WindowTest, ActiveWindowHasDoubleFrameWithBoxesPassiveOneSingle) {
  addWindow(Rect(1, 1, 21, 7), "Eins", 1);
  addWindow(Rect(12, 3, 34, 9), "Zwei", 2);
  play();
  EXPECT_THAT(rows(1, 11), ElementsAre(
      "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
      "░┌────── Eins 1─────┐░░░░░░░░░░░░░░░░░░░",
      "░│                  │░░░░░░░░░░░░░░░░░░░",
      "░│          ╔═[■]═══ Zwei ═2═[↑]═╗░░░░░░",
      "░│          ║                    ║░░░░░░",
      "░│          ║                    ║░░░░░░",
      "░└──────────║                    ║░░░░░░",
      "░░░░░░░░░░░░║                    ║░░░░░░",
      "░░░░░░░░░░░░╚═══════════════════─┘░░░░░░",
      "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░"));
  // Colours: passive frame, active frame and icons come from the blue window
  // entries 8, 9 and 10 of the application palette.
  const std::string& pal = app->appPalette(ScreenKind::color);
  EXPECT_EQ(backend->attr(1, 2), static_cast<std::uint8_t>(pal[8 - 1]));
  EXPECT_EQ(backend->attr(12, 4), static_cast<std::uint8_t>(pal[9 - 1]));
  EXPECT_EQ(backend->attr(15, 4), static_cast<std::uint8_t>(pal[10 - 1]));
  EXPECT_EQ(backend->attr(0, 1), static_cast<std::uint8_t>(pal[1 - 1]));
}

TEST_F(WindowTest, LongTitleLeavesTheBoxesAndTheNumberVisible) {
  addWindow(Rect(1, 1, 31, 5), "C:\\TERMINE\\KALENDER\\DEUTSCH.CX3 (K)", 3);
  play();
  // The title gives way; the close box, the number and the zoom box keep their places.
  EXPECT_THAT(rows(2, 3), ElementsAre("░╔═[■]══ C:\\TERMINE\\KAL 3═[↑]═╗░░░░░░░░░"));
}

TEST_F(WindowTest, AltDigitSelectsTheWindowWithThatNumber) {
  Window* w1 = addWindow(Rect(0, 0, 20, 6), "A", 1);
  Window* w2 = addWindow(Rect(2, 1, 22, 7), "B", 2);
  Window* w3 = addWindow(Rect(4, 2, 24, 8), "C", 3);
  backend->pushKey(kbAlt1);
  backend->pushAction([&] { EXPECT_EQ(app->desktop()->current(), w1); });
  backend->pushKey(kbAlt3);
  backend->pushAction([&] { EXPECT_EQ(app->desktop()->current(), w3); });
  backend->pushKey(kbAlt2);
  play();
  EXPECT_EQ(app->desktop()->current(), w2);
  EXPECT_EQ(app->desktop()->at(0), w2);  // brought to the front
  EXPECT_TRUE(w2->getState(sfActive));
  EXPECT_FALSE(w3->getState(sfActive));
  // A number no window has leaves the selection alone.
  backend->pushKey(kbAlt7);
  play();
  EXPECT_EQ(app->desktop()->current(), w2);
}

TEST_F(WindowTest, NextAndPreviousCycleThroughAllWindows) {
  Window* a = addWindow(Rect(0, 0, 20, 6), "A", 1);
  Window* b = addWindow(Rect(2, 1, 22, 7), "B", 2);
  Window* c = addWindow(Rect(4, 2, 24, 8), "C", 3);  // front: C B A
  auto order = [&] {
    std::vector<View*> v = app->desktop()->windows();
    return v;
  };
  backend->pushKey(kbF6);
  play();
  EXPECT_THAT(order(), ElementsAre(a, c, b));
  backend->pushKey(kbF6);
  play();
  EXPECT_THAT(order(), ElementsAre(b, a, c));
  backend->pushKey(kbShiftF6);
  backend->pushKey(kbShiftF6);
  play();
  EXPECT_THAT(order(), ElementsAre(c, b, a));
  EXPECT_EQ(app->desktop()->current(), c);
}

TEST_F(WindowTest, TileSplitsTheDesktopAndCascadeStaggersFromTheBack) {
  Window* a = addWindow(Rect(5, 2, 25, 8), "A", 1);
  Window* b = addWindow(Rect(7, 3, 27, 9), "B", 2);  // front
  app->desktop()->tile(app->desktop()->getExtent());
  EXPECT_EQ(b->getBounds(), Rect(0, 0, 20, 10));  // the front window first
  EXPECT_EQ(a->getBounds(), Rect(20, 0, 40, 10));
  play();
  EXPECT_THAT(rows(1, 3), ElementsAre("╔═[■]═══ B ══2═[↑]═╗┌─────── A ──1─────┐",
                                       "║                  ║│                  │"));

  app->desktop()->cascade(app->desktop()->getExtent());
  EXPECT_EQ(a->getBounds(), Rect(0, 0, 40, 10));
  EXPECT_EQ(b->getBounds(), Rect(1, 1, 40, 10));
  play();
  EXPECT_THAT(rows(1, 4), ElementsAre("┌───────────────── A ────────────1─────┐",
                                       "│╔═[■]═════════════ B ═══════════2═[↑]═╗",
                                       "│║                                     ║"));
}

// Cascading more windows than the desktop has lines keeps every window inside it:
// the back ones share the last step that leaves them their minimum size.
TEST_F(WindowTest, CascadeOfManyWindowsKeepsThemOnTheDesktop) {
  std::vector<Window*> ws;
  for (int i = 0; i < 12; ++i) ws.push_back(addWindow(Rect(0, 0, 20, 6), "W", 0));
  Rect area = app->desktop()->getExtent();  // 40 x 10; windows are at least 16 x 6
  app->desktop()->cascade(area);
  for (std::size_t i = 0; i < ws.size(); ++i) {
    SCOPED_TRACE(i);
    Rect b = ws[i]->getBounds();
    EXPECT_EQ(area.intersect(b), b);
    EXPECT_GE(b.height(), 6);
  }
  // The first window inserted is the back one, at the corner; each one in front of
  // it a step further, as far as there is room.
  EXPECT_EQ(ws.front()->getBounds(), Rect(0, 0, 40, 10));
  EXPECT_EQ(ws[3]->getBounds(), Rect(3, 3, 40, 10));
  EXPECT_EQ(ws[4]->getBounds(), Rect(4, 4, 40, 10));
  EXPECT_EQ(ws.back()->getBounds(), Rect(4, 4, 40, 10));
}

TEST_F(WindowTest, TileGridsForMoreWindows) {
  struct Case {
    int windows;
    std::vector<Rect> expected;  // front window first
  };
  const std::vector<Case> cases = {
      {1, {Rect(0, 0, 40, 10)}},
      {3, {Rect(0, 0, 13, 10), Rect(13, 0, 26, 10), Rect(26, 0, 40, 10)}},
      {4, {Rect(0, 0, 20, 5), Rect(0, 5, 20, 10), Rect(20, 0, 40, 5), Rect(20, 5, 40, 10)}},
      // Five windows: three columns, the last one holds a single window.
      {5, {Rect(0, 0, 13, 5), Rect(0, 5, 13, 10), Rect(13, 0, 26, 5), Rect(13, 5, 26, 10), Rect(26, 0, 40, 10)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.windows);
    while (!app->desktop()->windows().empty()) app->desktop()->destroy(app->desktop()->windows()[0]);
    for (int i = 0; i < c.windows; ++i) {
      Window* w = addWindow(Rect(0, 0, 20, 6), "W", i + 1);
      w->minSize = {8, 4};
    }
    app->desktop()->tile(app->desktop()->getExtent());
    std::vector<View*> ws = app->desktop()->windows();
    ASSERT_EQ(ws.size(), c.expected.size());
    for (std::size_t i = 0; i < ws.size(); ++i) EXPECT_EQ(ws[i]->getBounds(), c.expected[i]) << i;
  }
}

TEST_F(WindowTest, CtrlF5MovesWithArrowsResizesWithShiftArrowsAndEnterKeeps) {
  Window* w = addWindow(Rect(2, 1, 22, 7), "Eins", 1);
  backend->pushKey(kbCtrlF5);
  backend->pushAction([&] {
    // While moving, the frame is single-lined.
    EXPECT_THAT(rows(2, 3), ElementsAre("░░┌────── Eins 1─────┐░░░░░░░░░░░░░░░░░░"));
    EXPECT_EQ(app->currentHelpCtx(), hcDragging);
  });
  backend->pushKey(kbRight);
  backend->pushKey(kbRight);
  backend->pushKey(kbDown);
  backend->pushKey(kbRight, kbShiftMask);
  backend->pushKey(kbDown, kbShiftMask);
  backend->pushKey(kbEnter);
  play();
  EXPECT_EQ(w->getBounds(), Rect(4, 2, 25, 9));
  EXPECT_FALSE(w->getState(sfDragging));
  EXPECT_THAT(rows(3, 4), ElementsAre("░░░░╔═[■]══ Eins ═1═[↑]═╗░░░░░░░░░░░░░░░"));
}

TEST_F(WindowTest, KeyboardMoveStaysOnTheDesktopAndEscGoesBack) {
  Window* w = addWindow(Rect(2, 1, 22, 7), "Eins", 1);
  backend->pushKey(kbCtrlF5);
  for (int i = 0; i < 10; ++i) backend->pushKey(kbUp);
  backend->pushKey(kbEnd);
  backend->pushAction([&] { EXPECT_EQ(w->getBounds(), Rect(20, 0, 40, 6)); });
  for (int i = 0; i < 10; ++i) backend->pushKey(kbLeft, kbShiftMask);
  backend->pushAction([&] { EXPECT_EQ(w->getBounds(), Rect(20, 0, 36, 6)); });  // minimum width 16
  backend->pushKey(kbEsc);
  play();
  EXPECT_EQ(w->getBounds(), Rect(2, 1, 22, 7));
}

TEST_F(WindowTest, DraggingTheTitleBarMovesTheWindow) {
  Window* w = addWindow(Rect(2, 1, 22, 7), "Eins", 1);
  // Title bar at screen row 2 (the desktop starts on row 1).
  backend->pushDrag(Point{10, 2}, Point{15, 4});
  play();
  EXPECT_EQ(w->getBounds(), Rect(7, 3, 27, 9));
  EXPECT_THAT(rows(4, 5), ElementsAre("░░░░░░░╔═[■]══ Eins 1═[↑]═╗░░░░░░░░░░░░░"));
}

TEST_F(WindowTest, DraggingTheCornerResizesAndAFirstClickOnlySelects) {
  Window* a = addWindow(Rect(2, 1, 22, 7), "A", 1);
  Window* b = addWindow(Rect(24, 1, 40, 7), "B", 2);
  // The first click on the passive window A selects it and does not drag.
  backend->pushDrag(Point{10, 2}, Point{12, 2});
  backend->pushAction([&] {
    EXPECT_EQ(app->desktop()->current(), a);
    EXPECT_EQ(a->getBounds(), Rect(2, 1, 22, 7));
  });
  // Resize corner of A: screen (21, 7).
  backend->pushDrag(Point{21, 7}, Point{19, 9});
  play();
  EXPECT_EQ(a->getBounds(), Rect(2, 1, 20, 9));
  EXPECT_EQ(b->getBounds(), Rect(24, 1, 40, 7));
}

TEST_F(WindowTest, ZoomFillsTheDesktopAndUnzoomRestores) {
  Window* w = addWindow(Rect(2, 1, 22, 7), "Eins", 1);
  backend->pushKey(kbF5);
  backend->pushAction([&] {
    EXPECT_EQ(w->getBounds(), Rect(0, 0, 40, 10));
    EXPECT_EQ(backend->line(1), "╔═[■]════════════ Eins ══════════1═[↕]═╗");
  });
  backend->pushKey(kbF5);
  play();
  EXPECT_EQ(w->getBounds(), Rect(2, 1, 22, 7));
}

TEST_F(WindowTest, ClosingByKeyAndByCloseBoxSelectsTheNextWindow) {
  Window* a = addWindow(Rect(2, 1, 22, 7), "A", 1);
  addWindow(Rect(4, 2, 24, 8), "B", 2);
  backend->pushKey(kbAltF3);
  play();
  ASSERT_EQ(app->desktop()->windows().size(), 1u);
  EXPECT_EQ(app->desktop()->current(), a);
  // Close box of A: columns 4-6 of its top line, screen row 2.
  backend->pushClick(Point{5, 2});
  play();
  EXPECT_TRUE(app->desktop()->windows().empty());
  EXPECT_EQ(backend->line(2), "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░");
}

TEST_F(WindowTest, WindowFlagsLimitWhatTheUserCanDo) {
  struct Case {
    const char* name;
    std::uint8_t flags;
    Rect afterKeys;  // after F5 (zoom), then Ctrl+F5 with Right and Shift+Right, Enter
    const char* topLine;
  };
  const std::vector<Case> cases = {
      {"everything", wfMove | wfGrow | wfClose | wfZoom, Rect(0, 0, 40, 10), nullptr},
      {"not zoomable", wfMove | wfGrow | wfClose, Rect(3, 1, 23, 7), "░░░╔═[■]═══ W ══════1═╗░░░░░░░░░░░░░░░░░"},
      {"not resizable", wfMove | wfClose | wfZoom, Rect(0, 0, 40, 10), nullptr},
      {"neither", wfMove | wfClose, Rect(3, 1, 22, 7), "░░░╔═[■]═══ W ═════1═╗░░░░░░░░░░░░░░░░░░"},
      {"fixed", wfClose, Rect(2, 1, 21, 7), "░░╔═[■]═══ W ═════1═╗░░░░░░░░░░░░░░░░░░░"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    while (!app->desktop()->windows().empty()) app->desktop()->destroy(app->desktop()->windows()[0]);
    Window* w = addWindow(Rect(2, 1, 21, 7), "W", 1);
    w->flags = c.flags;
    backend->pushKeys({kbF5, kbCtrlF5, kbRight});
    backend->pushKey(kbRight, kbShiftMask);
    backend->pushKey(kbEnter);
    play();
    EXPECT_EQ(w->getBounds(), c.afterKeys);
    if (c.topLine != nullptr) {
      EXPECT_EQ(backend->line(2), c.topLine);
    }
  }
}

TEST_F(WindowTest, HidingTheActiveWindowActivatesTheFrontOne) {
  Window* a = addWindow(Rect(0, 0, 20, 6), "A", 1);
  Window* b = addWindow(Rect(2, 1, 22, 7), "B", 2);
  addWindow(Rect(4, 2, 24, 8), "C", 3)->hide();
  EXPECT_EQ(app->desktop()->current(), b);
  b->hide();
  EXPECT_EQ(app->desktop()->current(), a);
  EXPECT_TRUE(a->getState(sfActive));
  a->hide();
  EXPECT_EQ(app->desktop()->current(), nullptr);
}

TEST_F(WindowTest, ScreenResizeGrowsDesktopAndStatusLineFollows) {
  addWindow(Rect(2, 1, 22, 7), "Eins", 1);
  backend->pushResize(50, 14);
  play();
  EXPECT_EQ(app->desktop()->getBounds(), Rect(0, 1, 50, 13));
  EXPECT_EQ(app->statusLine()->getBounds(), Rect(0, 13, 50, 14));
  EXPECT_EQ(backend->line(13).substr(0, 12), " Alt-X Exit ");
}

}  // namespace
}  // namespace textui::testing
