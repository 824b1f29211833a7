// The printer of the shell's print commands (--print-year, --print-days,
// --print-list): the settings, the driver and where the printout goes.
//
//   settings  the printer definition of --definition, else the one MV4.CFG names
//             ("Druckerdefinition="), else the program's defaults;
//   driver    --driver, else the definition's driver, else MV4.CFG's
//             ("Druckertreiber="), else the built-in one (ESC/P);
//   output    --out FILE: the printout into FILE, code page 437 bytes as the driver
//             made them; FILE.pdf: drawn into a PDF file; "-": on standard output
//             (UTF-8 on a UTF-8 locale, printout_text.h). A file is written under a
//             temporary name and renamed when it is whole, so a failure leaves no
//             half-written file under its name and an earlier file as it was.
//             Without --out: to the port of the settings (LPT1 unless the definition
//             names another) as the device map says, which names a file it printed
//             into on standard error.
//
//     BatchPrinter printer(context, options);
//     if (!printer.prepare(config)) return batchFailed;
//     return printer.finish(printing::printYearCalendar(printer.printer, ...));
#pragma once

#include <string>

#include "app/app_config.h"
#include "batch/batch_context.h"
#include "printing/printer.h"

namespace batch {

class BatchPrinter {
 public:
  BatchPrinter(BatchContext& context, const BatchOptions& options) : context_(context), options_(options) {}
  BatchPrinter(const BatchPrinter&) = delete;
  BatchPrinter& operator=(const BatchPrinter&) = delete;

  // Loads the settings and the driver and opens the channel; false after the message.
  bool prepare(const app::AppConfig& config);
  // The exit code of the command after its job: the printout written out where --out
  // says when the job went through.
  int finish(bool printed);

  printing::Printer printer;

 private:
  int writeOut();

  BatchContext& context_;
  const BatchOptions& options_;
  std::string captured_;  // the job's bytes, with --out
};

}  // namespace batch
