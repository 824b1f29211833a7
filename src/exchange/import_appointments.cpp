/*
 * Imports another file's appointments into the open one. importAppointments asks for the name,
 * turns away unusable files and reports; importFile reads the whole file into memory, tells its
 * kind and runs the matching reader. The reader hands each appointment to a sink that calls
 * Inserter::insert, whose false return asks it to stop. All of them fill one ImportResult: the
 * inserter counts what was taken or skipped, the reader's outcome goes into its read member.
 */
#include "exchange/import_appointments.h"

#include <cstdio>
#include <vector>

#include "appointments/appointment_hooks.h"
#include "appointments/insert_appointment.h"
#include "appointments/load_file_dialog.h"
#include "common/file_services.h"
#include "common/prompter.h"
#include "exchange/csv_format.h"
#include "exchange/dbase_format.h"
#include "exchange/earlier_text_format.h"
#include "exchange/exchange_hooks.h"
#include "exchange/note_transfer.h"
#include "exchange/tq7_format.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "storage/appointment_file.h"

namespace exchange {

namespace {

// Inserts what a reader hands on into the target.
class Inserter {
 public:
  Inserter(storage::AppointmentFile& target, std::string_view sourceName, ImportResult& result)
      : target_(target), source_(sourceName), result_(result), notes_(target.dataName) {}

  bool insert(ImportedAppointment& in) {
    // The new appointment carries the target's defaults. A source that is no appointment file
    // replaces just the fields it can supply, so a priority or move permission that was not read
    // keeps its default.
    appointments::Appointment a = appointments::newAppointment(&target_);
    const storage::AppointmentRecord& r = in.record;
    if (in.wholeRecord) {
      a.record = r;
      a.record.status = 0;
    } else {
      a.record.key = r.key;
      a.record.text = r.text;
      a.record.recurrence = r.recurrence;
      a.record.previewDays = r.previewDays;
      a.record.previewInWorkingDays = r.previewInWorkingDays;
      a.record.duration = r.duration;
      if (in.hasPriority) a.record.priority = r.priority;
      if (in.hasMayMove) a.record.mayMove = r.mayMove;
    }
    a.record.key.length = 6;
    if (!a.record.key.hasTime()) a.record.key.minute = storage::noTime;
    // The source's note number would point at a foreign note in the target, so it is cleared
    // before a new one is given.
    a.record.noteNumber = 0;
    // Nonzero only if this call made a note. Only such a note may be discarded below; a shared one
    // still belongs to appointments already placed.
    std::int32_t madeNote = 0;
    if (in.wholeRecord && r.noteNumber > 0) {
      madeNote = notes_.copyFrom(source_, r.noteNumber);
    } else if (in.noteText && in.shareNote && lastNote_ != 0) {
      a.record.noteNumber = lastNote_;
    } else if (in.noteText) {  // the first of a series, or the copy after one skipped with its note
      madeNote = notes_.add(*in.noteText);
      lastNote_ = madeNote;
    }
    if (madeNote != 0) a.record.noteNumber = madeNote;
    const int code = appointments::insertAppointment(a, a.record.key, false);
    if (code == appointments::insertPlaced) {
      ++result_.taken;
      return true;
    }
    if (madeNote != 0) {
      notes_.discard(madeNote);
      // Forgets the discarded note, so the next copy of the series makes its own: if the first of
      // three is skipped, the second adds the note again and the third shares that one.
      if (lastNote_ == madeNote) lastNote_ = 0;
    }
    if (code == appointments::insertSkipped) {
      ++result_.skipped;
      return true;
    }
    // Any other code ends the import; appointments placed before it stay.
    result_.cancelled = true;
    return false;
  }

