// Printer driver files (.Q7P): reading one into the current driver.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "printing/printer_driver.h"

namespace printing {

// What reading a driver file's text gave.
struct DriverReading {
  enum class Status { ok, notADriver, tooLong, badCode };
  Status status = Status::ok;
  int line = 0;  // the line of a tooLong or badCode, counted from 1
  PrinterDriver driver;
};

// The lines a driver file is read as: at most `maxLines` lines of at most 255
// characters (longer ones are cut), ended by CR LF, LF or CR; byte 26 ends the text.
// A file that is valid UTF-8 with other than ASCII characters is converted to CP437.
class DriverTextLines {
 public:
  explicit DriverTextLines(std::size_t maxLines) : maxLines_(maxLines) {}
  // Takes the next piece of the file; false once no more is wanted.
  bool feed(std::string_view bytes);
  // The lines read (a last line without its end included).
  std::vector<std::string> finish();

 private:
  std::size_t maxLines_;
  std::vector<std::string> lines_;
  std::string current_;
  bool lineOpen_ = false;
  bool afterCr_ = false;
  bool done_ = false;
};

// The lines of a whole driver file that count: the header and the 24 code lines.
inline constexpr std::size_t driverFileLines = 25;

// Reads a driver from the lines of its file (see driver_file.cpp for the rules).
DriverReading readDriverLines(const std::vector<std::string>& lines);
// The same from the bytes of a whole file.
DriverReading readDriverText(std::string_view bytes);

// The message of a failed reading: "Gewählter Druckertreiber ist ungültig!",
// "Zeile <n>: zu lang!", "Zeile <n>: Ungültiger Code!" (CP437).
std::string driverReadingMessage(const DriverReading& reading);

// Loads a driver file into `driver`: the file-error dialog with retry when it cannot
// be opened or read, the message of a file that is not a driver or has a bad line.
// True when the file was read completely; otherwise `driver` is exactly as before.
bool loadPrinterDriver(PrinterDriver& driver, std::string_view fileName);

}  // namespace printing
