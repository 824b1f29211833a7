// The menu bar as data: every menu in bar order, every entry in menu order, with its
// key hint, hot key, command and help context. The application object builds the
// framework's menu bar from it.
#pragma once

#include <string_view>
#include <vector>

#include "app/commands.h"
#include "textui/keys.h"

namespace app {

struct MenuItemDef {
  enum class Kind { command, submenu, separator };
  Kind kind = Kind::command;
  std::string_view text;     // CP437, "~" around the hot letter
  std::string_view keyHint;  // shown at the right of the entry, empty for none
  textui::KeyCode hotKey = textui::kbNoKey;
  CommandId command = 0;
  HelpContext helpCtx = 0;
  std::vector<MenuItemDef> items;  // the entries of a submenu
};

struct MenuDef {
  std::string_view title;
  HelpContext helpCtx = 0;
  std::vector<MenuItemDef> items;
};

// The menus; on a monochrome screen "~V~ideomodus" is left out.
std::vector<MenuDef> menuBarTable(bool monochrome);

// The framework's command numbers the menus use.
inline constexpr CommandId cmQuitNumber = 1, cmCloseNumber = 4, cmZoomNumber = 5,
                           cmResizeNumber = 6, cmNextNumber = 7, cmPrevNumber = 8,
                           cmHelpNumber = 9, cmTileNumber = 25, cmCascadeNumber = 26,
                           cmMenuNumber = 3;

// The key of "~Ü~berlappend": the ü key as the keyboard delivers it.
inline constexpr textui::KeyCode kbUUmlaut = 0x1A81;

}  // namespace app
