// The DOS-style command line: one parameter at a time, and the usage text.
#pragma once

#include <string>
#include <string_view>

#include "app/app_config.h"

namespace app {

enum class ParameterResult { accepted, showUsage };

// Evaluates one parameter ("/hPRIVAT+", "/x5", "?", ...). Errors are shown through
// showError and the parameter is then ignored.
ParameterResult parseParameter(AppConfig& config, std::string_view parameter,
                               const ShowError& showError);

// True for the parameter that keeps expanded memory out of use (only "/E" or "/e").
bool isNoExpandedMemoryParameter(std::string_view parameter);

// The banner line (without line end), CP437.
std::string_view bannerLine();

// The usage text, CP437, with its DOS line ends.
std::string usageText();

// Writes CP437 text to standard output: as UTF-8 when the locale is UTF-8, else as is.
void writeConsole(std::string_view cp437);

// True when LC_ALL, LC_CTYPE or LANG (the first one set) names UTF-8.
bool consoleIsUtf8();

}  // namespace app
