// The German upper-case mapping as the shell uses it for configuration values and
// option letters (one place, so the common service can take over).
#pragma once

#include <string>
#include <string_view>

namespace app {

std::string upperCase(std::string_view cp437);

}  // namespace app
