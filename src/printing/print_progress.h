// How a print job tells its caller how far it got, and how the caller stops it.
//
//     PrintProgress progress = [](int done, int total) { return !interrupted; };
//     printYearCalendar(printer, calendar, 2026, printer.settings, progress);
//
// A job calls it as it goes (the units are the job's own: lines, appointments);
// false stops the job at its next write just as Esc does: the channel sends nothing
// more, takes back what it can, and the job ends as not printed.
#pragma once

#include <functional>

#include "printing/printer_channel.h"

namespace printing {

using PrintProgress = std::function<bool(int done, int total)>;

// For the length of one job: the channel's cancel check also asks whether the
// progress callback said stop.
class ProgressReport {
 public:
  ProgressReport(PrinterChannel& channel, const PrintProgress& progress);
  ~ProgressReport();
  ProgressReport(const ProgressReport&) = delete;
  ProgressReport& operator=(const ProgressReport&) = delete;

  // Tells the callback; its false stops the job at the next write.
  void report(int done, int total);
  bool stopped() const { return stop_; }

 private:
  PrinterChannel& channel_;
  const PrintProgress& progress_;
  std::function<bool()> previous_;
  bool stop_ = false;
};

}  // namespace printing
