// The out-of-memory report. The application installs the handler that shows it;
// until then the report does nothing (batch code carries on with its failure).
#pragma once

#include <cstddef>
#include <functional>

namespace common {

// The part of free memory an operation must never take (the framework's reserve).
inline constexpr std::size_t memoryReserve = 7168;

void setOutOfMemoryHandler(std::function<void()> handler);
void reportOutOfMemory();

}  // namespace common
