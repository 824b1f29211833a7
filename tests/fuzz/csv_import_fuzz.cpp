// libFuzzer target over the comma-separated reader: what it reads, written again,
// reads back the same (unless the written bytes happen to be valid UTF-8).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "exchange/csv_format.h"
#include "exchange_fuzz.h"
#include "platform/cp437.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<exchange::ImportedAppointment> kept, again;
  exchange::readCsv(std::string_view(reinterpret_cast<const char*>(data), size), exchange_fuzz::keeping(kept));
  std::string written;
  for (const exchange::ImportedAppointment& a : kept) written += exchange::csvLine(a.record.key, a.record.text);
  // What is written is code page 437; one that happens to be valid UTF-8 too is read as UTF-8.
  if (platform::looksLikeUtf8(written)) return 0;
  exchange::ReadOutcome o = exchange::readCsv(written, exchange_fuzz::keeping(again));
  if (o.failed() || again.size() != kept.size()) std::abort();
  for (std::size_t i = 0; i < kept.size(); ++i)
    if (!(again[i].record.key == kept[i].record.key) || again[i].record.text != kept[i].record.text) std::abort();
  return 0;
}
