/*
 * Builds menu entries and searches them by key code or hot letter. Submenus are held by shared
 * pointer, so copies of an entry refer to the same one. findHotKey descends through the whole
 * tree, while findHotLetter stays on the level it is given.
 */
#include "textui/menu.h"

#include "textui/draw_buffer.h"
#include "textui/view.h"

namespace textui {

bool MenuItem::enabled() const {
  if (isSeparator() || disabled) return false;
  // The command's state is looked up at each call, so menus follow the command set without being
  // rebuilt.
  return subMenu != nullptr || View::commandEnabled(command);
}

MenuItem menuItem(std::string_view name, Command command, KeyCode keyCode, HelpContext helpCtx,
                  std::string_view keyHint) {
  MenuItem item;
  item.name = std::string(name);
  item.command = command;
  item.keyCode = keyCode;
  item.helpCtx = helpCtx;
  item.keyHint = std::string(keyHint);
  return item;
}

MenuItem subMenu(std::string_view name, HelpContext helpCtx, std::vector<MenuItem> items, KeyCode keyCode) {
  MenuItem item;
  item.name = std::string(name);
  item.helpCtx = helpCtx;
  item.keyCode = keyCode;
  item.subMenu = std::make_shared<Menu>();
  item.subMenu->items = std::move(items);
  return item;
}

MenuItem separatorLine() { return MenuItem{}; }

namespace {

// A key of a character above 127 (ü 0x1A81) is the same key whether or not its scan
// code came with it: a terminal sends the character alone.
bool sameKey(KeyCode itemKey, KeyCode pressed) {
  if (itemKey == pressed) return true;
  const unsigned ch = itemKey & 0xFFu;
  // 0x1A81 matches 0x0081 but not 0x1B81; characters below 0x80 need the full key word.
  return ch >= 0x80 && (pressed & 0xFFu) == ch && ((pressed >> 8) == 0 || (itemKey >> 8) == 0);
}

}  // namespace

// A disabled entry does not end the search, so a later enabled one with the same key is still
// found.
const MenuItem* findHotKey(const Menu& menu, KeyCode keyCode) {
  if (keyCode == kbNoKey) return nullptr;
  for (const MenuItem& item : menu.items) {
    if (item.subMenu) {
      if (const MenuItem* found = findHotKey(*item.subMenu, keyCode)) return found;
    } else if (!item.isSeparator() && sameKey(item.keyCode, keyCode) && item.enabled()) {
      return &item;
    }
  }
  return nullptr;
}

int findHotLetter(const Menu& menu, char c) {
  // Zero means no character and must not match an entry that has no hot letter.
  if (c == 0) return -1;
  char up = hotKeyUpper(c);
  for (std::size_t i = 0; i < menu.items.size(); ++i) {
    const MenuItem& item = menu.items[i];
    if (!item.isSeparator() && hotKeyOf(item.name) == up) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace textui
