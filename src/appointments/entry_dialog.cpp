/*
 * Takes one appointment from typed text to a placed entry. editAppointment fills a data record
 * from the entry and runs the dialog; on OK, valid calls acceptEntry, which reads the controls
 * back, checks date, duration and time in that order and gives a copy to insertAppointment. entry_
 * changes only after a successful placement, and editAppointment then copies it to the caller. The
 * constructor, EntryData::record and EntryData::read share one field order and have to be changed
 * together.
 */
#include "appointments/entry_dialog.h"

#include <cstdio>

#include "appointments/appointment_hooks.h"
#include "appointments/data_static_text.h"
#include "appointments/insert_appointment.h"
#include "appointments/number_input_line.h"
#include "appointments/time_text.h"
#include "common/prompter.h"
#include "platform/cp437.h"
#include "textui/application.h"
#include "textui/button.h"
#include "textui/input_line.h"
#include "textui/label.h"
#include "textui/static_text.h"

namespace appointments {

using textui::Rect;

// The hooks start out empty, so handleEvent tests each one before calling it.
EntryDialogHooks& entryDialogHooks() {
  static EntryDialogHooks hooks;
  return hooks;
}

EntryData EntryData::of(const Appointment& entry) {
  EntryData d;
  d.text = entry.record.text;
  d.dateText = dateTextOf(entry.record.key.day, mainCalendar());
  if (entry.hasTime()) {
    d.timeText = timeValueText(timeValueOf(entry.record.key));
    d.durationText = std::to_string(entry.record.duration);
  }
  return d;
}

// The fields have fixed lengths and no names, so a duration written without a matching control, or
// left out despite one, would make the record differ from what the dialog reads and writes.
textui::DataRecord EntryData::record(bool withDuration) const {
  textui::DataRecord rec;
  rec.putString(text, textLength).putString(dateText, dateLength).putString(timeText, timeLength);
  if (withDuration) rec.putString(durationText, durationLength);
  return rec;
}

EntryData EntryData::read(const void* record, bool withDuration) {
  textui::DataReader in(record);
  EntryData d;
  d.text = in.string(textLength);
  d.dateText = in.string(dateLength);
  d.timeText = in.string(timeLength);
  if (withDuration) d.durationText = in.string(durationLength);
  return d;
}

std::string noteNumberText(std::int32_t noteNumber) {
  if (noteNumber == 0) return "(keine)";
  char buf[24];
  std::snprintf(buf, sizeof buf, "(%08ld)", static_cast<long>(noteNumber));
  return buf;
}

AppointmentEntryDialog::AppointmentEntryDialog(const Rect& desktop, const Appointment& entry)
    : Dialog(Rect(desktop.a.x + 1, desktop.a.y + 2, desktop.b.x - 1, desktop.a.y + 10), "Termin eingeben"),
      entry_(entry),
      dataFileName_(entry.file != nullptr ? entry.file->dataName : std::string()),  // whole: a cut name names other notes
      noteNumber_(entry.record.noteNumber) {
  const int w = size().x;
  // An entry without a file takes the grid step of the current settings. Any step other than 0
  // leaves duration_ null, which is what hasDuration reports.
  const bool grid = entry.file != nullptr ? entry.file->settings.gridStep != 0 : storage::currentSettings().gridStep != 0;
  EntryData initial = EntryData::of(entry);
  // Both texts are kept for acceptEntry: the date to see whether it was changed, the duration to
  // stand in for a missing field.
  initialDateText_ = initial.dateText;
  initialDuration_ = initial.durationText;

  // The controls with data go in as text, date, time, duration, the order of the data record. The
  // date is a DataStaticText because it has to take part in that record.
  auto* text = insert(std::make_unique<textui::InputLine>(Rect(1, 2, w - 1, 3), EntryData::textLength));
  text->helpCtx = hcEntryText;
  insert(std::make_unique<textui::Label>(Rect(1, 1, 10, 2), "~T~ext:", text));

  dateText_ = insert(std::make_unique<DataStaticText>(Rect(2, 6, 14, 7), std::string()));
  auto* date = insert(std::make_unique<textui::Button>(Rect(1, 4, 10, 6), "~D~atum", cmEntryPickDate, textui::bfNormal));
  date->helpCtx = hcEntryDate;

  time_ = insert(std::make_unique<NumberInputLine>(Rect(15, 6, 25, 7), EntryData::timeLength));
  time_->helpCtx = hcEntryTime;
  insert(std::make_unique<textui::Label>(Rect(15, 4, 25, 5), "~U~hrzeit:", time_));
  if (!grid) {
    duration_ = insert(std::make_unique<NumberInputLine>(Rect(30, 6, 40, 7), EntryData::durationLength));
    duration_->helpCtx = hcEntryDuration;
    insert(std::make_unique<textui::Label>(Rect(30, 4, 40, 5), "D~a~uer:", duration_));
  }
  insert(std::make_unique<textui::StaticText>(Rect(41, 6, 44, 7), "min"));
  auto* note = insert(std::make_unique<textui::Button>(Rect(45, 4, 55, 6), "~N~otiz", cmEntryEditNote, textui::bfNormal));
  note->helpCtx = hcEntryNote;
  insert(textui::okButton(Rect(56, 4, 66, 6)));
  insert(textui::backButton(Rect(67, 4, 77, 6)));
  noteText_ = insert(std::make_unique<textui::StaticText>(Rect(45, 6, 55, 7), noteNumberText(noteNumber_)));
  text->select();
}

void AppointmentEntryDialog::handleEvent(textui::Event& event) {
  // The base class goes first; only a command it has left in the event is looked at below.
  Dialog::handleEvent(event);
  if (event.what != textui::evCommand) return;
  switch (event.message.command) {
    case cmEntryPickDate: {
      clearEvent(event);
      if (!entryDialogHooks().pickDate) break;
      calendar::DayNumber day = entryDialogHooks().pickDate("Neues Datum:");
      const calendar::CalendarDefinition* cal = mainCalendar();
      // A cancelled picker leaves the text alone. A chosen day changes only the text here; the key
      // follows when acceptEntry parses it.
      if (day != calendar::noDate && cal != nullptr) dateText_->setText(pickedDateText(day, *cal));
      break;
    }
    case cmEntryEditNote: {
      clearEvent(event);
      if (!entryDialogHooks().editNote) break;
      // entry_ still has the note number it came with, so the editor gets a copy carrying the
      // number currently shown.
      Appointment shown = entry_;
      shown.record.noteNumber = noteNumber_;
      std::optional<std::int32_t> edited = entryDialogHooks().editNote(shown, dataFileName_);
      if (edited && *edited != noteNumber_) {
        noteNumber_ = *edited;
        noteText_->setText(noteNumberText(noteNumber_));
      }
      break;
    }
    default:
      break;
  }
}

bool AppointmentEntryDialog::valid(textui::Command command) {
  if (command != textui::cmOK) return Dialog::valid(command);
  // acceptEntry must come last because it places the appointment: if a control objected
  // afterwards, the dialog would stay open with the entry already stored.
  return Dialog::valid(command) && acceptEntry();
}

namespace {

// Turns a displayed date such as "24.12. 1992" into "24.12.1992" before it is parsed.
std::string withoutBlanks(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

void showError(std::string_view format, std::initializer_list<common::MessageArg> args = {}) {
  common::messageBox(common::MessageKind::error, format, args, common::buttonOK);
}

}  // namespace

bool AppointmentEntryDialog::acceptEntry() {
  // The empty data only gives the record its size; getData then overwrites it with the contents of
  // the controls.
  textui::DataRecord rec = EntryData{}.record(hasDuration());
  getData(rec.data());
  EntryData typed = EntryData::read(rec.data(), hasDuration());
  if (!hasDuration()) typed.durationText = initialDuration_;

  storage::AppointmentKey key = entry_.record.key;
  key.length = 6;
  // The date: read in the main calendar, whose current date is kept. A date text the
  // calendar cannot show (a bare day number) is kept as long as it is not changed.
  if (calendar::CalendarDefinition* cal = calendarSet().mainCalendar();
      cal != nullptr && typed.dateText != initialDateText_) {
    // parseDate leaves its result in the calendar's current date. The saved date is put back
    // before ok is tested, so that a failed parse restores it too.
    const calendar::DayNumber saved = cal->currentDate();
    const bool ok = cal->parseDate(withoutBlanks(typed.dateText));
    const calendar::DayNumber day = cal->currentDate();
    cal->setCurrentDayNumber(saved);
    if (!ok) return false;
    key.day = day;
  }

  // An empty duration counts as one minute, while a typed 0 is refused.
  int duration = 1;
  if (!typed.durationText.empty()) {
    std::optional<long> n = readWholeNumber(typed.durationText);
    if (!n || *n < 1) {
      showError("Dauer: ungültiger Wert!"_cp);
      return false;
    }
    duration = static_cast<int>(*n);
  }

  std::optional<std::uint16_t> time = parseTimeText(typed.timeText);
  if (!time) return false;
  if (hasTimeValue(*time)) {
    // The high byte is the hour and the low byte the minute: 0x0E1E gives 14 and 30.
    key.hour = static_cast<std::uint8_t>(*time >> 8);
    key.minute = static_cast<std::uint8_t>(*time & 0xFF);
    // The minutes left until midnight: at 22:45 they are 1440 - 1320 - 45 = 75, so a duration of
    // 75 passes and 76 is refused.
    const int left = 1440 - 60 * key.hour - key.minute;
    if (duration > left) {
      showError("Maximal zulässige Dauer: %d Minuten!"_cp, {left});
      return false;
    }
  } else {
    key.hour = key.minute = storage::noTime;
  }

  // A declined or failed placement leaves the entry as it came in.
  Appointment attempt = entry_;
  attempt.record.text = typed.text;
  // The field takes at most four characters, so the value cannot exceed 9999 and fits 16 bits.
  attempt.record.duration = static_cast<std::int16_t>(duration);
  attempt.record.noteNumber = noteNumber_;
  if (insertAppointment(attempt, key, true) != insertPlaced) return false;
  entry_ = attempt;
  return true;
}

bool editAppointment(Appointment& entry) {
  textui::Application* app = textui::Application::current();
  if (app == nullptr || entry.file == nullptr) return false;
  Rect desktop = app->desktop() != nullptr ? app->desktop()->getExtent() : app->getExtent();
  AppointmentEntryDialog dialog(desktop, entry);
  // The dialog has to exist first, since its constructor decides whether the record includes a
  // duration.
  textui::DataRecord rec = EntryData::of(entry).record(dialog.hasDuration());
  if (app->executeDialog(dialog, rec.data()) != textui::cmOK) return false;
  entry = dialog.placed();
  return true;
}

}  // namespace appointments
