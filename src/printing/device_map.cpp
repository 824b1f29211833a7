/*
 * Resolves a port name to a destination for print bytes: a host file or device path, a command
 * line, a PDF directory, or a refusal. portMapping first asks dosDeviceOf for a device; if there
 * is one, deviceMapping reads its environment variable and parseDeviceMapping interprets the text,
 * otherwise the name is converted as a DOS file name. Results start as invalid and get another
 * kind only once a usable destination or an unknown kind is established, so early returns report
 * failure. Nothing is opened or created here.
 */
#include "printing/device_map.h"

#include <cstdlib>

#include "common/external_program.h"
#include "platform/dos_names.h"
#include "platform/environment.h"
#include "platform/user_directories.h"

namespace printing {
namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool startsWithPdf(std::string_view value) {
  if (value.size() < 4 || value[3] != ':') return false;
  // Setting bit 0x20 folds ASCII capitals to small letters: 'P' (0x50) becomes 'p' (0x70), so
  // "PDF:" matches too.
  for (std::size_t i = 0; i < 3; ++i)
    if ((value[i] | 0x20) != "pdf"[i]) return false;
  return true;
}

// "pdf:..." and the like: a word of two or more letters and digits before the colon.
// One letter is a drive ("C:\...").
bool namesAKind(std::string_view value) {
  std::size_t colon = value.find(':');
  // In "C:\A.PRN" the colon is at index 1, so it stays a path; "/dev/x:1" does too, as it starts
  // with no letter.
  if (colon == std::string_view::npos || colon < 2 || !isLetter(value.front())) return false;
  for (char c : value.substr(0, colon))
    if (!isLetter(c) && !isDigit(c)) return false;
  return true;
}

}  // namespace

std::optional<std::string> dosDeviceOf(std::string_view portName) {
  std::string name(trimmed(portName));
  // Only one colon goes, after the blanks: " lpt1: " becomes "LPT1", while "LPT1::" keeps a colon
  // and counts as a file name.
  if (!name.empty() && name.back() == ':') name.pop_back();
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (std::string_view device : dosPrinterDevices)
    if (name == device) return std::string(device);
  return std::nullopt;
}

DeviceMapping parseDeviceMapping(std::string_view device, std::string_view value) {
  DeviceMapping m;
  m.value = std::string(value);
  value = trimmed(value);
  // Tested after trimming, so a variable of blanks alone counts as unmapped, though m.value keeps
  // the blanks.
  if (value.empty()) {
    const std::string dir = platform::userDirectory(platform::UserDirectory::data);
    if (dir.empty()) return m;  // nowhere to put it: printing fails with a message
    m.kind = DeviceMapping::Kind::target;
    m.target.hostPath = dir + "/" + std::string(device) + ".PRN";
    m.target.inUserDataDirectory = true;
    m.isDefault = true;
    if (device == "LPT1") {
      m.pdfDirectory = dir;
      m.pdfInUserDataDirectory = true;
    }
    return m;
  }
  if (startsWithPdf(value)) {
    const std::string_view directory = trimmed(value.substr(4));
    if (directory.empty()) {
      m.pdfDirectory = platform::userDirectory(platform::UserDirectory::data);
      m.pdfInUserDataDirectory = true;
    } else {
      m.pdfDirectory = platform::hostPathOfSetting(std::string(directory));
    }
    while (m.pdfDirectory.size() > 1 && m.pdfDirectory.back() == '/') m.pdfDirectory.pop_back();
    if (!m.pdfDirectory.empty()) m.kind = DeviceMapping::Kind::pdf;
    return m;
  }
  if (value.front() == '|') {
    m.target.kind = platform::PrinterTarget::Kind::command;
    m.target.command = common::splitProgramLine(platform::hostNameToCp437(value.substr(1)));
    // A lone "|" names no program and stays invalid.
    if (m.target.command.empty()) return m;
    m.kind = DeviceMapping::Kind::target;
    return m;
  }
  // Must follow the pdf test, since "pdf:" would also pass as a kind here.
  if (namesAKind(value)) {
    m.kind = DeviceMapping::Kind::unknownKind;
    return m;
  }
  m.kind = DeviceMapping::Kind::target;
  m.target.hostPath = platform::hostPathOfSetting(std::string(value));
  return m;
}

DeviceMapping deviceMapping(std::string_view device) {
  const std::string variable = "MV4_" + std::string(device);
  const char* value = std::getenv(variable.c_str());
  // An unset variable becomes an empty view, because a string_view must not be built from a null
  // pointer.
  return parseDeviceMapping(device, value != nullptr ? std::string_view(value) : std::string_view());
}

DeviceMapping portMapping(std::string_view portName) {
  if (std::optional<std::string> device = dosDeviceOf(portName)) return deviceMapping(*device);
  DeviceMapping m;
  m.value = std::string(portName);
  if (platform::hostPathOf(portName, m.target.hostPath) != platform::dosOk) return m;
  m.kind = DeviceMapping::Kind::target;
  return m;
}

}  // namespace printing
