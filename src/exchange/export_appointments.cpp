/*
 * Exports the appointments of a loaded file, either as a copy of its data, index and notes or
 * converted to dBase, comma-separated or iCalendar form. The interactive entry asks for a target
 * name, refuses or confirms existing files and settles the format; exportFile then does the work.
 * The converted forms share one walk over the index in key order, collect the output in memory and
 * write it in one go at the end, so a source that cannot be read leaves the target untouched. The
 * copy takes a separate path that closes the source first.
 */
#include "exchange/export_appointments.h"

#include <ctime>
#include <vector>

#include "appointments/appointment_hooks.h"
#include "appointments/appointment_store.h"
#include "appointments/load_file_dialog.h"
#include "appointments/loaded_files.h"
#include "appointments/today_list.h"
#include "common/file_services.h"
#include "common/prompter.h"
#include "common/german_upper_case.h"
#include "exchange/csv_format.h"
#include "exchange/dbase_format.h"
#include "exchange/exchange_dates.h"
#include "exchange/format_dialog.h"
#include "exchange/icalendar_format.h"
#include "exchange/note_transfer.h"
#include "exchange/system_time_zone.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "storage/appointment_support.h"
#include "storage/btree_index.h"
#include "storage/record_file.h"
#include "storage/storage_status.h"
#include "textui/application.h"
#include "textui/file_dialog.h"

