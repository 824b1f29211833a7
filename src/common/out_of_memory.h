// The out-of-memory report. The application installs the handler that shows it;
// until then the report does nothing (batch code carries on with its failure).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <utility>

namespace common {

// The part of free memory an operation must never take (the framework's reserve).
inline constexpr std::size_t memoryReserve = 7168;

void setOutOfMemoryHandler(std::function<void()> handler);
void reportOutOfMemory();

// A new object, or nullptr after the out-of-memory report.
template <class T, class... Args>
std::unique_ptr<T> makeOrReport(Args&&... args) {
  try {
    return std::make_unique<T>(std::forward<Args>(args)...);
  } catch (const std::bad_alloc&) {
    reportOutOfMemory();
    return nullptr;
  }
}

}  // namespace common
