// Upper-casing of CP437 text the German way (ü -> Ü, é -> É, á -> A, ß -> S, ...).
#pragma once

#include <string>
#include <string_view>

namespace common {

std::string germanUpperCase(std::string_view text);
unsigned char germanUpperCase(unsigned char c);

}  // namespace common
