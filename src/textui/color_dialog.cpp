/*
 * Edits a copy of a palette through two lists and two colour grids. Moving in the group list
 * refills the item list, and moving in the item list loads that item's attribute into the grids
 * and the sample. A choice in a grid comes back to the dialog as a broadcast, which replaces that
 * part of the attribute and stores it. currentIndex() ties these steps together by turning the two
 * focused lines into a palette entry, with 0 meaning that there is nothing to load or store.
 */
#include "textui/color_dialog.h"

#include <algorithm>

#include "textui/button.h"
#include "textui/group.h"
#include "textui/label.h"
#include "textui/message_dialog.h"
#include "textui/scroll_bar.h"

namespace textui {

namespace {
// Drawing, cursor and mouse all work from this cell size, so a changed grid needs views of a
// matching size.
constexpr int kCellWidth = 3, kCellsPerRow = 4;
constexpr std::uint8_t kBlock = 0xDB, kMarker = 0x08;  // █ ◘
}  // namespace

ColorSelector::ColorSelector(const Rect& bounds, Kind kind) : View(bounds), kind_(kind) {
  options |= ofSelectable | ofFirstClick;
  eventMask |= evBroadcast;
}

void ColorSelector::setColor(std::uint8_t color) {
  // The mask keeps color_ on a cell that exists: 12 stays 12 as a foreground but becomes 4 as a
  // background.
  color_ = static_cast<std::uint8_t>(color & (kind_ == Kind::foreground ? 0x0F : 0x07));
  drawView();
}

void ColorSelector::draw() {
  int count = kind_ == Kind::foreground ? 16 : 8;
  for (int y = 0; y < size_.y; ++y) {
    DrawBuffer b(size_.x);
    b.moveChar(0, ' ', 0x07, size_.x);
    for (int x = 0; x < kCellsPerRow; ++x) {
      int c = y * kCellsPerRow + x;
      // Rows past the last colour stay blank.
      if (c >= count) break;
      auto attr = static_cast<std::uint8_t>(kind_ == Kind::foreground ? c : c << 4 | c);
      b.moveChar(x * kCellWidth, kBlock, attr, kCellWidth);
      if (c == color_) {
        // The marker stands on the cell's own colour, white on the dark half and black on the
        // bright half: colour 2 gives 0x2F, colour 12 gives 0xC0.
        auto mark = static_cast<std::uint8_t>(c << 4 | (c < 8 ? 0x0F : 0x00));
        b.moveChar(x * kCellWidth + 1, kMarker, mark, 1);
      }
    }
    writeLine(0, y, size_.x, 1, b);
  }
  // Colour 6 puts the cursor at column 7 of row 1, the middle of its cell.
  setCursor((color_ % kCellsPerRow) * kCellWidth + 1, color_ / kCellsPerRow);
}

// Cells outside the grid are ignored, so the arrows stop at both ends. color_ is set before the
// broadcast because the dialog reads it back through color().
void ColorSelector::choose(int color) {
  int count = kind_ == Kind::foreground ? 16 : 8;
  if (color < 0 || color >= count) return;
  color_ = static_cast<std::uint8_t>(color);
  drawView();
  message(owner_, evBroadcast, kind_ == Kind::foreground ? cmColorForegroundChanged : cmColorBackgroundChanged, this);
}

void ColorSelector::handleEvent(Event& event) {
  View::handleEvent(event);
  if (event.what == evMouseDown) {
    Event e = event;
    // The first pass handles the click itself, the later ones the mouse moves that follow it.
    // Points outside the view are skipped, so the last cell stays chosen.
    do {
      Point p = makeLocal(e.mouse.where);
      // Point (7, 1) gives 1 * 4 + 7 / 3 = 6. The view must be no wider than 12 columns, as x = 12
      // would already count as the next row.
      if (getExtent().contains(p)) choose(p.y * kCellsPerRow + p.x / kCellWidth);
    } while (mouseEvent(e, evMouseMove));
    clearEvent(event);
  } else if (event.what == evKeyDown) {
    int c = color_;
    switch (event.key.keyCode) {
      case kbLeft: c = c - 1; break;
      case kbRight: c = c + 1; break;
      case kbUp: c = c - kCellsPerRow; break;
      case kbDown: c = c + kCellsPerRow; break;
      // Other keys are left uncleared for whoever handles them next.
      default: return;
    }
    choose(c);
    // An arrow is used up even at the end of the grid, where choose ignores it.
    clearEvent(event);
  }
}

ColorDisplay::ColorDisplay(const Rect& bounds, std::string text) : View(bounds), text_(std::move(text)) {}

void ColorDisplay::setAttr(std::uint8_t attr) {
  attr_ = attr;
  drawView();
}

void ColorDisplay::draw() {
  for (int y = 0; y < size_.y; ++y) {
    DrawBuffer b(size_.x);
    b.moveChar(0, ' ', attr_, size_.x);
    b.moveStr(0, text_, attr_);
    writeLine(0, y, size_.x, 1, b);
  }
}

ColorList::ColorList(const Rect& bounds, ScrollBar* bar, Command notice) : ListBox(bounds, 1, bar), notice_(notice) {}

// The base class moves the focus before the notice goes out, since the dialog answers it by
// reading focused().
void ColorList::focusItem(int item) {
  ListBox::focusItem(item);
  if (owner_ != nullptr) message(owner_, evBroadcast, notice_, this);
}

ColorDialog::ColorDialog(std::string palette, std::vector<ColorGroup> groups)
    : Dialog(Rect(0, 0, 61, 18), "Farben"), palette_(std::move(palette)), groups_(std::move(groups)) {
  options |= ofCentered;
  ScrollBar* gBar = insert(std::make_unique<ScrollBar>(Rect(18, 3, 19, 14)));
  groupList_ = insert(std::make_unique<ColorList>(Rect(3, 3, 18, 14), gBar, cmNewColorGroup));
  insert(std::make_unique<Label>(Rect(2, 2, 12, 3), std::string("~G~ruppe"), groupList_));
  ScrollBar* iBar = insert(std::make_unique<ScrollBar>(Rect(40, 3, 41, 14)));
  itemList_ = insert(std::make_unique<ColorList>(Rect(21, 3, 40, 14), iBar, cmNewColorItem));
  insert(std::make_unique<Label>(Rect(20, 2, 31, 3), std::string("~E~lement"), itemList_));
  fore_ = insert(std::make_unique<ColorSelector>(Rect(44, 3, 56, 7), ColorSelector::Kind::foreground));
  insert(std::make_unique<Label>(Rect(43, 2, 57, 3), std::string("~V~ordergrund"), fore_));
  back_ = insert(std::make_unique<ColorSelector>(Rect(44, 9, 56, 11), ColorSelector::Kind::background));
  insert(std::make_unique<Label>(Rect(43, 8, 57, 9), std::string("~H~intergrund"), back_));
  display_ = insert(std::make_unique<ColorDisplay>(Rect(44, 12, 56, 14), std::string("Text Text Text Text")));
  insert(std::make_unique<Button>(Rect(35, 15, 45, 17), std::string("O~K~"), cmOK, bfDefault));
  insert(std::make_unique<Button>(Rect(47, 15, 58, 17), std::string("Abbruch"), cmCancel, bfNormal));
  std::vector<std::string> names;
  for (const ColorGroup& g : groups_) names.push_back(g.name);
  // Filled only after all the views exist, because a focus notice leads through groupChanged to
  // the grids and the sample.
  groupList_->newList(std::move(names));
  // Called directly, so the items and colours are loaded even if filling the list sent no notice.
  groupChanged();
  groupList_->select();
}

// Gives 0 when no group or item is focused, or when the item's index lies outside the palette, so
// callers may subtract 1 from any other result.
std::uint8_t ColorDialog::currentIndex() const {
  int g = groupList_->focused(), i = itemList_->focused();
  if (g < 0 || g >= static_cast<int>(groups_.size())) return 0;
  const auto& items = groups_[static_cast<std::size_t>(g)].items;
  if (i < 0 || i >= static_cast<int>(items.size())) return 0;
  std::uint8_t index = items[static_cast<std::size_t>(i)].index;
  return index >= 1 && index <= palette_.size() ? index : 0;
}

// An invalid group leaves the item list empty. itemChanged is called here because the same line
// number now means another item.
void ColorDialog::groupChanged() {
  std::vector<std::string> names;
  int g = groupList_->focused();
  if (g >= 0 && g < static_cast<int>(groups_.size()))
    for (const ColorItem& item : groups_[static_cast<std::size_t>(g)].items) names.push_back(item.name);
  itemList_->newList(std::move(names));
  itemChanged();
}

void ColorDialog::itemChanged() {
  std::uint8_t index = currentIndex();
  if (index == 0) return;
  auto attr = static_cast<std::uint8_t>(palette_[index - 1u]);
  // Attribute 0x9E gives foreground 14 and background 1, while the sample shows all of it.
  // setColor sends no broadcast, so loading an item does not write to the palette.
  fore_->setColor(attr & 0x0F);
  back_->setColor((attr >> 4) & 0x07);
  display_->setAttr(attr);
}

void ColorDialog::setAttribute(std::uint8_t attr) {
  std::uint8_t index = currentIndex();
  if (index == 0) return;
  palette_[index - 1u] = static_cast<char>(attr);
  display_->setAttr(attr);
}

void ColorDialog::handleEvent(Event& event) {
  Dialog::handleEvent(event);
  if (event.what != evBroadcast) return;
  switch (event.message.command) {
    case cmNewColorGroup:
      if (event.message.infoPtr == groupList_) groupChanged();
      break;
    case cmNewColorItem:
      if (event.message.infoPtr == itemList_) itemChanged();
      break;
    case cmColorForegroundChanged:
    case cmColorBackgroundChanged: {
      std::uint8_t index = currentIndex();
      if (index == 0) break;
      // Starts from the stored attribute to keep the other part. With 0x9E, foreground 2 gives
      // 0x92 and background 4 gives 0xCE; the mask 0x8F preserves the top bit, which the
      // background grid cannot show.
      auto attr = static_cast<std::uint8_t>(palette_[index - 1u]);
      if (event.message.command == cmColorForegroundChanged)
        attr = static_cast<std::uint8_t>((attr & 0xF0) | fore_->color());
      else
        attr = static_cast<std::uint8_t>((attr & 0x8F) | (back_->color() << 4));
      setAttribute(attr);
      break;
    }
    default:
      break;
  }
}

std::optional<std::string> colorDialog(const std::string& palette, const std::vector<ColorGroup>& groups,
                                       HelpContext helpContext) {
  ColorDialog d(palette, groups);
  d.helpCtx = helpContext;
  // Edits go into the dialog's own palette at once, so cancelling just drops it; any other ending
  // returns it.
  if (runDialog(d) == cmCancel) return std::nullopt;
  return d.palette();
}

}  // namespace textui
