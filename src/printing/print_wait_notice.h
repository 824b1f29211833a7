// The wait notice of a print job: the status line shows the hint of its help context
// ("Jahreskalender wird gedruckt ...", "Termine werden gedruckt ...") while it runs.
#pragma once

#include "appointments/appointment_hooks.h"

namespace printing {

inline constexpr int hcWaitPrintAppointments = 1707, hcWaitPrintYearCalendar = 1708;

class PrintWaitNotice {
 public:
  explicit PrintWaitNotice(int helpContext) { appointments::showWaitHint(helpContext); }
  ~PrintWaitNotice() { appointments::hideWaitHint(); }
  PrintWaitNotice(const PrintWaitNotice&) = delete;
  PrintWaitNotice& operator=(const PrintWaitNotice&) = delete;
};

}  // namespace printing
