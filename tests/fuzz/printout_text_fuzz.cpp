// libFuzzer target over the text a printout becomes on standard output (a UTF-8
// locale): the input is a print job's stream, read with the built-in driver, one
// without codes and one whose codes come from the input's first bytes. Whatever the
// bytes (an appointment's text goes into them), the text must be valid UTF-8 and hold
// no control byte but the line feed and the form feed, so that nothing of the stream
// reaches a terminal as a command. Built only with clang and -DMOLVENDA_FUZZ=ON; not
// part of the test run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "batch/printout_text.h"
#include "platform/cp437.h"

namespace {

void check(const std::string& text) {
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if ((b < 32 && b != '\n' && b != '\f') || b == 127) std::abort();
  }
  std::size_t i = 0;
  while (i < text.size())
    if (platform::cp437_detail::decodeUtf8(text.data(), text.size(), i) == 0xFFFFFFFF) std::abort();
  // Every line ends; a form feed last stands for an empty page at the end.
  if (!text.empty() && text.back() != '\n' && text.back() != '\f') std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view stream(reinterpret_cast<const char*>(data), size);
  printing::PrinterDriver own;
  std::size_t at = 0;
  for (std::size_t f = 0; f < printing::printerFunctionCount && at < size; ++f) {
    const std::size_t length = data[at++] % 4;
    for (std::size_t k = 0; k < length && at < size; ++k) own.codes[f] += static_cast<char>(data[at++]);
  }
  for (const printing::PrinterDriver& driver : {printing::builtInDriver(), printing::PrinterDriver{}, own})
    check(batch::printoutAsUtf8(stream, driver));
  return 0;
}
