/*
 * Puts a stop flag in front of the channel's cancel check for the object's lifetime, then restores
 * the earlier check.
 */
#include "printing/print_progress.h"

namespace printing {

ProgressReport::ProgressReport(PrinterChannel& channel, const PrintProgress& progress)
    : channel_(channel), progress_(progress), previous_(channel.cancelRequested) {
  if (!progress_) return;
  // Holds this, so it must leave the channel before the object dies.
  channel_.cancelRequested = [this] { return stop_ || (previous_ && previous_()); };
}

ProgressReport::~ProgressReport() {
  if (progress_) channel_.cancelRequested = previous_;
}

void ProgressReport::report(int done, int total) {
  if (progress_ && !stop_ && !progress_(done, total)) stop_ = true;
}

}  // namespace printing
