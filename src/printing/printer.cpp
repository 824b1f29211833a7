/*
 * Frames a print job: beginPrintJob sends the driver's setup codes and the top margin, endPrintJob
 * the form feed and reset, both through the channel that holds the job state.
 */
#include "printing/printer.h"

namespace printing {

bool Printer::beginPrintJob(bool pica, bool nlq, int linesPerPage, int leftMargin, int topMargin) {
  using F = PrinterFunction;
  channel.startJob();
  if (!channel.printText(driver.code(F::initCode))) return false;
  std::string setup = driver.code(pica ? F::picaCode : F::eliteCode);
  setup += driver.code(nlq ? F::nlqOn : F::nlqOff);
  const std::string& prefix = driver.code(F::pageLengthPrefix);
  const std::string& suffix = driver.code(F::pageLengthSuffix);
  if (!prefix.empty() || !suffix.empty()) {
    std::string pageLength = prefix + static_cast<char>(static_cast<std::uint8_t>(linesPerPage)) + suffix;
    if (pageLength.size() > 20) pageLength.resize(20);
    setup += pageLength;
  }
  if (!channel.printText(setup)) return false;
  if (!channel.restartLine(leftMargin)) return false;
  for (int i = 0; i < topMargin; ++i)
    if (!channel.printLine("")) return false;
  return true;
}

bool Printer::endPrintJob() {
  using F = PrinterFunction;
  // Stays true when the codes are skipped: after a failed or cancelled job the false comes from
  // finishJob, which has to run in either case to end the job.
  bool sent = true;
  if (channel.jobState() == PrinterChannel::JobState::running)
    sent = channel.printText(driver.code(F::formFeedCode) + driver.code(F::resetCode));
  return channel.finishJob() && sent;
}

}  // namespace printing
