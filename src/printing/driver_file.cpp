// Printer driver files (.Q7P), plain text:
//
// | Line  | Content                                                              |
// |-------|----------------------------------------------------------------------|
// | 1     | "MV4 Druckertreiber" at its first character, then anything (a name)  |
// | 2..25 | the 24 printer functions in the order of PrinterFunction, one a line |
// | 26..  | ignored                                                              |
//
// A code line is a list of decimal byte values: a run of digits (only its first
// three count, the rest of the run is dropped; the value is taken modulo 256),
// optionally one blank, then the next run. The list ends at the end of the line or
// at the first character that does not start a number; whatever follows is a
// comment. So "27 64" is ESC @, "27 64 Reset" too, "27  64" only ESC (after the
// one blank comes another blank), "-" nothing; "300" is 44 and "0065" is 6.
// Init and reset take up to 100 codes, the other functions up to 10; one more is
// "Zeile <n>: zu lang!". Missing lines (a short file) give empty functions.
//
//     MV4 Druckertreiber Epson ESC/P
//     27 64            initCode
//     27 64            resetCode
//     27 69            boldOn
//     ...
#include "printing/driver_file.h"

#include <charconv>
#include <new>

#include "common/out_of_memory.h"
#include "common/prompter.h"
#include "platform/cp437.h"

namespace printing {
namespace {

constexpr std::size_t maxLineCharacters = 255;
// A line is kept with room for 255 characters of UTF-8 before it is converted and cut.
constexpr std::size_t maxLineBytes = maxLineCharacters * 4;
constexpr std::string_view driverHeader = "MV4 Druckertreiber";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// One code line into a function of at most `maximum` bytes.
DriverReading::Status readCodes(std::string_view line, std::size_t maximum, std::string& codes) {
  codes.clear();
  while (!line.empty() && isDigit(line.front())) {
    if (codes.size() >= maximum) return DriverReading::Status::tooLong;
    std::size_t run = 0;
    while (run < line.size() && isDigit(line[run])) ++run;
    std::string_view digits = line.substr(0, std::min<std::size_t>(run, 3));
    line.remove_prefix(run);
    if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    unsigned value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return DriverReading::Status::badCode;
    codes += static_cast<char>(value % 256);
  }
  return DriverReading::Status::ok;
}

}  // namespace

bool DriverTextLines::feed(std::string_view bytes) {
  for (char c : bytes) {
    if (done_) return false;
    if (c == 26) {  // the end of a DOS text file
      done_ = true;
      break;
    }
    if (afterCr_) {
      afterCr_ = false;
      if (c == '\n') continue;  // CR LF is one line end
    }
    if (c == '\r' || c == '\n') {
      afterCr_ = c == '\r';
      lines_.push_back(std::move(current_));
      current_.clear();
      lineOpen_ = false;
      if (lines_.size() >= maxLines_) done_ = true;
      continue;
    }
    lineOpen_ = true;
    if (current_.size() < maxLineBytes) current_ += c;
  }
  return !done_;
}

std::vector<std::string> DriverTextLines::finish() {
  if (lineOpen_ && lines_.size() < maxLines_) lines_.push_back(std::move(current_));
  current_.clear();
  lineOpen_ = false;
  std::string all;
  for (const std::string& line : lines_) all += line;
  const bool utf8 = platform::looksLikeUtf8(all);
  for (std::string& line : lines_) {
    if (utf8) line = platform::utf8ToCp437(line);
    if (line.size() > maxLineCharacters) line.resize(maxLineCharacters);
  }
  return std::move(lines_);
}

DriverReading readDriverLines(const std::vector<std::string>& lines) {
  DriverReading reading;
  if (lines.empty() || !lines.front().starts_with(driverHeader)) {
    reading.status = DriverReading::Status::notADriver;
    return reading;
  }
  for (std::size_t i = 0; i < printerFunctionCount; ++i) {
    const auto function = static_cast<PrinterFunction>(i);
    const std::string_view line = i + 1 < lines.size() ? std::string_view(lines[i + 1]) : std::string_view();
    DriverReading::Status status = readCodes(line, maxCodeLength(function), reading.driver.code(function));
    if (status != DriverReading::Status::ok) {
      reading.status = status;
      reading.line = static_cast<int>(i) + 2;
      return reading;
    }
  }
  return reading;
}

DriverReading readDriverText(std::string_view bytes) {
  DriverTextLines lines(driverFileLines);
  lines.feed(bytes);
  return readDriverLines(lines.finish());
}

std::string driverReadingMessage(const DriverReading& reading) {
  switch (reading.status) {
    case DriverReading::Status::ok: return {};
    case DriverReading::Status::notADriver: return std::string("Gewählter Druckertreiber ist ungültig!"_cp);
    case DriverReading::Status::tooLong: return "Zeile " + std::to_string(reading.line) + ": zu lang!";
    case DriverReading::Status::badCode:
      return "Zeile " + std::to_string(reading.line) + std::string(": Ungültiger Code!"_cp);
  }
  return {};
}

bool loadPrinterDriver(PrinterDriver& driver, std::string_view fileName) {
  try {
    platform::DosFile file;
    if (common::withRetry(fileName, [&] { return file.open(fileName, platform::DosFile::Access::readOnly); }) !=
        platform::dosOk)
      return false;
    // Only the lines that count are read, however long the file is.
    DriverTextLines lines(driverFileLines);
    char buffer[4096];
    for (std::uint64_t at = 0;;) {
      std::size_t got = 0;
      if (common::withRetry(fileName, [&] { return file.readAt(at, buffer, sizeof buffer, &got); }) !=
          platform::dosOk)
        return false;
      if (got == 0 || !lines.feed(std::string_view(buffer, got))) break;
      at += got;
    }
    file.close();
    DriverReading reading = readDriverLines(lines.finish());
    if (reading.status != DriverReading::Status::ok) {
      common::prompter().showMessage(common::MessageKind::error, driverReadingMessage(reading), common::buttonOK);
      return false;
    }
    driver = std::move(reading.driver);
    return true;
  } catch (const std::bad_alloc&) {
    common::reportOutOfMemory();
    return false;
  }
}

}  // namespace printing
