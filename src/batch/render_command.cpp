// --render: a printer stream (a print file such as LPT1.PRN) drawn into a PDF file,
// read with the codes of the driver that made it (--driver, else the built-in one).
#include <string>
#include <vector>

#include "batch/batch_context.h"
#include "batch/batch_mode.h"
#include "common/file_error.h"
#include "platform/cp437.h"
#include "platform/dos_names.h"
#include "printing/driver_file.h"
#include "printing/printer_definition.h"
#include "printing/render/stream_to_pdf.h"

namespace batch {

int runRenderCommand(BatchContext& context, const BatchOptions& options) {
  std::vector<std::uint8_t> bytes;
  if (platform::DosError e = platform::readWholeFile(options.file, bytes); e != platform::dosOk) {
    context.output.message(std::string("Datei "_cp) + options.file + ": " + common::fileErrorText(e) + "!");
    return batchFailed;
  }
  printing::PrinterDriver driver = printing::builtInDriver();
  // A driver that cannot be read has said why (on standard error).
  if (!options.driverFile.empty() &&
      !printing::loadPrinterDriver(driver, printing::findPrinterFile(options.driverFile, ".Q7P")))
    return batchFailed;
  std::string pdf;
  if (platform::DosError e = platform::hostPathOf(options.outFile, pdf); e != platform::dosOk) {
    context.output.message(std::string("Datei "_cp) + options.outFile + ": " + common::fileErrorText(e) + "!");
    return batchFailed;
  }

  const std::string_view stream(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const printing::render::RenderResult r = printing::render::renderStreamToPdf(stream, driver, pdf);
  using Status = printing::render::RenderResult::Status;
  if (r.status == Status::rendered) return batchListed;
  // What is wrong with the stream names the file; the output's and the font's own messages say what they are about.
  const bool aboutTheStream = r.status != Status::cannotWrite && r.status != Status::noFont;
  context.output.message(aboutTheStream ? options.file + ": " + r.message : r.message);
  if (r.status == Status::notThisDriver)
    context.output.message(
        std::string("Den Druckertreiber, mit dem gedruckt wurde, nennt --driver <Druckertreiber>."_cp));
  return r.status == Status::nothingToPrint ? batchNothing : batchFailed;
}

}  // namespace batch
