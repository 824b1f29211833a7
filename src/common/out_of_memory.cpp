/*
 * Keeps one process-wide report handler in a function-local static, so it can be set even during
 * static initialisation.
 */
#include "common/out_of_memory.h"

#include <utility>

namespace common {
namespace {
std::function<void()>& handler() {
  static std::function<void()> h;
  return h;
}
}  // namespace

void setOutOfMemoryHandler(std::function<void()> h) { handler() = std::move(h); }

void reportOutOfMemory() {
  if (handler()) handler()();
}

}  // namespace common