namespace exchange {

namespace {

// Walks the source's appointments from `from` to `to` in key order. False when a
// read was given up.
template <class Visit>
bool forEachAppointment(storage::AppointmentFile& file, calendar::DayNumber from, calendar::DayNumber to, Visit visit) {
  // False means that a storage operation was given up. Running out of keys is a normal end and
  // gives true, even when nothing was visited.
  if (!storage::ensureFilesOpen(file)) return false;
  // Keys are compared as strings, so the range runs from the start key of the first day to the end
  // key of the last, both days included.
  const std::string upperKey = storage::AppointmentKey::dayEnd(to).indexKey();
  std::string key = storage::AppointmentKey::dayStart(from).indexKey();
  std::int32_t ref = 0;
  if (!storage::retryStorage(file.indexName, [&] { storage::searchKey(file.index, ref, key); })) return false;
  // Each pass ends with nextKey, so resultOk and key describe the next entry when they are tested
  // here.
  while (storage::resultOk && key <= upperKey) {
    appointments::Appointment a;
    if (!appointments::readStoredAppointment(file, ref, a)) return false;
    a.file = &file;
    visit(a);
    if (!storage::retryStorage(file.indexName, [&] { storage::nextKey(file.index, ref, key); })) return false;
  }
  return true;
}

// The converted forms write Gregorian dates. Appointments on days outside that calendar's range
// are left out and not counted, without making the export fail.
bool covered(const storage::AppointmentKey& key) {
  CivilDate d;
  return dateOfDay(key.day, d);
}

// The bytes are complete before the first attempt, so a retry writes the same whole file again.
bool writeTarget(std::string_view target, const std::string& bytes) {
  std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
  return common::withRetry(target, [&] { return platform::writeWholeFile(target, data); }) == platform::dosOk;
}

// Copies the files as they are, so no date range applies and the number reported is that of all
// used records.
ExportResult exportWholeFile(storage::AppointmentFile& source, std::string_view target) {
  ExportResult result;
  if (!storage::ensureFilesOpen(source)) return {true, false, 0};
  result.written = storage::usedRecords(source.data);
  storage::closeFiles(source);  // header and index complete on disk
  const std::string targetIndex = common::withExtension(target, ".TDX");
  // The index is copied only once the data file has been; a failure of either reports no
  // appointments as written.
  if (!common::copyFile(source.dataName, target) || !common::copyFile(source.indexName, targetIndex)) {
    result.failed = true;
    result.written = 0;
    return result;
  }
  // Gives the copied index the same file time as the copied data file. If that time cannot be
  // read, the step is skipped and the export still counts as successful.
  platform::FileTime t;
  if (platform::getFileTime(target, t) == platform::dosOk) platform::setFileTime(targetIndex, t);
  if (!copyAllNotes(source.dataName, target)) result.failed = true;
  return result;
}

}  // namespace

// No value means that the extension does not decide the format; exportAppointments then asks the
// user.
std::optional<ExportKind> exportKindOfName(std::string_view name) {
  const std::string ext = common::extensionOf(name);
  if (ext == ".TQ7") return ExportKind::appointmentFile;
  if (ext == ".DBF") return ExportKind::dbase;
  if (ext == ".TXT") return ExportKind::commaSeparated;
  if (ext == ".ICS") return ExportKind::icalendar;
  return std::nullopt;
}

// The range from and to applies only to the converted forms. The wait hint shown below has to be
// hidden on every way out, including the early return for an empty source.
ExportResult exportFile(storage::AppointmentFile& source, std::string_view target, ExportKind kind,
                        calendar::DayNumber from, calendar::DayNumber to) {
  if (kind == ExportKind::appointmentFile) return exportWholeFile(source, target);
  ExportResult result;
  std::string bytes;
  bool read = true;
  appointments::showWaitHint(hcExport);
  switch (kind) {
    case ExportKind::dbase: {
      DbaseWriter writer(appointments::systemToday());
      read = forEachAppointment(source, from, to, [&](const appointments::Appointment& a) {
        // dBase gets the text as stored, while the other two converted forms get it from
        // shownText.
        if (covered(a.record.key)) writer.add(a.record.key, a.record.text);
      });
      result.written = static_cast<int>(writer.count());
      // Called only after the walk, since finish() enters the final record count into the header.
      bytes = writer.finish();
      break;
    }
    case ExportKind::commaSeparated: {
      bool any = false;
      read = forEachAppointment(source, from, to, [&](const appointments::Appointment& a) {
        // Set before the covered() test: a range holding only appointments that cannot be written
        // is not reported as empty, but gives a file without lines.
        any = true;
        if (!covered(a.record.key)) return;
        bytes += csvLine(a.record.key, appointments::shownText(a));
        ++result.written;
      });
      // Only this format refuses an empty range and writes nothing; dBase would still write its
      // header. A failed read is not taken for emptiness and goes on to the failure handling
      // below.
      if (read && !any) {
        appointments::hideWaitHint();
        result.empty = true;
        return result;
      }
      break;
    }
    case ExportKind::icalendar: {
      IcsWriter writer(systemTimeZoneName(), static_cast<std::int64_t>(std::time(nullptr)));
      read = forEachAppointment(source, from, to, [&](const appointments::Appointment& a) {
        if (!covered(a.record.key)) return;
        IcsEvent e;
        e.record = a.record;
        e.recordNumber = a.recordNumber;
        e.summary = appointments::shownText(a);
        e.note = noteOf(source.dataName, a.record.noteNumber);
        writer.add(e);
      });
      result.written = static_cast<int>(writer.count());
      bytes = writer.finish();
      break;
    }
    // Already dealt with at the top of the function; listed so that the switch names every kind it
    // is given.
    case ExportKind::appointmentFile: break;
  }
  appointments::hideWaitHint();
  // The order matters: after a failed read writeTarget is not called, so an existing target keeps
  // its content.
  if (!read || !writeTarget(target, bytes)) {
    result.failed = true;
    result.written = 0;
  }
  return result;
}

// Every way of backing out, such as no file, a cancelled dialog or a blank name, returns without a
// message.
void exportAppointments(appointments::AppointmentList& list) {
  if (list.file == nullptr) return;
  storage::AppointmentFile& source = *list.file;
  constexpr std::string_view mask = "*.TQ7", title = "Datei exportieren", label = "~D~ateiname:";
  std::optional<std::string> typed;
  // A file dialog set in the hooks takes precedence, then the screen dialog if an application is
  // running, and last the plain prompt, which needs neither.
  if (appointments::loadFileDialogHooks().fileDialog) {
    typed = appointments::loadFileDialogHooks().fileDialog(mask, title, label);
  } else if (textui::Application::current() != nullptr) {
    typed = textui::fileDialog(std::string(mask), std::string(title), std::string(label),
                               appointments::appointmentFileHistory);
  } else {
    typed = common::prompter().askText(title, label, "", 79);
  }
  if (!typed) return;
  std::string name(*typed);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  while (!name.empty() && name.front() == ' ') name.erase(0, 1);
  if (name.empty()) return;
  // Made absolute before the comparisons below, which match names as plain strings.
  name = common::absolutePath(name);  // the extension stays as typed

  if (common::fileExists(name)) {
    // The source and every other loaded file are never offered for overwriting; the export simply
    // ends.
    if (name == source.dataName || appointments::loadedFiles().find(name) != nullptr) return;
    if (common::prompter().showMessage(common::MessageKind::confirmation, "Datei " + name + std::string(" überschreiben?"_cp),
                                       common::buttonsYesNoCancel) != common::cmYes)
      return;
  }
  // The extension decides first and the user is asked only if it is unknown. The name is not
  // changed to fit the answer.
  std::optional<ExportKind> kind = exportKindOfName(name);
  if (!kind) kind = askExportKind();
  if (!kind) return;
  // The copy's index and notes would be the source's own (the same name before the extension).
  if (*kind == ExportKind::appointmentFile && common::withExtension(name, ".TDX") == source.indexName) {
    common::prompter().showMessage(common::MessageKind::error, "\x03" "Datei " + name + " ist die Quelle!",
                                   common::buttonOK);
    return;
  }
  ExportResult result = exportFile(source, name, *kind);
  if (result.empty) {
    common::prompter().showMessage(common::MessageKind::error, "\x03" "Datei ist leer!", common::buttonOK);
    return;
  }
  const bool centred = *kind == ExportKind::appointmentFile;
  common::prompter().showMessage(common::MessageKind::information,
                                 std::string(centred ? "\x03" : "") + std::to_string(result.written) +
                                     " Termine exportiert!",
                                 common::buttonOK);
}

}  // namespace exchange
