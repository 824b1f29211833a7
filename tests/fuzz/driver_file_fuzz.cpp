// libFuzzer target over the reading of printer driver files (.Q7P): the input is a
// driver file. It is read whole and in pieces whose sizes come from its first byte
// (the loader reads a file piece by piece); both readings must agree, and a driver
// read must keep every function within its length. Built only with clang and
// -DMOLVENDA_FUZZ=ON; not part of the test run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "printing/driver_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const printing::DriverReading whole = printing::readDriverText(text);

  const std::size_t piece = size > 0 ? 1 + data[0] % 64 : 1;
  printing::DriverTextLines lines(printing::driverFileLines);
  for (std::size_t at = 0; at < size; at += piece)
    if (!lines.feed(text.substr(at, piece))) break;
  const printing::DriverReading pieces = printing::readDriverLines(lines.finish());

  if (whole.status != pieces.status || whole.line != pieces.line || !(whole.driver == pieces.driver)) std::abort();
  if (whole.status == printing::DriverReading::Status::ok)
    for (std::size_t i = 0; i < printing::printerFunctionCount; ++i)
      if (whole.driver.codes[i].size() > printing::maxCodeLength(static_cast<printing::PrinterFunction>(i)))
        std::abort();
  if (whole.status != printing::DriverReading::Status::ok && printing::driverReadingMessage(whole).empty())
    std::abort();
  return 0;
}
