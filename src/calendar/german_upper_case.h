// The German upper-case mapping of code page 437 used when month names are matched.
#pragma once

#include <string>
#include <string_view>

namespace calendar {

std::string germanUpperCase(std::string_view cp437);

}  // namespace calendar
