// Whether Esc was pressed while a print job runs: the printer channel asks it (see
// PrinterChannel::cancelRequested). It looks at the input at most every 50 ms;
// other keys and events typed meanwhile are kept for the event loop.
#pragma once

namespace printing {

bool escapePressed();

}  // namespace printing
