// The host end of a printer port or print file: a file, a device node (a USB
// printer's /dev/usb/lp0, a serial port, a FIFO) or a program that takes the bytes on
// its standard input (a spooler such as "lp -o raw").
//
// The bytes go through unchanged and at once: no conversion, nothing held back in a
// buffer. Opening waits for nothing and creates, empties or starts nothing:
//   - a file is created (or emptied) at the first byte written after the opening and
//     then takes every later job behind the earlier ones; a file that was moved or
//     deleted between two jobs is made anew;
//   - a device node or FIFO is opened at once without waiting (a FIFO without a reader
//     cannot be opened); a terminal device (a serial port) is switched to raw mode so
//     that every byte, 26 and the control codes too, reaches the printer unchanged;
//   - a program is started at the first byte of every job, with an argument vector
//     (never through a shell), and is finished at the end of the job.
// A device or program that takes nothing for the stall time (30 seconds) makes the
// write fail instead of hanging; a program that ended early makes it fail as well
// (and never kills the caller with SIGPIPE).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos_file.h"

namespace platform {

// The DOS code of a failed printer write ("Schreibfehler"): a device that takes
// nothing, a program that ended before it took everything.
inline constexpr DosError dosDeviceWriteFault = 160;

struct PrinterTarget {
  enum class Kind { path, command };
  Kind kind = Kind::path;
  std::string hostPath;              // path: a file or a device node
  std::vector<std::string> command;  // command: the program, then its arguments (CP437)
  // path: the file lies in the user's data directory, which is made (with its
  // parents) at the first byte when it is not there yet.
  bool inUserDataDirectory = false;
};

// How a job ended on a program: its exit code and the first line it wrote to its
// standard error (at most 200 characters, CP437).
struct ProgramEnd {
  bool ended = true;  // false: it did not end in the stall time after its input closed and was stopped
  int exitCode = 0;
  std::string errorLine;
};

class PrinterDevice {
 public:
  enum class Form { none, file, device, command };

  PrinterDevice() = default;
  PrinterDevice(const PrinterDevice&) = delete;
  PrinterDevice& operator=(const PrinterDevice&) = delete;
  ~PrinterDevice();  // close()

  // Checks that the target can take output (see above); dosOk or the DOS code why not
  // (a directory, a missing directory, no permission, a FIFO without a reader, ...).
  DosError open(const PrinterTarget& target);
  bool isOpen() const { return form_ != Form::none; }
  Form form() const { return form_; }
  const PrinterTarget& target() const { return target_; }

  // Writes every byte; `written` receives how many went through, also on a failure,
  // so a retry can go on from there.
  DosError write(const char* data, std::size_t size, std::size_t& written);
  // True between the first byte of a job and its end.
  bool inJob() const { return inJob_; }
  // Ends the job: a program's input is closed and the program waited for (`end`); a
  // file and a device stay open for the next job. Nothing happens outside a job.
  void endJob(ProgramEnd& end);
  // Gives the job up: a program is stopped, a file cut back to where the job began.
  void abandonJob();
  // Ends a job still running (as endJob) and lets go of everything.
  void close();

 private:
  DosError startJob();
  DosError openFileForJob();
  void stopProgram(bool gently, ProgramEnd& end);

  PrinterTarget target_;
  Form form_ = Form::none;
  int fd_ = -1;            // the file, the device, or the program's input
  int errorFd_ = -1;       // the program's standard error (a memory file)
  int pid_ = -1;
  bool inJob_ = false;
  bool fileUsed_ = false;  // the file was created or emptied since the opening
  std::uint64_t jobStart_ = 0;
};

// How long a write may wait for a device or program that takes nothing (and a job's
// end for its program) before it fails; 30 000 ms unless set (tests make it short).
void setPrinterStallTimeout(int milliseconds);
int printerStallTimeout();

}  // namespace platform
