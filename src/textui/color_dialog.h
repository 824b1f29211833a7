// The colour dialog: a list of colour groups, the items of the chosen group, a
// choice of 16 foreground and 8 background colours and a sample text in the item's
// colours. It works on a copy of a palette (entries from 1, each a text attribute:
// background in the high four bits, foreground in the low four).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "textui/dialog.h"
#include "textui/list_viewer.h"

namespace textui {

inline constexpr Command cmColorForegroundChanged = 71, cmColorBackgroundChanged = 72,
                         cmNewColorGroup = 74, cmNewColorItem = 75;

struct ColorItem {
  std::string name;
  std::uint8_t index;  // the palette entry it edits, from 1
};
struct ColorGroup {
  std::string name;
  std::vector<ColorItem> items;
};

// A grid of colour cells (4 per row, 3 columns each): 16 foregrounds or 8
// backgrounds. Arrows and clicks choose; the choice is broadcast to the owner.
class ColorSelector : public View {
 public:
  enum class Kind { foreground, background };
  ColorSelector(const Rect& bounds, Kind kind);
  Kind kind() const { return kind_; }
  std::uint8_t color() const { return color_; }
  void setColor(std::uint8_t color);  // without the broadcast

  void draw() override;
  void handleEvent(Event& event) override;

 private:
  void choose(int color);
  Kind kind_;
  std::uint8_t color_ = 0;
};

// A sample text in one attribute.
class ColorDisplay : public View {
 public:
  ColorDisplay(const Rect& bounds, std::string text);
  void setAttr(std::uint8_t attr);
  std::uint8_t attr() const { return attr_; }
  void draw() override;

 private:
  std::string text_;
  std::uint8_t attr_ = 0x07;
};

// A list box that tells its owner when its focus moves.
class ColorList : public ListBox {
 public:
  ColorList(const Rect& bounds, ScrollBar* bar, Command notice);
  void focusItem(int item) override;

 private:
  Command notice_;
};

class ColorDialog : public Dialog {
 public:
  ColorDialog(std::string palette, std::vector<ColorGroup> groups);

  const std::string& palette() const { return palette_; }
  ColorList* groupList() const { return groupList_; }
  ColorList* itemList() const { return itemList_; }
  ColorSelector* foreground() const { return fore_; }
  ColorSelector* background() const { return back_; }
  ColorDisplay* display() const { return display_; }
  // The palette entry being edited (from 1), or 0.
  std::uint8_t currentIndex() const;

  void handleEvent(Event& event) override;

 private:
  void groupChanged();
  void itemChanged();
  void setAttribute(std::uint8_t attr);

  std::string palette_;
  std::vector<ColorGroup> groups_;
  ColorList* groupList_;
  ColorList* itemList_;
  ColorSelector* fore_;
  ColorSelector* back_;
  ColorDisplay* display_;
};

// Runs the dialog on a copy of the palette; the edited copy, or nothing when
// cancelled. The help context is the dialog's own (F1 and the status line).
std::optional<std::string> colorDialog(const std::string& palette, const std::vector<ColorGroup>& groups,
                                       HelpContext helpContext = hcNoContext);

}  // namespace textui
