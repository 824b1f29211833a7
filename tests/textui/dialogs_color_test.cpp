// The colour dialog: groups and items, the colour choices following the item,
// keys and clicks changing one palette entry of the copy, the sample text, Esc.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "platform/cp437.h"
#include "textui/color_dialog.h"

namespace textui::testing {
namespace {

using ::testing::ElementsAre;

std::vector<ColorGroup> groups() {
  return {{"Desktop", {{"Farbe", 1}}},
          {std::string("Menüs"_cp), {{"Normal", 2}, {"Inaktiv", 3}, {"Hotkey", 4}}}};
}

class ColorDialogTest : public AppFixture {
 protected:
  ColorDialogTest() : AppFixture(70, 22) {}
  std::string palette = builtInAppPalette(ScreenKind::color);
};

TEST_F(ColorDialogTest, ChoicesFollowTheItemAndEditOnlyItsEntry) {
  ColorDialog d(palette, groups());
  EXPECT_THAT(d.groupList()->list(), ElementsAre("Desktop", std::string("Menüs"_cp)));
  EXPECT_EQ(d.currentIndex(), 1);
  EXPECT_EQ(d.foreground()->color(), 0x1);  // entry 1 is 0x71
  EXPECT_EQ(d.background()->color(), 0x7);
  backend->pushKey(kbDown);                  // "Menüs"
  backend->pushAction([&] {
    EXPECT_THAT(d.itemList()->list(), ElementsAre("Normal", "Inaktiv", "Hotkey"));
    EXPECT_EQ(d.currentIndex(), 2);
  });
  backend->pushKey(kbTab);
  backend->pushKey(kbDown);                  // "Inaktiv": entry 3, 0x78
  backend->pushAction([&] {
    EXPECT_EQ(d.foreground()->color(), 0x8);
    EXPECT_EQ(d.background()->color(), 0x7);
  });
  backend->pushKey(kbTab);
  backend->pushKey(kbRight);                 // foreground 9
  backend->pushKey(kbTab);
  backend->pushKey(kbLeft);                  // background 6
  backend->pushAction([&] {
    EXPECT_EQ(d.display()->attr(), 0x69);
    // The sample is drawn in the chosen colours.
    Point p = d.display()->makeGlobal(Point{0, 0});
    EXPECT_EQ(backend->attr(p.x, p.y), 0x69);
  });
  backend->pushKey(kbEnter);
  EXPECT_EQ(app->executeDialog(d), cmOK);
  std::string expected = palette;
  expected[2] = '\x69';
  EXPECT_EQ(d.palette(), expected);
}

TEST_F(ColorDialogTest, AClickChoosesAColourAndEscKeepsThePalette) {
  // The dialog (61 x 18) is centred on the 20-line desktop at (4, 2); the
  // foreground grid starts at (44, 3) in it, cells 3 wide.
  Point cell14{4 + 44 + 2 * 3 + 1, 2 + 3 + 3};  // row 3, column 2: colour 14
  backend->pushClick(cell14);
  backend->pushKey(kbEnter);
  std::optional<std::string> edited = colorDialog(palette, groups());
  ASSERT_TRUE(edited.has_value());
  EXPECT_EQ(static_cast<std::uint8_t>((*edited)[0]), 0x7E);

  backend->pushClick(cell14);
  backend->pushKey(kbEsc);
  EXPECT_EQ(colorDialog(palette, groups()), std::nullopt);
}

}  // namespace
}  // namespace textui::testing
