// Printer definition files (.PDF): the print settings saved and loaded, and the
// operations that change the port and the driver of the printer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "printing/printer.h"

namespace printing {

inline constexpr std::size_t printerDefinitionSize = 285;

struct DefinitionReading {
  PrintSettings settings;
  bool earlierVersion = false;  // an F1.01 file
};

// The settings of a whole definition file, or nothing when it is not one (wrong
// header, wrong size).
std::optional<DefinitionReading> readPrinterDefinition(std::span<const std::uint8_t> bytes);
// A definition file of the settings (always the current version F1.02).
std::array<std::uint8_t, printerDefinitionSize> printerDefinitionBytes(const PrintSettings& settings);

// Where a driver or definition file named at start-up or in a definition is found:
// the name as given when it is there, else (a name without a directory part) the
// file of that name in the per-user data directory, else the program directory's
// (the shipped drivers); a name without an extension is also tried with
// `extension`. The name as given when it is nowhere (the opening reports it).
std::string findPrinterFile(std::string_view name, std::string_view extension);

// Loads a driver file and makes it the driver of the printer; true on success, when
// the name (as given) also becomes the settings' driver file name. A failed load
// leaves driver and name as they were.
bool loadDriverFile(Printer& printer, std::string_view name);

// Moves the channel to another port name. When that cannot be opened:
// "Druckerkanal kann nicht geöffnet werden!" and the channel goes back to the
// settings' port name, or "Keine Druckausgabe mehr möglich!" when that fails too.
// On success the name becomes the settings' port name.
bool changePrinterPort(Printer& printer, const std::string& name);

// The settings of a definition file (".PDF" added to a name without extension, found
// as findPrinterFile finds it): nothing after the file-error dialog when it cannot be
// read, or after "Ungültige Definitionsdatei!" when it is not one.
std::optional<PrintSettings> readPrinterDefinitionFile(std::string_view name);

// Loads a definition file as readPrinterDefinitionFile reads it; then the settings
// are replaced, the channel moved to its port and its driver loaded when they differ
// (a port that cannot be opened, a driver that cannot be loaded leave the ones before
// in effect). True when the settings were read.
bool loadPrinterDefinition(Printer& printer, std::string_view name);

// Writes the settings into a definition file (the name complete, with extension),
// all or nothing: a failure leaves an existing file as it was. True when written.
bool writePrinterDefinition(const PrintSettings& settings, std::string_view name);

}  // namespace printing
