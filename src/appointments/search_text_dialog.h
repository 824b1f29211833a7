// The dialog "Test suchen" that asks for a search text (a pattern: "#" any run of
// characters, "^" one character) and whether case is ignored.
#pragma once

#include <string>

#include "textui/commands.h"

namespace appointments {

inline constexpr textui::HelpContext hcSearchText = 1323, hcSearchIgnoreCase = 1324;

struct SearchText {
  std::string text;  // empty when cancelled
  bool ignoreCase = true;
};

SearchText askSearchText();

}  // namespace appointments
