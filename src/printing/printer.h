// The printer of the program: the current driver, the print settings and the printer
// channel, which exist once each, and the start and end of a print job.
//
//     printing::Printer& p = ...;                 // the application's
//     if (!p.beginPrintJob(pica, nlq, linesPerPage, leftMargin, topMargin)) { p.endPrintJob(); return; }
//     AttributeCodes bold = p.attributeCodes(printing::attrBold);
//     ok = p.channel.printText(bold.start + "Text" + bold.end) && p.channel.printLine("") && ...;
//     p.endPrintJob();                            // always: after a failure it sends nothing
#pragma once

#include "printing/print_settings.h"
#include "printing/printer_channel.h"
#include "printing/printer_driver.h"

namespace printing {

class Printer {
 public:
  PrinterDriver driver = builtInDriver();
  PrintSettings settings;
  PrinterChannel channel;

  // Starts a job: initCode; the font (picaCode or eliteCode), the quality (nlqOn or
  // nlqOff) and, when the driver has a page-length code, pageLengthPrefix + the byte
  // of linesPerPage + pageLengthSuffix (that part cut to 20 bytes) in one string;
  // carriage return and leftMargin blanks; topMargin empty lines. False at the
  // first write that fails.
  bool beginPrintJob(bool pica, bool nlq, int linesPerPage, int leftMargin, int topMargin);
  // Ends a job: formFeedCode + resetCode (unless the job failed or was cancelled),
  // then the end of the job on its target. True when the whole job went through.
  bool endPrintJob();

  AttributeCodes attributeCodes(PrintAttributes attributes) const {
    return printing::attributeCodes(driver, attributes);
  }
};

}  // namespace printing
