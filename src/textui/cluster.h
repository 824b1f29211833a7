// Groups of marked choices: check boxes (any of them, a bit each) and radio
// buttons (one of them). Items stand in columns as high as the view; arrows move
// between items, Space or a click marks, a hot letter (Alt+letter, or the plain
// letter when the focused control does not take it) goes to its item and marks it.
// The data is a 16-bit word: the bits of the checked boxes, or the chosen index.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "textui/view.h"

namespace textui {

class Cluster : public View {
 public:
  Cluster(const Rect& bounds, std::vector<std::string> items);

  std::uint16_t value = 0;
  int focusedItem() const { return sel_; }
  int itemCount() const { return static_cast<int>(items_.size()); }
  const std::string& item(int i) const { return items_[static_cast<std::size_t>(i)]; }

  virtual bool mark(int item) const = 0;
  virtual void press(int item) = 0;
  // Radio buttons follow the focus; check boxes do not.
  virtual void movedTo(int item) { (void)item; }

  std::size_t dataSize() const override { return sizeof(std::uint16_t); }
  void getData(void* record) const override;
  void setData(const void* record) override;

  void draw() override;
  void handleEvent(Event& event) override;
  void setState(std::uint16_t flags, bool enable) override;
  Palette getPalette() const override;

 protected:
  void drawBox(std::string_view icon, std::uint8_t marker);
  virtual void drawItems() = 0;
  void moveSel(int item);

 private:
  int column(int item) const;
  int row(int item) const { return size_.y > 0 ? item % size_.y : 0; }
  int findItem(Point local) const;
  std::vector<std::string> items_;
  int sel_ = 0;
};

class CheckBoxes : public Cluster {
 public:
  using Cluster::Cluster;
  bool mark(int item) const override { return item < 16 && (value & (1u << item)) != 0; }
  void press(int item) override;

 protected:
  void drawItems() override { drawBox(" [ ] ", 'X'); }
};

class RadioButtons : public Cluster {
 public:
  using Cluster::Cluster;
  bool mark(int item) const override { return item == value; }
  void press(int item) override;
  void movedTo(int item) override { value = static_cast<std::uint16_t>(item); }
  void setData(const void* record) override;

 protected:
  void drawItems() override { drawBox(" ( ) ", 0x07); }
};

}  // namespace textui
