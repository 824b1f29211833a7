// The status-line definitions as data, chosen by the help context of the focused
// view: the first definition whose range holds the context is shown.
#pragma once

#include <string>
#include <vector>

#include "app/commands.h"
#include "textui/keys.h"

namespace app {

struct StatusItemDef {
  std::string text;  // CP437, "~" around the key text; empty: an invisible key
  textui::KeyCode key = textui::kbNoKey;
  CommandId command = 0;
};

struct StatusDef {
  HelpContext min = 0;
  HelpContext max = 0;
  std::vector<StatusItemDef> items;
};

// In the order they are tried: 2-1229, 1298, 1, 1230, 1231, 1300-1699.
std::vector<StatusDef> statusLineTable();

// The definition shown for a context, or nullptr when none holds it.
const StatusDef* statusDefFor(const std::vector<StatusDef>& table, HelpContext context);

}  // namespace app
