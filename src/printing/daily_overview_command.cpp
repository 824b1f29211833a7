#include "printing/daily_overview_command.h"

#include <vector>

#include "appointments/appointment_hooks.h"
#include "appointments/loaded_files.h"
#include "common/prompter.h"

namespace printing {
namespace {

// Keeps the job's wait notice standing while the appointments of each day are loaded
// (which would show and take away a notice of their own).
class OwnWaitNotice : public common::ForwardingPrompter {
 public:
  using ForwardingPrompter::ForwardingPrompter;
  void showWaitNotice(std::string_view) override {}
  void hideWaitNotice() override {}
};

}  // namespace

OverviewResult printDailyOverviewCommand(Printer& printer, const calendar::CalendarSet& calendars) {
  std::vector<storage::AppointmentFile*> files;
  for (const auto& f : appointments::loadedFiles().files()) files.push_back(f.get());
  OverviewPeriod period{printer.settings.overviewFrom, printer.settings.overviewTo};
  appointments::showWaitHint(hcWaitPrintDailyOverview);
  OverviewResult result;
  {
    OwnWaitNotice keep(common::prompter());
    common::ScopedPrompter installed(keep);
    result = printDailyOverview(printer, printer.settings, calendars, files, period);
  }
  appointments::hideWaitHint();
  if (result != OverviewResult::noCalendar) {
    printer.settings.overviewFrom = period.from;
    printer.settings.overviewTo = period.to;
  }
  return result;
}

}  // namespace printing
