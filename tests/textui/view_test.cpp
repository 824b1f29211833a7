// Views and groups on their own: coordinates, grow modes, clipping, centring,
// Tab order and Z order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "platform/cp437.h"

namespace textui::testing {
namespace {

using ::testing::ElementsAre;

// Draws past its own bounds on all four sides, so any letter found outside the view's rectangle
// shows that clipping failed.
class Fill : public View {
 public:
  Fill(const Rect& r, char c) : View(r), c_(c) {}
  void draw() override {
    // For a view 2 wide and 2 high the buffer holds 6 cells. They go to columns -2 to 3 and rows
    // -1 to 2, of which columns 0 and 1 of rows 0 and 1 may appear.
    DrawBuffer b(size_.x + 4);  // deliberately wider than the view
    b.moveChar(0, static_cast<std::uint8_t>(c_), 0x07, size_.x + 4);
    writeLine(-2, -1, size_.x + 4, size_.y + 2, b);
  }

 private:
  char c_;
};

// Paints into a fresh screen on each call, so cells that no view covers read as blanks and nothing
// is left from an earlier paint. The characters stay raw CP437 bytes, which match the literals as
// long as the views draw plain ASCII letters.
std::vector<std::string> paintRows(View& v, int w, int h, Point at = {0, 0}) {
  ScreenBuffer screen(w, h);
  v.paint(screen, at);
  std::vector<std::string> rows;
  for (int y = 0; y < h; ++y) {
    std::string row;
    for (int x = 0; x < w; ++x) row += static_cast<char>(screen.at(x, y).ch);
    rows.push_back(row);
  }
  return rows;
}

TEST(ViewTest, DrawingIsClippedToTheViewItsOwnersAndTheScreen) {
  Group g(Rect(0, 0, 6, 4));
  g.insert(std::make_unique<Fill>(Rect(1, 1, 3, 3), 'a'));  // writes around itself: clipped
  g.insert(std::make_unique<Fill>(Rect(4, 2, 9, 6), 'b'));  // reaches out of the group
  // The group ends at column 6 and row 4, so of 'b' at (4,2)-(9,6) columns 4 and 5 in rows 2 and 3
  // remain. With the offset -2 below, group column 2 lands on screen column 0, which leaves one
  // column of 'a'.
  EXPECT_THAT(paintRows(g, 8, 5), ElementsAre("        ", " aa     ", " aa bb  ", "    bb  ", "        "));
  // Painted at an offset that puts the group half off the screen.
  EXPECT_THAT(paintRows(g, 4, 3, Point{-2, 0}), ElementsAre("    ", "a   ", "a bb"));
}

TEST(ViewTest, FramedViewGetsALineAroundIt) {
  Group g(Rect(0, 0, 6, 4));
  auto* v = g.insert(std::make_unique<Fill>(Rect(1, 1, 3, 3), 'a'));
  // The line is drawn in the owner's cells around the view, here columns 0 to 3 and rows 0 to 3,
  // so the view needs a free cell on each side.
  v->options |= ofFramed;
  ScreenBuffer screen(6, 4);
  g.paint(screen, Point{0, 0});
  std::vector<std::string> rows;
  for (int y = 0; y < 4; ++y) {
    std::string row;
    // The box characters lie outside ASCII, so they are converted to UTF-8 to compare with the
    // literals.
    for (int x = 0; x < 6; ++x) platform::appendUtf8(row, platform::cp437ToUnicode(screen.at(x, y).ch));
    rows.push_back(row);
  }
  EXPECT_THAT(rows, ElementsAre("┌──┐  ", "│aa│  ", "│aa│  ", "└──┘  "));
}

TEST(ViewTest, LaterInsertedViewsAreInFrontAndPutInFrontOfReorders) {
  Group g(Rect(0, 0, 4, 1));
  auto* a = g.insert(std::make_unique<Fill>(Rect(0, 0, 3, 1), 'a'));
  auto* b = g.insert(std::make_unique<Fill>(Rect(1, 0, 4, 1), 'b'));
  EXPECT_THAT(paintRows(g, 4, 1), ElementsAre("abbb"));
  a->makeFirst();
  EXPECT_THAT(paintRows(g, 4, 1), ElementsAre("aaab"));
  a->putInFrontOf(nullptr);  // to the back
  // Index 0 is the front of the Z order, so with 'a' at the back it holds 'b'.
  EXPECT_EQ(g.at(0), b);
  b->hide();
  EXPECT_THAT(paintRows(g, 4, 1), ElementsAre("aaa "));
}

TEST(ViewTest, GlobalAndLocalCoordinatesGoThroughEveryOwner) {
  Group outer(Rect(5, 3, 40, 20));
  auto* inner = outer.insert(std::make_unique<Group>(Rect(2, 1, 20, 10)));
  auto* v = static_cast<Group*>(inner)->insert(std::make_unique<View>(Rect(3, 4, 8, 6)));
  // The origins add up: x is 5 + 2 + 3 + 1 = 11 and y is 3 + 1 + 4 + 1 = 9.
  EXPECT_EQ(v->makeGlobal(Point{1, 1}), (Point{11, 9}));
  EXPECT_EQ(v->makeLocal(Point{11, 9}), (Point{1, 1}));
  EXPECT_TRUE(v->mouseInView(Point{10, 8}));
  // The view covers global columns 10 to 14; the right edge is exclusive, so 15 is already
  // outside.
  EXPECT_FALSE(v->mouseInView(Point{15, 8}));
}

TEST(ViewTest, GrowModesFollowTheOwnersSize) {
  struct Case {
    const char* name;
    std::uint8_t mode;
    Rect expected;  // of a view at (2,2)-(6,5) after the owner grows from 20x10 to 30x16
  };
  // The owner grows by 10 columns and 6 rows, and each edge with its flag set moves by that
  // amount. With gfGrowRel the edges scale instead: x 2 * 30 / 20 = 3 and 6 * 30 / 20 = 9, y 2 *
  // 16 / 10 = 3 (rounded down) and 5 * 16 / 10 = 8.
  const std::vector<Case> cases = {
      {"fixed", 0, Rect(2, 2, 6, 5)},
      {"right edge follows", gfGrowHiX, Rect(2, 2, 16, 5)},
      {"all edges follow (moves)", gfGrowAll, Rect(12, 8, 16, 11)},
      {"bottom edges follow (status line)", gfGrowLoY | gfGrowHiY | gfGrowHiX, Rect(2, 8, 16, 11)},
      {"relative", gfGrowAll | gfGrowRel, Rect(3, 3, 9, 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Group g(Rect(0, 0, 20, 10));
    auto* v = g.insert(std::make_unique<View>(Rect(2, 2, 6, 5)));
    v->growMode = c.mode;
    g.changeBounds(Rect(0, 0, 30, 16));
    EXPECT_EQ(v->getBounds(), c.expected);
  }
}

TEST(ViewTest, CentredViewsAreCentredWhenInserted) {
  Group g(Rect(0, 0, 40, 12));
  auto* v = g.insert(std::make_unique<View>(Rect(0, 0, 10, 4)));
  EXPECT_EQ(v->origin(), (Point{0, 0}));
  auto c = std::make_unique<View>(Rect(0, 0, 10, 4));
  // The flag has to be set before the insertion, since that is when the view is centred: (40 - 10)
  // / 2 = 15 and (12 - 4) / 2 = 4.
  c->options |= ofCentered;
  EXPECT_EQ(g.insert(std::move(c))->origin(), (Point{15, 4}));
}

class Selectable : public View {
 public:
  explicit Selectable(int x) : View(Rect(x, 0, x + 1, 1)) { options |= ofSelectable; }
};

TEST(ViewTest, TabOrderIsInsertionOrderSkippingWhatCannotBeSelected) {
  Group g(Rect(0, 0, 10, 1));
  // The group itself must be focused for its current view to carry sfFocused, which is checked
  // below.
  g.setState(sfFocused, true);
  auto* a = g.insert(std::make_unique<Selectable>(0));
  auto* b = g.insert(std::make_unique<Selectable>(1));
  auto* c = g.insert(std::make_unique<View>(Rect(2, 0, 3, 1)));  // not selectable
  (void)c;
  auto* d = g.insert(std::make_unique<Selectable>(3));
  auto* e = g.insert(std::make_unique<Selectable>(4));
  d->setState(sfDisabled, true);
  EXPECT_EQ(g.current(), a);  // the first selectable view gets the focus
  EXPECT_TRUE(a->getState(sfFocused));
  std::vector<View*> visited;
  for (int i = 0; i < 4; ++i) {
    g.selectNext(true);
    visited.push_back(g.current());
  }
  // From a the order runs to b, passes over c (not selectable) and d (disabled) to e, then wraps
  // to a and on to b.
  EXPECT_THAT(visited, ElementsAre(b, e, a, b));
  g.selectNext(false);
  g.selectNext(false);
  // Two steps back from b: first a, then round the start to e.
  EXPECT_EQ(g.current(), e);
  EXPECT_FALSE(b->getState(sfFocused));
  // Hiding the current view moves the focus on.
  e->hide();
  EXPECT_EQ(g.current(), a);
  // Hiding the only one leaves nothing current.
  Group lone(Rect(0, 0, 2, 1));
  auto* only = lone.insert(std::make_unique<Selectable>(0));
  only->hide();
  EXPECT_EQ(lone.current(), nullptr);
  EXPECT_FALSE(only->getState(sfSelected));
  // Removing it gives it back to the caller.
  std::unique_ptr<View> taken = g.remove(a);
  // The raw pointer a stays usable after the removal because taken now owns the view.
  EXPECT_EQ(taken.get(), a);
  EXPECT_EQ(a->owner(), nullptr);
  EXPECT_EQ(g.current(), b);
}

TEST_F(AppFixture, DialogRunOnItsOwnStillGetsTheApplicationsEvents) {
  Dialog d(Rect(0, 0, 20, 6), "Allein");
  backend->pushKey(kbEsc);
  // The dialog is never inserted into the application and execute is called directly, so the modal
  // state is set by hand.
  d.setState(sfModal, true);
  EXPECT_EQ(d.execute(), cmCancel);
  // And without any more input it ends instead of waiting for ever.
  EXPECT_EQ(d.execute(), cmCancel);
}

}  // namespace
}  // namespace textui::testing
