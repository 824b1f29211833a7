// libFuzzer target over the colour file MV4.COL: the input is read over the built-in
// settings; what was read is written again and must read back whole and the same.
// Built only with clang and -DMOLVENDA_FUZZ=ON; not part of the test run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/colour_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  app::ColourSettings settings;
  for (std::size_t p = 0; p < 3; ++p) settings.palettes[p] = std::string(app::paletteEntries, static_cast<char>(0x17));
  (void)app::decodeColourFile(std::vector<std::uint8_t>(data, data + size), settings);
  const std::vector<std::uint8_t> written = app::encodeColourFile(settings);
  if (written.size() != app::colourFileSize) std::abort();
  app::ColourSettings back;
  if (app::decodeColourFile(written, back) != app::ColourFileRead::complete || !(back == settings)) std::abort();
  return 0;
}
