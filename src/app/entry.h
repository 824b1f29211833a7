// The program's entry: everything main() does.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "textui/backend/backend.h"

namespace app {

// Opens the screen; nullptr when there is none, with the reason in `error`.
using ScreenFactory = std::function<std::unique_ptr<textui::Backend>(std::string& error)>;

// The real terminal.
std::unique_ptr<textui::Backend> openTerminal(std::string& error);

// installDialogs: questions become dialogs on the screen (tests may keep their own
// prompter instead).
int runMolvenda(int argc, char** argv, const ScreenFactory& openScreen = openTerminal,
                bool installDialogs = true);

}  // namespace app
