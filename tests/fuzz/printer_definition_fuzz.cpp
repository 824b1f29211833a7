// libFuzzer target over the reading of printer definition files (.PDF): the input is
// a definition file. What is read must survive being written and read again
// unchanged, and its names must fit their fields. Built only with clang and
// -DMOLVENDA_FUZZ=ON; not part of the test run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "printing/printer_definition.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<printing::DefinitionReading> read = printing::readPrinterDefinition(std::span(data, size));
  if (!read) return 0;
  const printing::PrintSettings& s = read->settings;
  if (s.portName.size() > printing::maxPrintName || s.driverFileName.size() > printing::maxPrintName) std::abort();
  if (read->earlierVersion && s.insertNotes != 1) std::abort();
  const auto written = printing::printerDefinitionBytes(s);
  std::optional<printing::DefinitionReading> again = printing::readPrinterDefinition(written);
  if (!again || again->earlierVersion || !(again->settings == s)) std::abort();
  return 0;
}
