// libFuzzer target over MV4.HLQ, the hints of the status line: the input is written
// as the hint file, opened and asked for the hint of contexts in and past its records
// (the first bytes of the input choose some of them). Whatever the bytes, a hint is
// at most 80 characters. Built only with clang and -DMOLVENDA_FUZZ=ON; not part of
// the test run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/hint_file.h"
#include "fuzz_workspace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const FuzzWorkspace& w = FuzzWorkspace::get();
  w.write("MV4.HLQ", data, size);
  app::HintFile file;
  if (!file.open(w.dos("MV4.HLQ"))) std::abort();  // an existing file opens
  std::uint16_t contexts[] = {0, 1000, 1001, 1999, 2000, 2001, 3500, 65535, 0, 0, 0, 0};
  for (std::size_t i = 0; i < 4 && 2 * i + 1 < size; ++i)
    contexts[8 + i] = static_cast<std::uint16_t>(data[2 * i] | data[2 * i + 1] << 8);
  for (std::uint16_t c : contexts)
    if (file.hint(c).size() > 80) std::abort();
  const std::size_t records = size / app::HintFile::recordSize;
  for (std::size_t n = 1; n <= records + 1 && n < 1000; ++n)
    if (file.hint(static_cast<std::uint16_t>(1000 + n)).size() > 80) std::abort();
  return 0;
}
