// --import FILE SOURCE: the appointments of SOURCE (any kind the import knows) into
// the appointment file FILE, made when it does not exist. Nobody answers questions
// here: a collision is answered as a batch caller answers it, "Übergehen" (skipped and
// counted); where that is not offered, the question's default button. Series that
// have no rule of ours are expanded from --from to --to (a year from today without
// them). Exit code 0 when appointments were taken over, 1 when none, 2 for a fault.
#include <algorithm>
#include <memory>

#include "app/option_file_search.h"
#include "appointments/appointment_list_view.h"
#include "appointments/load_file_dialog.h"
#include "appointments/today_list.h"
#include "batch/batch_context.h"
#include "batch/batch_mode.h"
#include "batch/exchange_session.h"
#include "common/file_services.h"
#include "exchange/import_appointments.h"
#include "platform/cp437.h"
#include "storage/appointment_file.h"

namespace batch {

namespace {

class SkippingPrompter final : public common::ForwardingPrompter {
 public:
  using ForwardingPrompter::ForwardingPrompter;
  int showMessage(common::MessageKind kind, std::string_view text, unsigned buttons) override {
    // "Termin ... kollidiert mit ...\rÜbergehen?": "~J~a" skips.
    if (buttons == (common::buttonYes | common::buttonCancel) && text.ends_with("Übergehen?"_cp)) return common::cmYes;
    return next().showMessage(kind, text, buttons);
  }
  int choose(std::string_view, std::string_view, const std::vector<std::string>& entries) override {
    return answer(entries);
  }
  int chooseWithLayout(std::string_view, std::string_view, const std::vector<std::string>& entries,
                       const common::ChoiceLayout&) override {
    return answer(entries);
  }

 private:
  static int answer(const std::vector<std::string>& entries) {
    auto skip = std::find(entries.begin(), entries.end(), std::string("Ü~b~ergehen"_cp));
    if (skip != entries.end()) return static_cast<int>(skip - entries.begin());
    return entries.empty() ? common::choiceCancelled : 0;  // the default entry
  }
};

}  // namespace

int runImportCommand(BatchContext& context, const BatchOptions& options) {
  ExchangeSession session(context, options);
  const calendar::DayNumber today = appointments::systemToday();
  std::optional<calendar::DayNumber> from = session.date(options.from, today);
  std::optional<calendar::DayNumber> to = session.date(options.to, today + 365);
  if (!from || !to) return batchFailed;

  const std::string source = common::absolutePath(options.otherFile);
  if (!common::fileExists(source)) {
    context.output.message("Datei " + source + " nicht gefunden!");
    return batchFailed;
  }
  std::string targetName = app::searchOptionFile(options.file, ".TQ7", context.places);
  if (targetName.empty()) targetName = appointments::completeAppointmentFileName(options.file);
  targetName = common::absolutePath(targetName);
  if (targetName == source) {
    context.output.message("Aktuelle Datei kann nicht importiert werden!");
    return batchFailed;
  }
  auto target = std::make_unique<storage::AppointmentFile>();
  if (!storage::openAppointmentFile(*target, targetName, false, true)) return batchFailed;

  SkippingPrompter skipping(context.prompter);
  exchange::ImportResult result;
  {
    common::ScopedPrompter installed(skipping);
    exchange::ImportOptions o;
    o.expansionPeriod = [&] { return std::optional<exchange::Period>(exchange::Period{*from, *to}); };
    result = exchange::importFile(*target, source, o);
  }
  storage::closeFiles(*target);
  storage::commitWithoutQuestion(*target);
  if (result.notRead) return batchFailed;
  if (result.kind == exchange::ImportKind::unknown) {
    context.output.message("Unbekanntes Dateiformat!");
    return batchFailed;
  }
  if (result.passwordRefused) return batchFailed;
  for (const std::string& f : result.read.faults) context.output.message(f);
  printInformation(context, exchange::importCountMessage(result));
  if (result.read.failed() || result.cancelled) return batchFailed;
  return result.taken > 0 ? batchListed : batchNothing;
}

}  // namespace batch
