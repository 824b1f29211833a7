// libFuzzer target over the dBase reader.
#include <cstdint>

#include "exchange/dbase_format.h"
#include "exchange_fuzz.h"

// No outcome is looked at, so unreadable input passes; the sink aborts on a bad day, time or
// overlong text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<exchange::ImportedAppointment> kept;
  exchange::readDbase(std::string_view(reinterpret_cast<const char*>(data), size), exchange_fuzz::keeping(kept));
  return 0;
}
