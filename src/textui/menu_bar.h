// The menu bar on the top line: F10 (cmMenu) or a mouse press activates it,
// Alt+letter opens a menu at once; arrows, Enter, Esc and hot letters move through
// the pull-down boxes and submenus. The key of a menu entry gives its command
// from anywhere. While the menus are open, getHelpCtx() is the highlighted entry's
// help context, so the status line can show its hint.
#pragma once

#include <vector>

#include "textui/menu.h"
#include "textui/menu_box.h"
#include "textui/view.h"

namespace textui {

class MenuBar : public View {
 public:
  MenuBar(const Rect& bounds, Menu menu);

  Menu menu;

  // Runs the menus until an entry is chosen (its command is returned) or they are
  // left (0). `index` is the bar entry to start on; `dropDown` opens it at once;
  // `mouse` is the press that started the run, if any.
  Command runMenus(int index, bool dropDown, const Event* mouse);
  bool active() const { return active_; }
  // The open boxes, outermost first (for tests and the application).
  const std::vector<MenuBox*>& boxes() const { return boxes_; }
  int selected() const { return selected_; }

  // The bar entry under a screen position, or -1; its first column.
  int itemAt(Point global) const;
  int itemX(int index) const;

  void draw() override;
  void handleEvent(Event& event) override;
  HelpContext getHelpCtx() const override;
  Palette getPalette() const override { return Palette(kMenuPalette, 6); }

 private:
  enum class Step { stay, leave, chosen };
  Step openBarEntry(int index, Command& chosen);
  Step activate(MenuBox* box, int index, Command& chosen);
  Step key(const Event& event, Command& chosen);
  Step mouse(const Event& event, Command& chosen);
  void closeBoxes(std::size_t keep);
  void openSubMenu(MenuBox* parent, int index);
  MenuBox* boxAt(Point global) const;

  bool active_ = false;
  int selected_ = 0;
  std::vector<MenuBox*> boxes_;
  bool pressed_ = false;  // a mouse button went down during this run
};

}  // namespace textui
