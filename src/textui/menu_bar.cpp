/*
 * Draws a row of menu titles and runs the menus in a modal loop. handleEvent starts runMenus,
 * which fetches events and hands them to key or mouse; the Step they return says whether to stay,
 * to leave or to deliver the chosen command, which handleEvent then posts as a new event. The open
 * boxes form a stack in boxes_, parent before child. The owner group owns them, so they are taken
 * down through closeBoxes, which keeps the stack and the group in step.
 */
#include "textui/menu_bar.h"

#include "textui/group.h"

namespace textui {

namespace {
// The remainder of a negative number is negative in C++, hence the added n: a step of -1 from
// entry 0 of 5 gives (-1 + 5) % 5 = 4. An empty menu gives 0 instead of a division by zero.
int stepIndex(int i, int step, int n) { return n == 0 ? 0 : ((i + step) % n + n) % n; }
}  // namespace

MenuBar::MenuBar(const Rect& bounds, Menu barMenu) : View(bounds), menu(std::move(barMenu)) {
  growMode = gfGrowHiX;
  options |= ofPostProcess;
}

// A title takes its length plus a blank on both sides, starting at column 1: lengths 4 and 6 put
// the entries at 1, 7 and 15.
int MenuBar::itemX(int index) const {
  int x = 1;
  for (int i = 0; i < index && i < static_cast<int>(menu.items.size()); ++i)
    x += cstrLen(menu.items[static_cast<std::size_t>(i)].name) + 2;
  return x;
}

int MenuBar::itemAt(Point global) const {
  Point p = makeLocal(global);
  if (p.y != 0) return -1;
  for (int i = 0; i < static_cast<int>(menu.items.size()); ++i) {
    int x = itemX(i), w = cstrLen(menu.items[static_cast<std::size_t>(i)].name) + 2;
    if (p.x >= x && p.x < x + w) return i;
  }
  return -1;
}

void MenuBar::draw() {
  std::uint16_t normal = getColor(0x0301), disabled = getColor(0x0202);
  std::uint16_t selected = getColor(0x0604), selectedDisabled = getColor(0x0505);
  DrawBuffer b(size_.x);
  b.moveChar(0, ' ', static_cast<std::uint8_t>(normal & 0xFF), size_.x);
  for (int i = 0; i < static_cast<int>(menu.items.size()); ++i) {
    const MenuItem& item = menu.items[static_cast<std::size_t>(i)];
    bool on = item.enabled();
    bool sel = active_ && i == selected_;
    std::uint16_t colors = sel ? (on ? selected : selectedDisabled) : (on ? normal : disabled);
    // Copying the text colour into the high byte keeps the hot letter of a disabled entry from
    // standing out: 0x2F70 becomes 0x7070.
    if (!on) colors = static_cast<std::uint16_t>((colors & 0xFF) | ((colors & 0xFF) << 8));
    int x = itemX(i);
    b.moveChar(x, ' ', static_cast<std::uint8_t>(colors & 0xFF), cstrLen(item.name) + 2);
    b.moveCStr(x + 1, item.name, colors);
  }
  writeLine(0, 0, size_.x, 1, b);
}

HelpContext MenuBar::getHelpCtx() const {
  if (!active_) return helpCtx;
  // The deepest open box decides, then the selected title; the bar's own context serves when
  // neither has an entry.
  if (!boxes_.empty()) {
    const MenuBox* top = boxes_.back();
    if (top->current >= 0) return top->menu().items[static_cast<std::size_t>(top->current)].helpCtx;
  }
  if (selected_ >= 0 && selected_ < static_cast<int>(menu.items.size()))
    return menu.items[static_cast<std::size_t>(selected_)].helpCtx;
  return helpCtx;
}

// Closes the deepest boxes first until keep are left, so 0 closes them all.
void MenuBar::closeBoxes(std::size_t keep) {
  while (boxes_.size() > keep) {
    MenuBox* box = boxes_.back();
    // The pointer leaves the stack before the box is deleted, so boxes_ does not hold a dangling
    // one.
    boxes_.pop_back();
    if (owner_ != nullptr) owner_->remove(box);  // the box is deleted here
  }
  drawView();
}

// Replaces whatever is open with the entry's box. An entry without a submenu is activated at once
// and may end the run with its command. The index must be valid unless the menu is empty.
MenuBar::Step MenuBar::openBarEntry(int index, Command& chosen) {
  closeBoxes(0);
  if (menu.items.empty()) return Step::leave;
  selected_ = index;
  drawView();
  const MenuItem& item = menu.items[static_cast<std::size_t>(index)];
  if (!item.subMenu) return activate(nullptr, index, chosen);
  if (owner_ == nullptr) return Step::stay;
  // The box is to start on the row right below the title, in the owner's coordinates.
  Point at = origin_ + Point{itemX(index), 1};
  Rect r = MenuBox::boundsFor(*item.subMenu, at, owner_->getExtent());
  boxes_.push_back(static_cast<MenuBox*>(owner_->insert(std::make_unique<MenuBox>(r, *item.subMenu))));
  return Step::stay;
}

void MenuBar::openSubMenu(MenuBox* parent, int index) {
  const MenuItem& item = parent->menu().items[static_cast<std::size_t>(index)];
  if (!item.subMenu || owner_ == nullptr) return;
  Rect pb = parent->getBounds();
  // The submenu is placed a little to the right and below its entry: for a box at (10, 1) and
  // index 2 this is (13, 5).
  Point at{pb.a.x + 3, pb.a.y + index + 2};
  Rect r = MenuBox::boundsFor(*item.subMenu, at, owner_->getExtent());
  boxes_.push_back(static_cast<MenuBox*>(owner_->insert(std::make_unique<MenuBox>(r, *item.subMenu))));
}

// A null box stands for the bar itself. An index of -1, as when Enter is pressed with no current
// entry, and a disabled entry both leave the menus open.
MenuBar::Step MenuBar::activate(MenuBox* box, int index, Command& chosen) {
  const Menu& m = box != nullptr ? box->menu() : menu;
  if (index < 0 || index >= static_cast<int>(m.items.size())) return Step::stay;
  const MenuItem& item = m.items[static_cast<std::size_t>(index)];
  if (item.subMenu) {
    if (box != nullptr) {
      box->current = index;
      openSubMenu(box, index);
    }
    return Step::stay;
  }
  if (!item.enabled()) return Step::stay;
  chosen = item.command;
  return Step::chosen;
}

MenuBox* MenuBar::boxAt(Point global) const {
  // Later boxes can cover earlier ones, so the search starts with the newest.
  for (auto it = boxes_.rbegin(); it != boxes_.rend(); ++it)
    if ((*it)->mouseInView(global)) return *it;
  return nullptr;
}

MenuBar::Step MenuBar::key(const Event& event, Command& chosen) {
  int n = static_cast<int>(menu.items.size());
  KeyCode k = event.key.keyCode;
  // Alt+letter refers to the titles even while a box is open; a letter without a title is ignored.
  if (char alt = altCharOf(k); alt != 0) {
    int i = findHotLetter(menu, alt);
    return i >= 0 ? openBarEntry(i, chosen) : Step::stay;
  }
  if (boxes_.empty()) {
    switch (k) {
      case kbLeft: selected_ = stepIndex(selected_, -1, n); drawView(); return Step::stay;
      case kbRight: selected_ = stepIndex(selected_, 1, n); drawView(); return Step::stay;
      case kbDown:
      case kbEnter: return openBarEntry(selected_, chosen);
      case kbEsc:
      case kbF10: return Step::leave;
      default: break;
    }
    int i = findHotLetter(menu, static_cast<char>(event.key.charCode));
    return i >= 0 ? openBarEntry(i, chosen) : Step::stay;
  }
  MenuBox* top = boxes_.back();
  const MenuItem* cur = top->current >= 0 ? &top->menu().items[static_cast<std::size_t>(top->current)] : nullptr;
  switch (k) {
    case kbUp: top->moveCurrent(-1); return Step::stay;
    case kbDown: top->moveCurrent(1); return Step::stay;
    case kbHome: top->current = -1; top->moveCurrent(1); return Step::stay;
    case kbEnd: top->current = -1; top->moveCurrent(-1); return Step::stay;
    case kbEnter: return activate(top, top->current, chosen);
    case kbRight:
      // Right enters a submenu if the entry has one. Otherwise it moves to the next title, but
      // just from the first box; deeper down it does nothing.
      if (cur != nullptr && cur->subMenu) return activate(top, top->current, chosen);
      if (boxes_.size() == 1) return openBarEntry(stepIndex(selected_, 1, n), chosen);
      return Step::stay;
    case kbLeft:
      if (boxes_.size() > 1) {
        closeBoxes(boxes_.size() - 1);
        return Step::stay;
      }
      return openBarEntry(stepIndex(selected_, -1, n), chosen);
    // Esc goes back one level, and once no box is left the next Esc leaves the menus.
    case kbEsc: closeBoxes(boxes_.size() - 1); return Step::stay;
    case kbF10: return Step::leave;
    default: break;
  }
  int i = findHotLetter(top->menu(), static_cast<char>(event.key.charCode));
  if (i < 0) return Step::stay;
  top->current = i;
  top->drawView();
  return activate(top, i, chosen);
}

MenuBar::Step MenuBar::mouse(const Event& event, Command& chosen) {
  Point where = event.mouse.where;
  int barIndex = itemAt(where);
  MenuBox* box = boxAt(where);
  if (event.what == evMouseDown) pressed_ = true;
  // A drag with the button held acts like a press, so pulling the mouse along the bar opens one
  // menu after another.
  if (event.what == evMouseDown || (event.what == evMouseMove && event.mouse.buttons != 0)) {
    if (barIndex >= 0) {
      // Without this test each small move over an open title would close its box and open it
      // again.
      if (barIndex != selected_ || boxes_.empty()) return openBarEntry(barIndex, chosen);
      return Step::stay;
    }
    if (box != nullptr) {
      std::size_t level = 0;
      while (boxes_[level] != box) ++level;
      int i = box->itemAt(where);
      // A new current entry closes the boxes opened from the old one: over the first box (level
      // 0), one box is kept. Staying on the same entry leaves its submenu open.
      if (i != box->current && i >= 0) {
        closeBoxes(level + 1);
        box->current = i;
        box->drawView();
      }
      return Step::stay;
    }
    // A press outside closes the menus, but a drag may leave them and come back.
    return event.what == evMouseDown ? Step::leave : Step::stay;
  }
  if (event.what == evMouseUp) {
    if (box != nullptr) {
      int i = box->itemAt(where);
      if (i < 0) return Step::stay;
      std::size_t level = 0;
      while (boxes_[level] != box) ++level;
      // Deeper boxes go first, as activate would otherwise stack a second box for a submenu
      // already open.
      closeBoxes(level + 1);
      box->current = i;
      return activate(box, i, chosen);
    }
    // Releasing on a title keeps its menu open, so a click works as well as a drag.
    if (barIndex >= 0) return Step::stay;
    // A release elsewhere counts only if its press was seen in this run; the end of an earlier
    // click must not close menus opened by key.
    return pressed_ ? Step::leave : Step::stay;
  }
  return Step::stay;
}

// Returns the chosen command, or 0 if the run ends without one. With dropDown the selected entry
// opens at once; a start event is handled as the first mouse event instead.
Command MenuBar::runMenus(int index, bool dropDown, const Event* start) {
  if (menu.items.empty()) return 0;
  active_ = true;
  pressed_ = false;
  // A click beside the titles gives -1, which becomes 0 here; the start event then hits neither
  // title nor box and ends the run.
  selected_ = index >= 0 && index < static_cast<int>(menu.items.size()) ? index : 0;
  Group::enterModal(this);
  // Leaves the menus closed and the modal mark gone however the run ends.
  struct Session {
    MenuBar* bar;
    ~Session() {
      bar->closeBoxes(0);
      Group::leaveModal();
      bar->active_ = false;
      bar->drawView();
    }
  } session{this};
  Command chosen = 0;
  Step step = Step::stay;
  if (start != nullptr)
    step = mouse(*start, chosen);
  else if (dropDown)
    step = openBarEntry(selected_, chosen);
  drawView();
  while (step == Step::stay) {
    Event e;
    getEvent(e);
    if (Group::modalLoopsAborted()) break;
    if (e.what == evKeyDown)
      step = key(e, chosen);
    else if ((e.what & evMouse) != 0)
      step = mouse(e, chosen);
    else if (e.what == evCommand) {
      // A command given meanwhile (a status line key) closes the menus and runs.
      if (e.message.command != cmMenu) putEvent(e);
      // cmMenu is dropped because putting it back would open the menus again right after they
      // close.
      step = Step::leave;
    }
  }
  return step == Step::chosen ? chosen : 0;
}

void MenuBar::handleEvent(Event& event) {
  View::handleEvent(event);
  // Posting the command as an event sends it through the normal event path after the menus have
  // closed; 0 means that nothing was chosen.
  auto give = [&](Command command) {
    if (command == 0) return;
    Event e;
    e.what = evCommand;
    e.message.command = command;
    putEvent(e);
  };
  switch (event.what) {
    case evMouseDown:
      if (mouseInView(event.mouse.where)) {
        // The press is copied before clearEvent, since runMenus still needs its position.
        Event start = event;
        clearEvent(event);
        give(runMenus(itemAt(start.mouse.where), true, &start));
      }
      break;
    case evKeyDown: {
      if (char alt = altCharOf(event.key.keyCode); alt != 0) {
        int i = findHotLetter(menu, alt);
        if (i >= 0) {
          clearEvent(event);
          give(runMenus(i, true, nullptr));
          break;
        }
      }
      // Alt+Space opens the system menu "≡" when the bar starts with one.
      if (event.key.keyCode == kbAltSpace && !menu.items.empty() &&
          static_cast<unsigned char>(hotKeyOf(menu.items[0].name)) == 0xF0) {
        clearEvent(event);
        give(runMenus(0, true, nullptr));
        break;
      }
      // findHotKey returns enabled entries alone, so the key of a disabled command stays uncleared
      // for other views.
      if (const MenuItem* item = findHotKey(menu, event.key.keyCode)) {
        Command command = item->command;
        clearEvent(event);
        give(command);
      }
      break;
    }
    case evCommand:
      if (event.message.command == cmMenu) {
        clearEvent(event);
        // Highlights the title selected last without opening its box.
        give(runMenus(selected_, false, nullptr));
      }
      break;
    case evBroadcast:
      // The colours depend on which commands are enabled, so a changed set needs a redraw.
      if (event.message.command == cmCommandSetChanged) drawView();
      break;
    default:
      break;
  }
}

}  // namespace textui
