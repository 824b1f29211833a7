// Where a printer port's bytes go on this system. The DOS devices LPT1 to LPT3 and
// COM1 to COM4 are mapped by the environment variables MV4_LPT1 ... MV4_COM4:
//
//     MV4_LPT1=/dev/usb/lp0        a device node (a serial port is switched to raw mode)
//     MV4_LPT2=/home/anna/a.prn    a file (a name with a drive letter is a DOS name)
//     MV4_LPT3='|lp -o raw'        a program that takes the bytes on its standard input,
//                                  started without a shell at the first byte of a job
//     MV4_COM1=pdf:/home/anna/aus  every job drawn into a new PDF file in that directory,
//                                  named by the date and time (render/stream_to_pdf.h);
//                                  "pdf:" alone: the user's data directory
//
// An unmapped (or empty) device prints into the file <DEVICE>.PRN in the user's data
// directory ($XDG_DATA_HOME/molvenda, made at the first byte); LPT1 also draws every
// job into a new PDF file beside it. Any other port name is a DOS file name. Any other
// value "kind:..." (a word of two or more letters before the colon) names a kind of
// output this program does not know, and is refused. This is the one place that
// reads the map.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/printer_device.h"

namespace printing {

inline constexpr std::array<std::string_view, 7> dosPrinterDevices = {"LPT1", "LPT2", "LPT3", "COM1",
                                                                      "COM2", "COM3", "COM4"};

// The device a port name stands for ("LPT1", also "lpt1" or "LPT1:"), or nothing for a file name.
std::optional<std::string> dosDeviceOf(std::string_view portName);

struct DeviceMapping {
  enum class Kind { target, pdf, unknownKind, invalid };
  Kind kind = Kind::invalid;
  platform::PrinterTarget target;  // Kind::target: where the bytes go
  std::string value;               // the variable's value as set (empty: unmapped)
  bool isDefault = false;          // the file in the user's data directory
  // Kind::pdf, and the default of LPT1 beside its file: every job is also drawn into
  // a new PDF file in this directory (a host path).
  std::string pdfDirectory;
  bool pdfInUserDataDirectory = false;  // made at the first byte when it is not there
};

// The mapping of a device ("LPT1"), from its variable.
DeviceMapping deviceMapping(std::string_view device);
// The mapping a variable's value gives (host text, UTF-8 or CP437); an empty value
// gives the default file.
DeviceMapping parseDeviceMapping(std::string_view device, std::string_view value);

// Where the bytes of a port name go: a device through the map, any other name as a
// DOS file name. Kind::invalid when a file name cannot be mapped to the host.
DeviceMapping portMapping(std::string_view portName);

}  // namespace printing
