/*
 * Both overloads hand their argument straight to the platform layer and keep no state.
 */
#include "common/german_upper_case.h"

#include "platform/upper_case.h"

namespace common {

std::string germanUpperCase(std::string_view text) { return platform::upperCase(text); }
unsigned char germanUpperCase(unsigned char c) { return platform::upperCaseChar(c); }

}  // namespace common
