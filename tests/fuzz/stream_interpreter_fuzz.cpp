// libFuzzer target over the printer-stream interpreter: the input is a stream, read
// with each of four drivers (the built-in ESC/P one, a Proprinter-like one, one
// without codes, and one whose codes come from the input's first bytes). Whatever the
// bytes, the pages it gives must hold together: every character within the widest
// line and on a line of its page, no place with more than four characters, the
// foreign and truncation facts consistent. Built only with clang and
// -DMOLVENDA_FUZZ=ON; not part of the test run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "printing/render/stream_interpreter.h"

namespace {

using namespace printing;
using namespace printing::render;

void check(const StreamReading& r, std::string_view stream) {
  if (stream.empty() != r.pages.empty()) std::abort();
  if (r.foreignCodes > 0 && (r.firstForeignAt >= stream.size() || r.firstForeign.empty())) std::abort();
  if (r.truncated && r.truncatedAt > stream.size()) std::abort();
  if (r.widest > widestLine) std::abort();
  for (const PrintedPage& page : r.pages) {
    if (page.length < 1 || page.length > 255) std::abort();
    if (page.lines.size() > static_cast<std::size_t>(page.length)) std::abort();
    for (const PrintedLine& line : page.lines) {
      std::vector<std::pair<int, int>> places;
      for (const PrintedChar& c : line.chars) {
        if (c.x < 0 || c.width <= 0 || c.x + c.width > widestLine || c.x + c.width > line.rightEdge) std::abort();
        if (c.code < 32 || c.code == 127) std::abort();  // control bytes are never printed
        places.emplace_back(c.x, c.width);
      }
      std::sort(places.begin(), places.end());
      for (std::size_t i = 4; i < places.size(); ++i)
        if (places[i] == places[i - 4]) std::abort();  // five at one place
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view stream(reinterpret_cast<const char*>(data), size);

  PrinterDriver proprinter = builtInDriver();
  proprinter.code(PrinterFunction::eliteCode) = "\x1b:";
  proprinter.code(PrinterFunction::picaCode) = "\x12";
  // A driver of the input's own first 24 byte pairs: code lengths 0-3 of bytes taken from it.
  PrinterDriver own;
  std::size_t at = 0;
  for (std::size_t f = 0; f < printerFunctionCount && at < size; ++f) {
    const std::size_t length = data[at++] % 4;
    for (std::size_t k = 0; k < length && at < size; ++k) own.codes[f] += static_cast<char>(data[at++]);
  }
  for (const PrinterDriver* driver : {&proprinter, &own}) check(interpretStream(stream, *driver, 70), stream);
  check(interpretStream(stream, builtInDriver(), 66), stream);
  check(interpretStream(stream, PrinterDriver{}, 1), stream);
  return 0;
}
