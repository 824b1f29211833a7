// libFuzzer target over the reminders' state file: any bytes are read without a
// crash; what was read is written as a sound text that reads back the same. Built
// only with clang and -DMOLVENDA_FUZZ=ON; not part of the test run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "reminders/reminder_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  reminders::ReminderState state;
  const bool sound = state.read(text);
  const std::string written = state.text();
  reminders::ReminderState again;
  if (!again.read(written) || !(again == state)) std::abort();
  if (sound && again.text() != written) std::abort();
  state.prune(static_cast<reminders::Instant>(size) * 86400);
  return 0;
}
