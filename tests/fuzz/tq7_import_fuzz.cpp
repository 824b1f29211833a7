// libFuzzer target over the reader of other appointment files' records (both format
// versions; a password is refused).
#include <cstdint>

#include "exchange/tq7_format.h"
#include "exchange_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<exchange::ImportedAppointment> kept;
  bool refused = false;
  exchange::readAppointmentRecords(std::string_view(reinterpret_cast<const char*>(data), size),
                                   [](std::string_view) { return false; }, refused,
                                   [&kept](exchange::ImportedAppointment& a) {
                                     kept.push_back(a);
                                     return true;
                                   });
  return 0;
}
