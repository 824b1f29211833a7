// The commands of an appointment list view that work on its file or on many entries
// at once: status, password, copying the list into another file, planning and the
// recurrence preview.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "appointments/appointment_hooks.h"
#include "appointments/appointment_list_view.h"
#include "appointments/appointment_store.h"
#include "appointments/expand_recurrence.h"
#include "appointments/insert_appointment.h"
#include "appointments/load_file_dialog.h"
#include "appointments/loaded_files.h"
#include "common/file_services.h"
#include "common/prompter.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "recurrence/preview_window.h"
#include "recurrence/recurrence_rule.h"
#include "storage/appointment_support.h"
#include "storage/btree_index.h"
#include "storage/record_file.h"
#include "storage/storage_status.h"
#include "textui/application.h"
#include "textui/button.h"
#include "textui/dialog.h"
#include "textui/static_text.h"

namespace appointments {

namespace {

constexpr textui::HelpContext hcStatus = 1310, hcPassword = 1331;

void error(std::string_view text) {
  common::prompter().showMessage(common::MessageKind::error, text, common::buttonOK);
}

// An appointment counts as recurring only when both the decoded count and the kind are set; one of
// them alone is not enough.
bool recurring(const Appointment& a) {
  recurrence::RecurrenceRule r = recurrence::RecurrenceRule::decode(
      std::span<const std::uint8_t, recurrence::RecurrenceRule::size>(a.record.recurrence));
  return r.count != 0 && r.kind != 0;
}

// Plans the appointments up to the day, one after the other, while each gives 0 or 254.
void planAll(storage::AppointmentFile& file, const std::vector<std::int32_t>& records, calendar::DayNumber until) {
  // Each appointment is read fresh from the file by its record number, since planning an earlier
  // one can change the file and the list. A cancelled or failed insertion, or a record that cannot
  // be read, ends the whole run; what was planned before it stays.
  for (std::int32_t n : records) {
    Appointment a;
    if (!readStoredAppointment(file, n, a)) return;
    const int r = expandRecurrence(a, until, false);
    if (r != insertPlaced && r != insertSkipped) return;
  }
}

// A missing hook and a dismissed question both give nullopt, and the callers then plan nothing.
std::optional<calendar::DayNumber> askPlanUntil() {
  if (!appointmentHooks().askPlanUntil) return std::nullopt;
  return appointmentHooks().askPlanUntil();
}

// A dot ahead of the last separator belongs to a directory: "C:\A.B\LISTE" has its dot at 4 and
// its last separator at 6 and is returned whole, while "LISTE.DAT" gives "LISTE".
std::string withoutExtension(const std::string& name) {
  const std::size_t dot = name.find_last_of('.');
  const std::size_t sep = name.find_last_of("\\/:");
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return name;
  return name.substr(0, dot);
}

}  // namespace

std::vector<std::string> statusTexts(const AppointmentList& list, std::int32_t used, std::int32_t lengthInRecords,
                                     std::uint64_t indexBytes) {
  // Counts the places where the day differs from the entry before, so it relies on entries of one
  // day standing together. The days 10, 10, 12 give 2; an empty list gives 0.
  std::size_t days = 0;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (i == 0 || list.at(i).record.key.day != list.at(i - 1).record.key.day) ++days;
  // One record of the file's length is neither used nor deleted and is taken off: length 101 with
  // 90 used gives 10 deleted. The result is held at 0 for a length that does not even cover the
  // used records.
  const long long deleted = std::max<long long>(0, static_cast<long long>(lengthInRecords) - used - 1);
  // Widened before multiplying, so that a long file does not overflow 32 bits. A length of 101
  // gives 101 * 312 = 31512 bytes.
  const unsigned long long dataBytes = static_cast<unsigned long long>(std::max(0, lengthInRecords)) * 312ULL;
  return {
      std::string("Enthält "_cp) + std::to_string(used) + " Datensätze und "_cp.data() + std::to_string(deleted) +
          std::string(" gelöschte Sätze."_cp),
      "Termindatei: " + std::to_string(dataBytes) + " Bytes; Indexdatei: " + std::to_string(indexBytes) + " Bytes",
      "Liste enthält "_cp.data() + std::to_string(list.size()) + " Termine an " + std::to_string(days) + " Tagen.",
  };
}

void AppointmentListView::showStatus() {
  storage::AppointmentFile& file = *list_->file;
  // The record counts come from the open data file, so the files must be open before they are
  // asked for.
  if (!storage::ensureFilesOpen(file)) return;
  std::uint64_t indexBytes = 0;
  platform::getFileSize(file.indexName, indexBytes);
  const std::vector<std::string> texts =
      statusTexts(*list_, storage::usedRecords(file.data), storage::fileLength(file.data), indexBytes);
  textui::Application* app = textui::Application::current();
  if (app == nullptr) return;
  textui::Dialog dialog(textui::Rect(0, 0, 55, 12), "Status:");
  dialog.options |= textui::ofCentered;
  dialog.helpCtx = hcStatus;
  dialog.insert(std::make_unique<textui::StaticText>(textui::Rect(2, 2, 53, 3), "\x03" + file.dataName));
  // One row for each text of statusTexts, matched by index. A text added there needs a row here,
  // or the loop reads past the array.
  const int rows[] = {4, 5, 7};
  for (std::size_t i = 0; i < texts.size(); ++i)
    dialog.insert(std::make_unique<textui::StaticText>(textui::Rect(2, rows[i], 53, rows[i] + 1), texts[i]));
  dialog.insert(std::make_unique<textui::Button>(textui::Rect(22, 9, 33, 11), "O~k~", textui::cmOK, textui::bfDefault));
  dialog.selectNext(false);
  app->executeDialog(dialog);
}

void AppointmentListView::changePassword() {
  storage::AppointmentFile& file = *list_->file;
  common::TextQuestion question{"Datei verschlüsseln"_cp, "~P~asswort:", "", 20, true};
  question.helpContext = hcPassword;
  std::optional<std::string> typed = common::prompter().ask(question);
  // Only a cancelled question stops here; an empty entry is passed on as the new password.
  if (!typed) return;
  if (!storage::ensureFilesOpen(file)) return;
  // Re-enciphers every record on a copy; the old password stays when that fails.
  storage::changePassword(file, *typed);
}

// Copies the list's entries, or just the marked ones, into a newly made file. Everything that can
// be refused is settled before the first file is deleted.
void AppointmentListView::copyList(bool markedOnly) {
  if (list_->empty()) return error("Liste ist leer!");
  // These pointers refer to the list's own entries, so the list must not change until the copy
  // loop is done.
  std::vector<const Appointment*> chosen;
  for (std::size_t i = 0; i < list_->size(); ++i)
    if (!markedOnly || list_->at(i).marked) chosen.push_back(&list_->at(i));
  if (chosen.empty()) return error("Kein Termin markiert!");
  const std::string target = askLoadFileName(false);
  if (target.empty()) return;
  if (platform::isExistingFile(target)) {
    // A loaded file may be in use by other lists, so it is refused before the question about
    // overwriting.
    if (loadedFiles().find(target) != nullptr)
      return error("Datei ist bereits geladen und jetzt kann nicht überschrieben werden!"_cp);
    const int answer = common::prompter().showMessage(common::MessageKind::confirmation,
                                                      "\x03" "Datei " + target + " überschreiben?"_cp.data(),
                                                      common::buttonsYesNoCancel);
    if (answer != common::cmYes) return;
    platform::deleteFile(target);
  }
  // The index goes with the data file: "LISTE.DAT" has "LISTE.TDX". An index left there is deleted
  // even when no data file exists, since its keys would point to records the new file does not
  // have.
  const std::string indexName = withoutExtension(target) + ".TDX";
  if (platform::isExistingFile(indexName)) platform::deleteFile(indexName);
  // The records are taken from the list in memory, so the source can be closed now. Commands that
  // need it later open it again through ensureFilesOpen.
  if (list_->file->filesOpen) storage::closeFiles(*list_->file);

  // The copy is a fresh appointment file with the current settings and no password.
  storage::AppointmentFile copy;
  if (!storage::openAppointmentFile(copy, target, false, false)) return;
  bool ok = true;
  for (const Appointment* a : chosen) {
    std::int32_t n = 0;
    // The record goes in first because that yields the number n which the key has to refer to. The
    // first failure stops the copying.
    if (!storage::addAppointmentRecord(copy, n, a->record) || !storage::addAppointmentKey(copy, n, a->record.key)) {
      ok = false;
      break;
    }
  }
  copy.changed = true;
  if (ok) {
    storage::commitWithoutQuestion(copy);
  } else {
    // Closed before deleting, as an open file may refuse to be deleted. Data and index both go, so
    // that no half-filled copy remains.
    storage::closeFiles(copy);
    platform::deleteFile(copy.dataName);
    platform::deleteFile(copy.indexName);
    copy.committed = true;
  }
}

// The record numbers are gathered before planning starts, because planning can add entries to the
// list while it would be walked. The day is asked for only when there is something to plan.
void AppointmentListView::planList(bool markedOnly) {
  std::vector<std::int32_t> records;
  for (std::size_t i = 0; i < list_->size(); ++i) {
    const Appointment& a = list_->at(i);
    if ((!markedOnly || a.marked) && recurring(a)) records.push_back(a.recordNumber);
  }
  if (records.empty()) return error("\x03Keine Termine gefunden!");
  std::optional<calendar::DayNumber> until = askPlanUntil();
  if (!until) return;
  planAll(*list_->file, records, *until);
}

void AppointmentListView::planFocused() { planAppointment(*focusedAppointment()); }

void AppointmentListView::planFile() {
  storage::AppointmentFile& file = *list_->file;
  // Unlike in planList the day is asked for first, because it limits the walk through the index.
  std::optional<calendar::DayNumber> until = askPlanUntil();
  if (!until) return;
  if (!storage::ensureFilesOpen(file)) return;
  std::vector<std::int32_t> records;
  {
    showWaitHint(hcWaitLoadAppointments);
    // Keys are compared in their index form, and the walk ends before the end key of the chosen
    // day. Later appointments are therefore not even read.
    const std::string upper = storage::AppointmentKey::dayEnd(*until).indexKey();
    std::string key = storage::AppointmentKey::dayStart(0).indexKey();
    std::int32_t ref = 0;
    // ref and key are both input and output: key starts as the earliest key, and each search or
    // step replaces it with the key found and ref with its record number.
    bool ok = storage::retryStorage(file.indexName, [&] { storage::searchKey(file.index, ref, key); });
    while (ok && storage::resultOk && key < upper) {
      Appointment a;
      // An unreadable record ends the gathering, but the hint is still taken down and the
      // appointments found so far are planned.
      if (!readStoredAppointment(file, ref, a)) break;
      if (recurring(a)) records.push_back(ref);
      ok = storage::retryStorage(file.indexName, [&] { storage::nextKey(file.index, ref, key); });
    }
    hideWaitHint();
  }
  if (records.empty()) return error("\x03Keine wiedervorzulegenden Termine gefunden!");
  planAll(file, records, *until);
}

void AppointmentListView::previewRecurrence() {
  recurrence::showPreview(focusedAppointment()->record, calendarSet());
}

}  // namespace appointments
