// Printer definition files (.PDF), 285 bytes and nothing else:
//
// | Offset | Size | Content                                                      |
// |--------|------|--------------------------------------------------------------|
// |      0 |    1 | 34, the length of the header text                            |
// |      1 |   34 | "Q7 Druckereinstellungsdatei F1.02" and the byte 26          |
// |     35 |  250 | the print settings (print_settings.cpp has their layout)     |
//
// Files of the earlier version carry "Q7 Druckereinstellungsdatei F1.01" (with the
// byte 26) and the same block, whose last byte (insertNotes) meant nothing then: it
// is read as 1. Files are always written as F1.02.
#include "printing/printer_definition.h"

#include <algorithm>
#include <vector>

#include "common/file_services.h"
#include "common/prompter.h"
#include "platform/cp437.h"
#include "platform/program_files.h"
#include "printing/driver_file.h"

namespace printing {
namespace {

constexpr std::size_t headerSize = 35;
// The escape for byte 34 ends before the Q, which is no hexadecimal digit; the 34 counted bytes
// include the closing 26.
constexpr std::string_view currentHeader = "\x22Q7 Druckereinstellungsdatei F1.02\x1a";
constexpr std::string_view earlierHeader = "\x22Q7 Druckereinstellungsdatei F1.01\x1a";
static_assert(currentHeader.size() == headerSize && earlierHeader.size() == headerSize);

bool startsWith(std::span<const std::uint8_t> bytes, std::string_view header) {
  return bytes.size() >= header.size() && std::equal(header.begin(), header.end(), bytes.begin(),
                                                     [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

void tell(common::MessageKind kind, std::string_view text) {
  common::prompter().showMessage(kind, text, common::buttonOK);
}

bool hasDirectoryPart(std::string_view name) { return name.find_first_of(":\\/") != std::string_view::npos; }

}  // namespace

// Takes exactly 285 bytes: 284 or 286 are refused before the header is looked at, and the
// fixed-size subspan below relies on that, since 35 + 250 fill the input completely.
std::optional<DefinitionReading> readPrinterDefinition(std::span<const std::uint8_t> bytes) {
  if (bytes.size() != printerDefinitionSize) return std::nullopt;
  DefinitionReading reading;
  if (startsWith(bytes, earlierHeader))
    reading.earlierVersion = true;
  else if (!startsWith(bytes, currentHeader))
    return std::nullopt;
  reading.settings = decodePrintSettings(bytes.subspan<headerSize, printSettingsSize>());
  if (reading.earlierVersion) reading.settings.insertNotes = 1;
  return reading;
}

std::array<std::uint8_t, printerDefinitionSize> printerDefinitionBytes(const PrintSettings& settings) {
  // The header fills bytes 0 to 34 and the settings 35 to 284, so nothing of the zero filling
  // remains.
  std::array<std::uint8_t, printerDefinitionSize> out{};
  std::copy(currentHeader.begin(), currentHeader.end(), out.begin());
  const auto block = encodePrintSettings(settings);
  std::copy(block.begin(), block.end(), out.begin() + headerSize);
  return out;
}

// With "DRAFT" and ".Q7P" it tries DRAFT and DRAFT.Q7P as they stand, then both in the user data
// directory, then both in the program directory. The first that exists wins. When none does, the
// name comes back unchanged, so that the caller's open fails under the name the user knows.
std::string findPrinterFile(std::string_view name, std::string_view extension) {
  std::vector<std::string> candidates{std::string(name)};
  if (!common::hasExtension(name)) candidates.push_back(std::string(name) + std::string(extension));
  for (const std::string& c : candidates)
    if (common::fileExists(c)) return c;
  // A name with a drive or directory means that one place and is not looked for elsewhere.
  if (hasDirectoryPart(name)) return std::string(name);
  // The user's own files first, then the shipped ones.
  for (const std::string& dir : {platform::userDataDirectoryName(), common::programDirectory()}) {
    if (dir.empty()) continue;
    for (const std::string& c : candidates)
      if (common::fileExists(dir + c)) return dir + c;
  }
  return std::string(name);
}

bool loadDriverFile(Printer& printer, std::string_view name) {
  if (name.empty() || !loadPrinterDriver(printer.driver, findPrinterFile(name, ".Q7P"))) return false;
  // Keeps the name as given, not the path it was found under, so the next load searches again; cut
  // to the length of the field.
  printer.settings.driverFileName = std::string(name.substr(0, maxPrintName));
  return true;
}

// portName changes only once the new channel is open. Until then it still names the old port,
// which is opened again when the new one fails; the result is false even if that works, and the
// channel stays closed if it does not.
bool changePrinterPort(Printer& printer, const std::string& name) {
  printer.channel.closePrinterChannel();
  if (name.size() <= maxPrintName && printer.channel.openPrinterChannel(name)) {
    printer.settings.portName = name;
    return true;
  }
  printer.channel.closePrinterChannel();
  tell(common::MessageKind::error, "\x03" "Druckerkanal kann nicht geöffnet werden!"_cp);
  if (!printer.channel.openPrinterChannel(printer.settings.portName))
    tell(common::MessageKind::error, "\x03" "Keine Druckausgabe mehr möglich!"_cp);
  return false;
}

std::optional<PrintSettings> readPrinterDefinitionFile(std::string_view name) {
  // With the extension added here, "TEST" can only find TEST.PDF; findPrinterFile would otherwise
  // take a file TEST first.
  std::string fileName = common::hasExtension(name) ? std::string(name) : std::string(name) + ".PDF";
  fileName = findPrinterFile(fileName, ".PDF");
  platform::DosFile file;
  if (common::withRetry(fileName, [&] { return file.open(fileName, platform::DosFile::Access::readOnly); }) !=
      platform::dosOk)
    return std::nullopt;
  // One byte more than a definition holds tells a longer file from a whole one.
  std::vector<std::uint8_t> bytes(printerDefinitionSize + 1);
  std::size_t got = 0;
  if (common::withRetry(fileName, [&] { return file.readAt(0, bytes.data(), bytes.size(), &got); }) !=
      platform::dosOk)
    return std::nullopt;
  file.close();
  // Down to what was read: 285 for a whole definition, 286 for a longer file, which
  // readPrinterDefinition then refuses by its size.
  bytes.resize(got);
  std::optional<DefinitionReading> reading = readPrinterDefinition(bytes);
  if (!reading) {
    tell(common::MessageKind::error, "Ungültige Definitionsdatei!"_cp);
    return std::nullopt;
  }
  return reading->settings;
}

// Replaces all settings, then moves port and driver over one at a time from their old names. A
// port or driver that cannot be had leaves its old name in place beside the other new settings,
// and the result is still true, since it only tells that the definition was read.
bool loadPrinterDefinition(Printer& printer, std::string_view name) {
  std::optional<PrintSettings> settings = readPrinterDefinitionFile(name);
  if (!settings) return false;
  const std::string oldPort = printer.settings.portName;
  const std::string oldDriver = printer.settings.driverFileName;
  printer.settings = *std::move(settings);
  if (printer.settings.portName != oldPort) {
    const std::string newPort = printer.settings.portName;
    printer.settings.portName = oldPort;  // where the channel goes back to
    changePrinterPort(printer, newPort);
  }
  if (printer.settings.driverFileName != oldDriver) {
    const std::string newDriver = printer.settings.driverFileName;
    printer.settings.driverFileName = oldDriver;
    loadDriverFile(printer, newDriver);
  }
  return true;
}

bool writePrinterDefinition(const PrintSettings& settings, std::string_view name) {
  const auto bytes = printerDefinitionBytes(settings);
  const std::vector<std::uint8_t> content(bytes.begin(), bytes.end());
  // Never into an installed program directory: the user's copy goes beside the
  // user's other files.
  return common::withRetry(name, [&] {
           // Worked out again at each retry. An empty target becomes a refused access, so it takes
           // the same retry path as a failed write; an unchanged target is written under the name
           // as given.
           const std::string absolute = common::absolutePath(name);
           const std::string target = platform::writableLocation(absolute);
           if (target.empty()) return platform::dosAccessDenied;
           return platform::writeWholeFile(target == absolute ? std::string(name) : target, content);
         }) == platform::dosOk;
}

}  // namespace printing
