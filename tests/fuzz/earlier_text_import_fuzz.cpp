// libFuzzer target over the reader of the earlier version's files.
#include <cstdint>
#include <cstdlib>

#include "exchange/earlier_text_format.h"
#include "exchange/rule_check.h"
#include "exchange_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<exchange::ImportedAppointment> kept;
  exchange::readEarlierText(std::string_view(reinterpret_cast<const char*>(data), size), exchange_fuzz::keeping(kept));
  // The sink checks day, time and text length but not the recurrence, so each kept record's
  // recurrence is decoded here and must be sound; if nothing was kept, the input passes.
  for (const exchange::ImportedAppointment& a : kept)
    if (!exchange::isSoundRule(recurrence::RecurrenceRule::decode(a.record.recurrence))) std::abort();
  return 0;
}
