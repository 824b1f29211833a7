/*
 * Sets up the printer for one print command and delivers what the job produced. prepare() must run
 * before the job and finish() after it. The settings come first because they may name the driver,
 * and the channel is opened last. With --out the job's bytes gather in captured_ and are written
 * out just when the job went through; otherwise they go to the port of the settings.
 */
#include "batch/batch_printer.h"

#include <cstdint>
#include <vector>

#include "batch/batch_mode.h"
#include "batch/printout_text.h"
#include "common/file_error.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "platform/dos_names.h"
#include "printing/printer_definition.h"
#include "printing/render/stream_to_pdf.h"

namespace batch {
namespace {

// Compares the last four characters with ASCII letters lowered, so "PLAN.Pdf" counts as a PDF file
// and "pdf" does not.
bool endsWithPdf(std::string_view name) {
  if (name.size() < 4) return false;
  std::string end(name.substr(name.size() - 4));
  for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return end == ".pdf";
}

}  // namespace

bool BatchPrinter::prepare(const app::AppConfig& config) {
  const std::string& definition =
      options_.definitionFile.empty() ? config.printerDefinitionName : options_.definitionFile;
  // With neither name given, the printer keeps the settings it was constructed with.
  if (!definition.empty()) {
    std::optional<printing::PrintSettings> settings = printing::readPrinterDefinitionFile(definition);
    if (!settings) return false;  // the file error or "Ungültige Definitionsdatei!" was shown
    printer.settings = *std::move(settings);
  }
  // A copy, not a reference: the name may come from printer.settings.driverFileName, which is
  // cleared before the driver is loaded.
  std::string driver = options_.driverFile;
  if (driver.empty()) driver = printer.settings.driverFileName;
  if (driver.empty()) driver = config.printerDriverName;
  printer.settings.driverFileName.clear();
  // A driver that cannot be read has said why; printing with another one would print
  // something else than asked for.
  if (!driver.empty() && !printing::loadDriverFile(printer, driver)) return false;

  if (!options_.outFile.empty()) {
    printer.channel.openPrinterChannelInto(captured_);
    return true;
  }
  // "pdf:" and the default LPT1 draw with the driver printed with.
  printer.channel.renderJob = printing::render::pdfJobRenderer(printer.driver);
  if (printer.channel.openPrinterChannel(printer.settings.portName)) return true;
  context_.output.message(std::string("Druckerkanal kann nicht geöffnet werden! ("_cp) + printer.settings.portName +
                          ")");
  return false;
}

int BatchPrinter::finish(bool printed) {
  // The channel is closed even after a failed job, and before captured_ is read.
  printer.channel.closePrinterChannel();
  if (!printed) return batchFailed;  // the job said why
  return options_.outFile.empty() ? batchListed : writeOut();
}

int BatchPrinter::writeOut() {
  const std::string& name = options_.outFile;
  if (name == "-") {
    // Just standard output is converted; a file gets the bytes as the driver made them.
    context_.output.write(context_.output.utf8() ? printoutAsUtf8(captured_, printer.driver) : captured_);
    return batchListed;
  }
  // Shows the message and yields the exit code, so that both failing paths are a single return.
  auto cannot = [&](platform::DosError e) {
    context_.output.message(std::string("Datei "_cp) + name + ": " + common::fileErrorText(e) + "!");
    return batchFailed;
  };
  if (!endsWithPdf(name)) {
    const std::vector<std::uint8_t> bytes(captured_.begin(), captured_.end());
    const platform::DosError e = platform::writeWholeFile(name, bytes);
    return e == platform::dosOk ? batchListed : cannot(e);
  }
  std::string pdf;
  // The PDF renderer gets a host path, so the name is translated first.
  if (platform::DosError e = platform::hostPathOf(name, pdf); e != platform::dosOk) return cannot(e);
  printing::render::RenderOptions drawing;
  drawing.checkStream = false;  // the job's own stream: an arrow in a text is no code
  const printing::render::RenderResult r =
      printing::render::renderStreamToPdf(captured_, printer.driver, pdf, drawing);
  using Status = printing::render::RenderResult::Status;
  if (r.status == Status::rendered) return batchListed;
  context_.output.message(r.message);
  // An empty printout gets its own exit code, apart from real failures, though its message is
  // shown too.
  return r.status == Status::nothingToPrint ? batchNothing : batchFailed;
}

}  // namespace batch
