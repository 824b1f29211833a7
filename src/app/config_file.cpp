#include "app/config_file.h"

#include <cstdint>
#include <string>
#include <vector>

#include "app/startup.h"
#include "common/prompter.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"

namespace app {

namespace {

constexpr std::size_t maxLine = 255;

// Splits text into lines (LF or CR LF; a Ctrl+Z ends the file), each cut to 255.
std::vector<std::string> splitLines(std::string_view text, bool lastLineComplete) {
  std::vector<std::string> lines;
  auto eof = text.find('\x1A');
  if (eof != std::string_view::npos) {
    text = text.substr(0, eof);
    lastLineComplete = true;
  }
  while (!text.empty()) {
    auto lf = text.find('\n');
    if (lf == std::string_view::npos && !lastLineComplete) break;  // cut off by a read error
    std::string_view line = text.substr(0, lf);
    text = lf == std::string_view::npos ? std::string_view() : text.substr(lf + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line.substr(0, maxLine));
  }
  return lines;
}

}  // namespace

ConfigFileText readConfigFileText(std::string_view fullName) {
  ConfigFileText text;
  platform::DosFile file;
  if (common::withRetry(fullName, [&] { return file.open(fullName, platform::DosFile::Access::readOnly); }) !=
      platform::dosOk)
    return text;
  text.opened = true;

  std::string bytes;
  text.complete = true;
  char buffer[4096];
  for (std::uint64_t pos = 0;;) {
    std::size_t got = 0;
    platform::DosError e =
        common::withRetry(fullName, [&] { return file.readAt(pos, buffer, sizeof buffer, &got); });
    if (e != platform::dosOk) {
      text.complete = false;  // given up: what was read so far stays
      break;
    }
    bytes.append(buffer, got);
    pos += got;
    if (got < sizeof buffer) break;  // readAt reads on until the end of the file
  }
  file.close();

  // A file written by a modern editor may be UTF-8; the program works in CP437.
  const bool marked = bytes.starts_with(platform::utf8ByteOrderMark);
  if (marked) bytes.erase(0, platform::utf8ByteOrderMark.size());
  std::size_t lf = bytes.find('\n');
  text.crlf = lf == std::string::npos || (lf > 0 && bytes[lf - 1] == '\r');
  text.utf8 = marked || platform::looksLikeUtf8(bytes);
  if (text.utf8) bytes = platform::utf8ToCp437(bytes);
  text.lines = splitLines(bytes, text.complete);
  return text;
}

void readConfigFile(AppConfig& config, std::string_view name, bool report,
                    const SearchPlaces& places, const ShowError& showError) {
  std::string given(name);
  if (given.empty()) return;
  if (!hasExtension(given)) given += ".CFG";

  std::string full = given;
  if (!hasDirectoryPart(given)) {
    // Configuration files are not among the user's data files.
    SearchPlaces configPlaces = places;
    configPlaces.userDataDirectory.clear();
    full = searchOptionFile(given, ".CFG", configPlaces);
  }
  if (full.empty() || !platform::isExistingFile(full)) {
    if (report && showError)
      showError(std::string("Konfigurationsdatei "_cp) + given + " nicht gefunden!");
    return;
  }

  for (const auto& line : readConfigFileText(full).lines)
    if (!line.empty()) applyConfigLine(config, line, showError);
}

}  // namespace app
