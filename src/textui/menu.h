// The contents of menus: entries with a name ("~" marks the hot letter), a
// command, a key that gives the command from anywhere, a help context and the key
// hint shown at the right; submenus; separator lines.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "textui/commands.h"
#include "textui/keys.h"

namespace textui {

struct Menu;

struct MenuItem {
  std::string name;  // CP437; empty for a separator line
  Command command = 0;
  KeyCode keyCode = kbNoKey;
  HelpContext helpCtx = hcNoContext;
  std::string keyHint;
  std::shared_ptr<Menu> subMenu;
  bool disabled = false;  // off for good, whatever the command set says

  bool isSeparator() const { return name.empty(); }
  // A command entry is enabled when its command is; a submenu always is.
  bool enabled() const;
};

struct Menu {
  std::vector<MenuItem> items;
  std::size_t defaultIndex = 0;  // the entry highlighted when the menu opens
};

MenuItem menuItem(std::string_view name, Command command, KeyCode keyCode = kbNoKey,
                  HelpContext helpCtx = hcNoContext, std::string_view keyHint = {});
MenuItem subMenu(std::string_view name, HelpContext helpCtx, std::vector<MenuItem> items,
                 KeyCode keyCode = kbNoKey);
MenuItem separatorLine();

// The enabled command entry with this key code anywhere in the menu tree, or nullptr.
const MenuItem* findHotKey(const Menu& menu, KeyCode keyCode);
// The entry whose hot letter is c (case-insensitive), or -1.
int findHotLetter(const Menu& menu, char c);

}  // namespace textui