 private:
  storage::AppointmentFile& target_;
  std::string source_;
  ImportResult& result_;
  ImportNotes notes_;
  std::int32_t lastNote_ = 0;
};

std::string countLine(int n, std::string_view what) {
  return std::to_string(n) + " " + std::string(what);
}

}  // namespace

ImportResult importFile(storage::AppointmentFile& target, std::string_view sourceName, const ImportOptions& options) {
  ImportResult result;
  std::vector<std::uint8_t> raw;
  if (common::withRetry(sourceName, [&] { return platform::readWholeFile(sourceName, raw); }) != platform::dosOk) {
    result.notRead = true;
    return result;
  }
  // A view into raw, which must stay alive and unchanged until the reader is done.
  const std::string_view bytes(reinterpret_cast<const char*>(raw.data()), raw.size());
  result.kind = detectImportKind(bytes);
  if (result.kind == ImportKind::unknown) return result;

  Inserter inserter(target, sourceName, result);
  ImportSink sink = [&inserter](ImportedAppointment& a) { return inserter.insert(a); };
  // From here to hideWaitHint() the function must not return early, or the hint would stay on the
  // screen; the two early exits come before it.
  appointments::showWaitHint(hcImport);
  switch (result.kind) {
    case ImportKind::appointmentFile:
    case ImportKind::olderAppointmentFile: {
      ImportSink whole = [&inserter](ImportedAppointment& a) {
        // Marks each record as complete, so insert() takes all its fields and copies the note out
        // of the source file.
        a.wholeRecord = true;
        return inserter.insert(a);
      };
      result.read = readAppointmentRecords(bytes, [](std::string_view stored) { return storage::askPassword(stored); },
                                           result.passwordRefused, whole);
      break;
    }
    case ImportKind::earlierVersion: result.read = readEarlierText(bytes, sink); break;
    case ImportKind::dbase: result.read = readDbase(bytes, sink); break;
    case ImportKind::commaSeparated: result.read = readCsv(bytes, sink); break;
    case ImportKind::icalendar: {
      IcsReadOptions ics;
      ics.expansionPeriod = options.expansionPeriod;
      result.read = readIcalendar(bytes, ics, sink);
      break;
    }
    case ImportKind::unknown: break;
  }
  appointments::hideWaitHint();
  return result;
}

std::string importCountMessage(const ImportResult& result) {
  const bool centred = result.kind != ImportKind::commaSeparated;
  std::string text = std::string(centred ? "\x03" : "") + std::to_string(result.taken) + " Termine eingelesen!";
  // Each remark gets a line of its own after a CR, and zero counts add none: 12 taken and 2
  // skipped give two lines.
  std::vector<std::string> notes;
  if (result.skipped > 0) notes.push_back(countLine(result.skipped, "Termine übergangen"_cp));
  if (result.read.cutTexts > 0) notes.push_back(countLine(result.read.cutTexts, "Texte auf 255 Zeichen gekürzt"_cp));
  if (result.read.outsideRange > 0)
    notes.push_back(countLine(result.read.outsideRange, "Termine außerhalb des Kalenders ausgelassen"_cp));
  if (result.read.rulesNotTaken > 0)
    notes.push_back(countLine(result.read.rulesNotTaken, "Wiederholungen nur mit dem ersten Termin"));
  if (result.read.truncatedSeries > 0)
    notes.push_back(countLine(result.read.truncatedSeries, "Serien bei 5000 Terminen abgeschnitten"));
  for (const std::string& n : notes) text += std::string("\r") + (centred ? "\x03" : "") + n;
  return text;
}

void importAppointments(appointments::AppointmentList& list) {
  if (list.file == nullptr) return;
  storage::AppointmentFile& target = *list.file;
  const std::string name = appointments::askLoadFileName(false);
  if (name.empty()) return;
  auto error = [](const std::string& text) {
    common::prompter().showMessage(common::MessageKind::error, text, common::buttonOK);
  };
  // Compared as absolute paths, so a relative name for the open file is caught as well.
  if (common::absolutePath(name) == common::absolutePath(target.dataName)) {
    error("\x03" "Aktuelle Datei kann nicht importiert werden!");
    return;
  }
  if (!common::fileExists(name)) {
    error("\x03" "Datei " + name + " nicht gefunden!");
    return;
  }
  ImportOptions options;
  options.expansionPeriod = exchangeHooks().askExpansionPeriod;
  ImportResult result = importFile(target, name, options);
  if (result.notRead) return;
  if (result.kind == ImportKind::unknown) {
    error("\x03" "Unbekanntes Dateiformat!");
    return;
  }
  if (result.passwordRefused) return;
  // Faults come first, then the count, since appointments taken before a fault stay in the target.
  // A cancelled import gets its count too.
  for (const std::string& f : result.read.faults) error(f);
  common::prompter().showMessage(common::MessageKind::information, importCountMessage(result), common::buttonOK);
}

}  // namespace exchange
