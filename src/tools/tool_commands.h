// The broadcasts and help contexts the tools share with the application.
#pragma once

#include "textui/commands.h"

namespace tools {

// Questions to the desktop: the open ASCII table or calculator answers.
inline constexpr textui::Command cmFindAsciiTable = 1070;
inline constexpr textui::Command cmFindCalculator = 1071;

inline constexpr textui::HelpContext hcAsciiTable = 1220;
inline constexpr textui::HelpContext hcCalculator = 1221;
// "O~k~" of the system information.
inline constexpr textui::HelpContext hcSystemInformationOk = 1310;

}  // namespace tools
