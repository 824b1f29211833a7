// The program's entry: everything main() does.
#pragma once

#include <functional>
#include <memory>

#include "textui/backend/backend.h"

namespace app {

// Opens the screen; nullptr when there is none (the reason is written to standard output).
using ScreenFactory = std::function<std::unique_ptr<textui::Backend>()>;

// The real terminal.
std::unique_ptr<textui::Backend> openTerminal();

int runMolvenda(int argc, char** argv, const ScreenFactory& openScreen = openTerminal);

}  // namespace app
