// Scroll bars (arrows, page areas, thumb drag, keys, the value range and the change
// broadcast) and list viewers in several columns (keys, mouse, Space and double
// click selecting, the scroll bar following the focus and the other way round).
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "textui/list_viewer.h"
#include "textui/scroll_bar.h"

namespace textui::testing {
namespace {

using ::testing::ElementsAre;

// Records the broadcasts the controls send to their dialog.
class Recorder : public View {
 public:
  explicit Recorder(Command what) : View(Rect(0, 0, 0, 0)), what_(what) {}
  void handleEvent(Event& event) override {
    if (event.what == evBroadcast && event.message.command == what_) {
      if (auto* bar = dynamic_cast<ScrollBar*>(static_cast<View*>(event.message.infoPtr)))
        seen.push_back(bar->value());
      else if (auto* list = dynamic_cast<ListViewer*>(static_cast<View*>(event.message.infoPtr)))
        seen.push_back(list->focused());
    }
  }
  std::vector<int> seen;

 private:
  Command what_;
};

class ScrollListTest : public AppFixture {
 protected:
  ScrollListTest() : AppFixture(50, 16) {}
  Point at(const View* v, int x, int y) const { return v->makeGlobal(Point{x, y}) + app->desktop()->origin(); }
};

TEST_F(ScrollListTest, ScrollBarArrowsPagesAndThumb) {
  Dialog d(Rect(0, 0, 30, 12), "Balken");
  auto* rec = d.insert(std::make_unique<Recorder>(cmScrollBarChanged));
  auto* bar = d.insert(std::make_unique<ScrollBar>(Rect(20, 1, 21, 10)));  // 9 high: 6 cells for the thumb
  bar->setParams(0, 0, 10, 3, 1);
  EXPECT_TRUE(bar->vertical());
  backend->pushClick(at(bar, 0, 8));   // down arrow: 1
  backend->pushClick(at(bar, 0, 7));   // below the thumb: 4
  backend->pushClick(at(bar, 0, 0));   // up arrow: 3
  backend->pushClick(at(bar, 0, 1));   // above the thumb: 0
  backend->pushAction([&] {
    EXPECT_EQ(backend->lines(Rect(20, 2, 21, 11)),
              (std::vector<std::string>{"▲", "■", "▒", "▒", "▒", "▒", "▒", "▒", "▼"}));
  });
  backend->pushDrag(at(bar, 0, 1), at(bar, 0, 7));  // the thumb to the bottom: 10
  backend->pushAction([&] { EXPECT_EQ(backend->lines(Rect(20, 9, 21, 10))[0], "■"); });
  backend->pushDrag(at(bar, 0, 7), at(bar, 0, 4));  // half way
  backend->pushKey(kbEsc);
  app->executeDialog(d);
  ASSERT_GE(rec->seen.size(), 6u);
  EXPECT_THAT(std::vector<int>(rec->seen.begin(), rec->seen.begin() + 4), ElementsAre(1, 4, 3, 0));
  EXPECT_EQ(bar->value(), 5);
  // Every value the drag passed was broadcast, ending with the last.
  EXPECT_EQ(rec->seen.back(), 5);
  // The value stays inside its range.
  bar->setParams(50, 0, 10, 3, 1);
  EXPECT_EQ(bar->value(), 10);
  bar->setParams(5, 8, 2, 3, 1);
  EXPECT_EQ(bar->minValue(), 8);
  EXPECT_EQ(bar->maxValue(), 8);
  EXPECT_EQ(bar->value(), 8);
}

TEST_F(ScrollListTest, HorizontalBarKeys) {
  ScrollBar bar(Rect(0, 0, 12, 1));
  bar.setParams(5, 0, 20, 4, 1);
  struct Case {
    KeyCode key;
    int value;
  };
  for (const Case& c : {Case{kbRight, 6}, Case{kbLeft, 5}, Case{kbCtrlRight, 9}, Case{kbCtrlLeft, 5},
                        Case{kbEnd, 20}, Case{kbHome, 0}, Case{kbLeft, 0}}) {
    Event e;
    e.what = evKeyDown;
    e.key.keyCode = c.key;
    bar.handleEvent(e);
    EXPECT_EQ(bar.value(), c.value) << c.key;
    EXPECT_EQ(e.what, evNothing);
  }
}

// A desktop file may bring any numbers: a range over every int and steps as large
// as an int keep the value inside the range, and the thumb where the value is.
TEST_F(ScrollListTest, RangesAndStepsAsWideAsAnIntStayInside) {
  constexpr int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  struct Case {
    int value, page, arrow;
    KeyCode key;
    int expected;
  };
  for (const Case& c : {Case{hi - 1, 1, hi, kbRight, hi}, Case{lo + 1, 1, hi, kbLeft, lo},
                        Case{0, 1, lo, kbLeft, hi}, Case{0, 1, lo, kbRight, lo},
                        Case{hi, hi, 1, kbCtrlRight, hi}, Case{lo, hi, 1, kbCtrlLeft, lo}}) {
    ScrollBar bar(Rect(0, 0, 12, 1));
    bar.setParams(c.value, lo, hi, c.page, c.arrow);
    Event e;
    e.what = evKeyDown;
    e.key.keyCode = c.key;
    bar.handleEvent(e);
    EXPECT_EQ(bar.value(), c.expected) << c.value << " " << c.key;
  }
  Dialog d(Rect(0, 0, 30, 12), "Balken");
  auto* bar = d.insert(std::make_unique<ScrollBar>(Rect(20, 1, 21, 10)));
  bar->setParams(hi, lo, hi, hi, hi);
  backend->pushAction([&] { EXPECT_EQ(backend->lines(Rect(20, 9, 21, 10))[0], "■"); });
  backend->pushClick(at(bar, 0, 1));  // above the thumb: a page back
  backend->pushAction([&] { EXPECT_EQ(bar->value(), 0); });
  backend->pushDrag(at(bar, 0, 4), at(bar, 0, 1));  // the thumb to the top
  backend->pushKey(kbEsc);
  app->executeDialog(d);
  EXPECT_EQ(bar->value(), lo);
}

TEST_F(ScrollListTest, ListInColumnsFollowsKeysMouseAndItsBar) {
  Dialog d(Rect(0, 0, 40, 10), "Liste");
  auto* selected = d.insert(std::make_unique<Recorder>(cmListItemSelected));
  auto* bar = d.insert(std::make_unique<ScrollBar>(Rect(2, 7, 38, 8)));
  auto* list = d.insert(std::make_unique<ListBox>(Rect(2, 2, 38, 6), 3, bar));  // 3 columns of 4 rows, 12 wide
  std::vector<std::string> items;
  for (int i = 0; i < 30; ++i) items.push_back("Eintrag " + std::to_string(i));
  list->newList(items);
  std::vector<int> focus;
  auto note = [&] { backend->pushAction([&] { focus.push_back(list->focused()); }); };
  backend->pushKey(kbRight);   note();  // 4
  backend->pushKey(kbDown);    note();  // 5
  backend->pushKey(kbPgDn);    note();  // 17: a page is 12 entries
  backend->pushAction([&] { EXPECT_EQ(list->topItem(), 8); });
  backend->pushKey(kbEnd);     note();  // the last one shown: 19
  backend->pushKey(kbCtrlPgDn); note(); // 29
  backend->pushKey(kbCtrlPgUp); note(); // 0
  backend->pushAction([&] {
    EXPECT_EQ(backend->lines(Rect(2, 3, 38, 4))[0], " Eintrag 0 │ Eintrag 4 │ Eintrag 8  ");
  });
  backend->pushClick(at(list, 14, 2)); note();  // column 2, row 3: 6
  backend->pushText(" ");                       // Space selects 6
  backend->pushClick(at(list, 26, 1));
  backend->pushClick(at(list, 26, 1));          // a double click selects 9
  backend->pushClick(at(bar, 35, 0)); note();   // the bar's right arrow moves a column on: 13
  backend->pushKey(kbEsc);
  app->executeDialog(d);
  EXPECT_THAT(focus, ElementsAre(4, 5, 17, 19, 29, 0, 6, 13));
  EXPECT_THAT(selected->seen, ElementsAre(6, 9));
  EXPECT_EQ(bar->value(), 13);
}

}  // namespace
}  // namespace textui::testing
