// A list of items in one or more columns with a focused item, scroll bars that
// follow it (the vertical bar's value is the focused item), keys (arrows, PgUp/PgDn,
// Home/End, Ctrl+PgUp/PgDn), the mouse (a click focuses, a drag follows, a double
// click selects) and Space, which selects the focused item (cmListItemSelected is
// broadcast to the owner, infoPtr: the viewer).
//
// ListBox holds its items as texts; its data is the list and the focused index.
#pragma once

#include <string>
#include <vector>

#include "textui/scroll_bar.h"
#include "textui/view.h"

namespace textui {

class ListViewer : public View {
 public:
  ListViewer(const Rect& bounds, int numCols, ScrollBar* hScrollBar, ScrollBar* vScrollBar);

  int range() const { return range_; }
  int focused() const { return focused_; }
  int topItem() const { return topItem_; }
  int numCols() const { return numCols_; }
  ScrollBar* hScrollBar() const { return hScrollBar_; }
  ScrollBar* vScrollBar() const { return vScrollBar_; }
  void setScrollBars(ScrollBar* h, ScrollBar* v);
  void setNumCols(int n);

  // The text of an item, at most maxLen characters.
  virtual std::string getText(int item, int maxLen) const;
  virtual bool isSelected(int item) const { return item == focused_; }
  virtual void focusItem(int item);
  virtual void selectItem(int item);
  void focusItemNum(int item);  // clamped to the range
  void setRange(int range);

  void draw() override;
  void handleEvent(Event& event) override;
  void setState(std::uint16_t flags, bool enable) override;
  void changeBounds(const Rect& bounds) override;
  Palette getPalette() const override;

 protected:
  int itemAt(Point local) const;
  int rows() const { return size_.y; }
  int colWidth() const { return numCols_ > 0 ? size_.x / numCols_ : size_.x; }
  void updateScrollBars();
  int range_ = 0;
  int focused_ = 0;
  int topItem_ = 0;
  int numCols_;
  ScrollBar* hScrollBar_;
  ScrollBar* vScrollBar_;
  int indent_ = 0;  // from the horizontal scroll bar
};

class ListBox : public ListViewer {
 public:
  ListBox(const Rect& bounds, int numCols, ScrollBar* vScrollBar);

  // The dialog data: the items (copied in and out) and the focused index.
  struct Data {
    std::vector<std::string>* items = nullptr;
    int focused = 0;
  };

  void newList(std::vector<std::string> items);
  const std::vector<std::string>& list() const { return items_; }

  std::string getText(int item, int maxLen) const override;
  std::size_t dataSize() const override { return sizeof(Data); }
  void getData(void* record) const override;
  void setData(const void* record) override;

 private:
  std::vector<std::string> items_;
};

}  // namespace textui
