// The one printer channel of the program: a printer port or print file opened for
// writing, and the write operations every print job uses.
//
// Bytes go through unchanged and at once (byte 26 and every control code too). Where
// they end up is the device map's business (device_map.h); opening waits for nothing
// and creates, empties or starts nothing before the first byte of a job.
//
// A channel mapped to "pdf:" (and the default LPT1 beside its file) also keeps the
// bytes of every job and has them drawn into a new PDF file at the job's end, by the
// renderer the application installs (renderJob).
//
// A job ends early and at once on the first write that fails (after the file-error
// dialog, when the user gives up) or when Esc is pressed (cancelRequested): that is
// reported to the user right there, the part of the job already given to a program
// or a file is taken back where that can be done, and every later write of the job
// returns false without sending anything. A print job therefore only has to stop at
// the first false and call Printer::endPrintJob.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/printer_device.h"
#include "printing/device_map.h"

namespace printing {

// What drawing a job into a PDF file gave.
struct RenderedJob {
  bool ok = false;
  std::string file;     // the PDF file (host path)
  std::string message;  // why not (CP437), when not ok
};
// Draws the bytes of a job into a new PDF file in the directory (a host path); with
// keepStream the bytes are kept in that directory when the drawing fails.
using JobRenderer =
    std::function<RenderedJob(std::string_view stream, const std::string& directory, bool keepStream)>;

class PrinterChannel {
 public:
  enum class JobState {
    none,       // no job, or the last one ended
    running,    // between the start of a job and its end
    failed,     // a write failed and the user gave up
    cancelled,  // stopped with Esc
  };

  PrinterChannel() = default;
  PrinterChannel(const PrinterChannel&) = delete;
  PrinterChannel& operator=(const PrinterChannel&) = delete;
  ~PrinterChannel() { closePrinterChannel(); }

  // Opens the channel on a port name ("LPT1" ... "COM4") or a DOS file name. True
  // when it can be written; on false the channel is closed.
  bool openPrinterChannel(std::string_view name);
  // Opens the channel on memory instead of a port: the bytes of every job are
  // appended to `bytes` (a job that fails or is cancelled is taken out again), for a
  // caller that writes the printout out itself; the end of a job says nothing.
  void openPrinterChannelInto(std::string& bytes);
  // Closes the channel (a job still running ends); errors are ignored.
  void closePrinterChannel();
  bool isOpen() const { return device_.isOpen() || pdfOnly_ || captured_ != nullptr; }
  // The name it is open on (empty when closed) and where that name goes.
  const std::string& name() const { return name_; }
  const DeviceMapping& mapping() const { return mapping_; }

  // Writes the bytes unchanged; true when they all went through.
  bool printText(std::string_view bytes);
  // The text, carriage return and line feed, then the current left margin as single
  // blanks; clears headJustPrinted when the line went through.
  bool printLine(std::string_view text);
  // Makes `margin` (0..255) the current left margin and sends carriage return and as
  // many blanks.
  bool restartLine(int margin);
  int leftMargin() const { return leftMargin_; }

  // The start of a job: a job left unfinished is ended first. Sends nothing.
  void startJob();
  // The end of a job, after its last bytes: a program gets the end of its input and
  // is waited for, and the user is told where a printout into a file went (or why
  // the program failed). True when the job ran through.
  bool finishJob();
  JobState jobState() const { return jobState_; }
  // Stops the running job as failed when something else than a write failed (a file
  // the job prints from could not be read): what it sent is taken back where that can
  // be done, and every later write of the job returns false.
  void abandonJob() {
    if (jobState_ == JobState::running) stopJob(JobState::failed);
  }
  // True once any job was started since the program began.
  bool jobStarted() const { return jobStarted_; }

  // Set by the daily overview after its head; every printLine clears it.
  bool headJustPrinted = false;
  // Asked now and then while a job runs; true stops the job (the application asks
  // whether Esc was pressed).
  std::function<bool()> cancelRequested;
  // Draws the jobs of a channel that renders; set before the channel is opened.
  // Without it a "pdf:" mapping cannot be opened and LPT1 prints only into its file.
  JobRenderer renderJob;

 private:
  void stopJob(JobState why);
  platform::DosError preparePdfDirectory() const;
  bool finishRendering(std::string_view stream);

  platform::PrinterDevice device_;
  DeviceMapping mapping_;
  std::string name_;
  int leftMargin_ = 0;
  JobState jobState_ = JobState::none;
  bool jobStarted_ = false;
  bool pdfOnly_ = false;      // "pdf:": no device, only the PDF files
  bool rendering_ = false;    // the jobs are drawn into PDF files
  bool pdfReady_ = false;     // the directory was found writable in this job
  std::string jobStream_;     // the bytes of the job, to be drawn at its end
  std::string* captured_ = nullptr;  // openPrinterChannelInto: where the bytes go
  std::size_t capturedJobStart_ = 0;
};

}  // namespace printing
