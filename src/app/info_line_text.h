// The text of the info line: date, running clock and free memory.
#pragma once

#include <cstdint>
#include <string>

#include "platform/clock.h"

namespace app {

// "22.12.2026, 14:05:09h         1234567890 Bytes frei" (day and month two digits,
// the memory right-aligned in 10 columns, 9999999999 when more is free).
std::string infoLineText(const platform::DateTime& moment, std::uint64_t freeBytes);

}  // namespace app
