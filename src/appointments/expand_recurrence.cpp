#include "appointments/expand_recurrence.h"

#include <vector>

#include "appointments/appointment_hooks.h"
#include "appointments/appointment_store.h"
#include "appointments/insert_appointment.h"
#include "common/prompter.h"
#include "platform/cp437.h"
#include "recurrence/next_occurrence.h"
#include "recurrence/recurrence_rule.h"
#include "recurrence/rule_calendar.h"
#include "storage/appointment_support.h"
#include "storage/btree_index.h"
#include "storage/storage_status.h"
#include "textui/application.h"
#include "textui/keys.h"

namespace appointments {

using recurrence::RecurrenceRule;

namespace {

RecurrenceRule ruleOf(const Appointment& a) { return RecurrenceRule::decode(a.record.recurrence); }

void setRule(Appointment& a, const RecurrenceRule& r) { a.record.recurrence = r.bytes(); }

int invalidCalendar() {
  common::prompter().showMessage(common::MessageKind::error, "\x03Gewählter Kalender ungültig!"_cp,
                                 common::buttonOK);
  return insertFailed;
}

// Without a hook the running program's input is looked at without waiting: an Esc
// key waiting there stops the run; any other event is put back for the program.
bool escapePressed() {
  if (appointmentHooks().escapePressed) return appointmentHooks().escapePressed();
  textui::Application* app = textui::Application::current();
  if (app == nullptr) return false;
  textui::Event event;
  if (!app->backend().pollEvent(event, 0)) return false;
  if (event.what == textui::evKeyDown && event.key.keyCode == textui::kbEsc) return true;
  app->putEvent(event);
  return false;
}

struct WaitHint {
  WaitHint() { showWaitHint(hcWaitRecurrence); }
  ~WaitHint() { hideWaitHint(); }
  WaitHint(const WaitHint&) = delete;
  WaitHint& operator=(const WaitHint&) = delete;
};

}  // namespace

int expandRecurrence(const Appointment& original, calendar::DayNumber until, bool transfer) {
  if (original.file == nullptr) return insertFailed;
  Appointment a = original;
  RecurrenceRule rule = ruleOf(a);
  recurrence::RuleCalendar cal = recurrence::calendarForRule(rule, calendarSet());
  if (!cal) return invalidCalendar();
  const calendar::CalendarDefinition* main = mainCalendar();
  auto nextAfter = [&](calendar::DayNumber d) { return recurrence::nextOccurrence(d, rule, *cal, main); };

  const calendar::DayNumber start = a.record.key.day;
  // Only past appointments are transferred; a later one would start a second series.
  if (transfer && start > until) return insertPlaced;
  int remaining = rule.count;
  calendar::DayNumber next = nextAfter(start);
  // Without any next date nothing is changed, so the rule is not lost.
  if (next == 0) return invalidCalendar();

  RecurrenceRule plain = rule;
  plain.count = 0;  // the appointment itself and all copies but the last
  setRule(a, plain);
  // The last appointment stored by this expansion: the rest of the rule goes to it
  // when the copy meant to carry it is not made.
  Appointment lastMade;
  bool haveLast = false;
  if (next <= until || (transfer && start <= until)) {
    a.editState = esRecurrenceChanged;
    if (!storeAppointment(a, *a.file)) return insertFailed;
    lastMade = a;
    haveLast = true;
  }

  int result = insertPlaced;
  bool attemptLost = false;  // the last copy tried was cancelled or failed
  for (;;) {
    const calendar::DayNumber cur = next;
    if (cur == 0) return invalidCalendar();
    next = nextAfter(cur);
    storage::AppointmentKey key = a.record.key;
    key.day = cur;
    const bool esc = escapePressed();
    if (remaining > 0) --remaining;
    Appointment copy = a;
    copy.recordNumber = 0;  // every copy is a new record
    RecurrenceRule copyRule = plain;
    if ((!transfer && next > until) || cur >= until || next == 0 || esc)
      copyRule.count = static_cast<std::int16_t>(remaining);
    setRule(copy, copyRule);
    if (cur <= until || transfer) {
      copy.record.key = key;
      result = insertAppointment(copy, key, false);
      if (result == insertPlaced) {
        lastMade = copy;
        haveLast = true;
      }
      attemptLost = result == insertCancelled || result == insertFailed;
    }
    if (result == insertSkipped && remaining >= 0) ++remaining;
    if (cur >= until || remaining == 0 || result == insertCancelled || result == insertFailed || esc) break;
  }

  // Skipped or cancelled at the end: the recurrence is not lost with that copy.
  const int rest = remaining < 0 ? remaining : remaining + (attemptLost ? 1 : 0);
  if (result != insertPlaced && rest != 0 && haveLast && result != insertFailed) {
    RecurrenceRule carried = plain;
    carried.count = static_cast<std::int16_t>(rest);
    Appointment stored;
    if (readStoredAppointment(*a.file, lastMade.recordNumber, stored)) {
      setRule(stored, carried);
      stored.editState = esRecurrenceChanged;
      storeAppointment(stored, *a.file);
    }
  }
  return result;
}

void transferPastRecurrences(storage::AppointmentFile& file, calendar::DayNumber today) {
  if (!storage::ensureFilesOpen(file)) return;
  std::vector<std::int32_t> found;
  std::string key = storage::AppointmentKey::dayStart(today).indexKey();
  std::int32_t ref = 0;
  if (!storage::retryStorage(file.indexName, [&] { storage::searchKey(file.index, ref, key); })) return;
  for (;;) {
    if (!storage::retryStorage(file.indexName, [&] { storage::previousKey(file.index, ref, key); })) return;
    if (!storage::resultOk) break;
    storage::AppointmentRecord r;
    if (!storage::readAppointment(file, ref, r)) return;
    RecurrenceRule rule = RecurrenceRule::decode(r.recurrence);
    if (rule.kind != 0 && rule.count != 0) found.push_back(ref);
  }
  if (found.empty()) return;
  WaitHint wait;
  for (std::int32_t n : found) {
    Appointment a;
    if (!readStoredAppointment(file, n, a)) return;
    int r = expandRecurrence(a, today, true);
    if (r != insertPlaced && r != insertSkipped) return;
  }
}

int planAppointment(const Appointment& a) {
  RecurrenceRule rule = ruleOf(a);
  if (!rule.hasRecurrence()) {
    common::prompter().showMessage(common::MessageKind::error, "\x03Keine Wiedervorlage gewünscht!"_cp,
                                   common::buttonOK);
    return -1;
  }
  if (rule.count == 0) {
    common::prompter().showMessage(common::MessageKind::error, "\x03" "Anzahl Wiedervorlagen = 0!",
                                   common::buttonOK);
    return -1;
  }
  if (!appointmentHooks().askPlanUntil) return -1;
  std::optional<calendar::DayNumber> until = appointmentHooks().askPlanUntil();
  if (!until) return -1;
  WaitHint wait;
  return expandRecurrence(a, *until, false);
}

int planAppointments(const std::vector<Appointment>& candidates) {
  std::vector<const Appointment*> due;
  for (const Appointment& a : candidates) {
    RecurrenceRule r = ruleOf(a);
    if (r.hasRecurrence() && r.count != 0) due.push_back(&a);
  }
  if (due.empty() || !appointmentHooks().askPlanUntil) return -1;
  std::optional<calendar::DayNumber> until = appointmentHooks().askPlanUntil();
  if (!until) return -1;
  WaitHint wait;
  int result = -1;
  for (const Appointment* a : due) {
    // The list may be out of date: each one is read again as it is stored now.
    Appointment current = *a;
    if (a->file != nullptr && a->recordNumber != 0 && !readStoredAppointment(*a->file, a->recordNumber, current))
      return insertFailed;
    RecurrenceRule r = ruleOf(current);
    if (!r.hasRecurrence() || r.count == 0) continue;  // planned with another one already
    result = expandRecurrence(current, *until, false);
    if (result != insertPlaced && result != insertSkipped) break;
  }
  return result;
}

}  // namespace appointments
