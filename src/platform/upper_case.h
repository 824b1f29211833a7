// Upper-casing of code page 437 text the German way: letters with accents lose them
// except the umlauts, and sharp s becomes one S.
#pragma once

#include <string>
#include <string_view>

namespace platform {

unsigned char upperCaseChar(unsigned char c);
std::string upperCase(std::string_view cp437);

}  // namespace platform
