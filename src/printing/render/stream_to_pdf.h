// A printer stream drawn into a PDF file: what `molvenda --render`, the device
// mapping "pdf:DIRECTORY" and the print commands' "--out FILE.pdf" do.
//
//     printing::render::RenderResult r =
//         printing::render::renderStreamToPdf(streamBytes, printer.driver, "/home/anna/jahr.pdf");
//     if (r.status != RenderResult::Status::rendered) tell(r.message);
//
// A stream from outside (a print file) is only drawn when its driver can have made
// it: it begins with the driver's init code and ends with its reset code (where the
// driver has them) and holds no escape sequence the driver does not send. Anything
// else (a stream of another driver, a cut-off one, bytes that are no printer stream)
// is refused with a message that says why and where. A print job's own stream is
// drawn as it is (checkStream off): an escape byte in a printed text (CP437's "←")
// must not cost the printout. The PDF is written under a temporary name beside the file and
// renamed when it is complete, so a failure never leaves a half-written file under the
// file's name and an existing file stays as it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "printing/printer_channel.h"
#include "printing/printer_driver.h"
#include "printing/render/paper_size.h"

namespace printing::render {

struct RenderResult {
  enum class Status {
    rendered,
    nothingToPrint,  // an empty stream
    notThisDriver,   // made by another driver, or no printer stream at all
    truncated,       // cut off inside a code or before the reset code
    noFont,          // no monospaced font with the characters of code page 437
    cannotWrite,     // the file or its directory cannot be written
  };
  Status status = Status::cannotWrite;
  std::string message;  // CP437, for every status but rendered
  std::string file;     // the PDF written (host path)
  int pages = 0;
};

struct RenderOptions {
  std::optional<PaperSize> paper;  // the locale's (LC_PAPER) when not set
  bool checkStream = true;         // refuse a stream that does not fit its driver
};

// Draws the stream into the file (a host path), replacing a file of that name.
RenderResult renderStreamToPdf(std::string_view stream, const PrinterDriver& driver, const std::string& pdfPath,
                               const RenderOptions& options = {});

// Draws the stream into a new file in the directory (a host path), named by the
// present date and time, "ausdruck-2027-01-05-143012.pdf" ("-2.pdf", "-3.pdf" ...
// when that name is taken); an existing file is never replaced. When the drawing
// fails and keepStreamOnFailure is set, the stream itself is kept in the directory
// under the same name with ".prn" (result.file then names it).
RenderResult renderStreamIntoDirectory(std::string_view stream, const PrinterDriver& driver,
                                       const std::string& directory, bool keepStreamOnFailure,
                                       const RenderOptions& options = {});

// What the printer channel draws its jobs with (PrinterChannel::renderJob): into the
// directory as renderStreamIntoDirectory does, without checkStream, read with the
// codes `driver` holds at the end of each job (the driver it was printed with).
JobRenderer pdfJobRenderer(const PrinterDriver& driver);

}  // namespace printing::render
