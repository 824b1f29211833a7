// The commands of an appointment list view that work on its entries: marking,
// deleting, editing, inserting, moving, copying, settings, notes and searching.
#include <cstdio>
#include <string>

#include "appointments/appointment_hooks.h"
#include "appointments/appointment_list_view.h"
#include "appointments/appointment_store.h"
#include "appointments/entry_dialog.h"
#include "appointments/insert_appointment.h"
#include "appointments/loaded_files.h"
#include "appointments/search_text_dialog.h"
#include "appointments/settings_dialog.h"
#include "appointments/time_dialog.h"
#include "appointments/time_grid_dialog.h"
#include "common/prompter.h"
#include "common/search_pattern.h"
#include "platform/cp437.h"
#include "recurrence/recurrence_dialogs.h"
#include "textui/application.h"
#include "textui/button.h"
#include "textui/desktop.h"
#include "textui/dialog.h"
#include "textui/input_line.h"
#include "textui/label.h"

namespace appointments {

namespace {

// Command numbers of the list.
enum ListCommand : textui::Command {
  // runCommand switches on these values, so they must stay distinct. They must also keep clear of
  // the numbers recurrenceFamilyOf recognises, because the switch is asked first and would take
  // such a command away from the recurrence dialogs.
  cmSaveAs = 100, cmSave = 101, cmPack = 104, cmMarkPriority = 106, cmMarkText = 122, cmFindText = 128,
  cmChangeDate = 129, cmChangeTime = 130, cmOtherSettings = 131, cmTimeGrid = 132, cmStatus = 134,
  cmPassword = 135, cmInsert = 137, cmCopy = 138, cmDeleteLine = 139, cmDeleteMarked = 140,
  cmDeleteAll = 141, cmToggleMark = 142, cmMarkAll = 143, cmUnmarkAll = 144, cmCopyListAll = 147,
  cmCopyListMarked = 148, cmRecurPreview = 156, cmRecurDelete = 157, cmPlanFile = 159, cmPlanList = 160,
  cmPlanLine = 161, cmPlanMarked = 162, cmEdit = 163, cmCheckGrid = 167, cmDeleteNote = 170,
  cmEditNote = 171, cmNewNoteNumber = 172,
};

constexpr textui::HelpContext hcMarkPriority = 1332, hcNewNoteNumber = 1077;

void error(std::string_view text) {
  common::prompter().showMessage(common::MessageKind::error, text, common::buttonOK);
}

// Keeps the desktop from drawing while many entries go.
struct DesktopLock {
  // Without a running application or without a desktop the lock does nothing. The desktop found
  // here is kept, so the destructor unlocks exactly the one that was locked, also when a loop is
  // left early.
  DesktopLock() {
    textui::Application* app = textui::Application::current();
    desktop = app != nullptr ? app->desktop() : nullptr;
    if (desktop != nullptr) desktop->lock();
  }
  ~DesktopLock() {
    if (desktop != nullptr) desktop->unlock();
  }
  DesktopLock(const DesktopLock&) = delete;
  DesktopLock& operator=(const DesktopLock&) = delete;
  textui::Desktop* desktop;
};

// A missing date hook gives noDate, the same value the callers take as a cancelled question.
calendar::DayNumber askDate(std::string_view title) {
  return entryDialogHooks().pickDate ? entryDialogHooks().pickDate(title) : calendar::noDate;
}

// Accepts plain decimal digits only: empty text, signs and blanks are refused, and `out` stays
// untouched on failure. The limit of nine characters also counts leading zeros and keeps n far
// from overflow. With limit 65535, "70000" is read completely and then refused by the comparison.
bool parseNumber(const std::string& text, long long limit, long long& out) {
  if (text.empty() || text.size() > 9) return false;
  long long n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n > limit) return false;
  out = n;
  return true;
}

}  // namespace

// The result says whether the command belongs to the list, not whether something was done:
// commands that need an entry return true even when none is focused. The methods called behind
// `any` use focusedAppointment() without testing it, so another caller has to make that check
// first.
bool AppointmentListView::runCommand(textui::Command command) {
  if (!list_ || list_->file == nullptr) return false;
  const bool any = focusedAppointment() != nullptr;
  switch (command) {
    case cmToggleMark: if (any) toggleMark(); return true;
    case cmMarkAll: markAll(true); return true;
    case cmUnmarkAll: markAll(false); return true;
    case cmMarkText: markByText(); return true;
    case cmMarkPriority: markByPriority(); return true;
    case cmDeleteLine: if (any) deleteFocused(); return true;
    case cmDeleteMarked: deleteMarked(); return true;
    case cmDeleteAll: deleteAll(); return true;
    case cmRecurDelete: if (any) deleteRecurrence(); return true;
    case cmEdit: if (any) editFocused(); return true;
    case cmInsert: insertNew(); return true;
    case cmChangeDate: if (any) changeDate(); return true;
    case cmChangeTime: if (any) changeTime(); return true;
    case cmCopy: if (any) copyAppointment(); return true;
    case cmOtherSettings: if (any) otherSettings(); return true;
    case cmFindText: findText(); return true;
    case cmDeleteNote: if (any) deleteNote(); return true;
    case cmEditNote:
      // A missing editor leaves the command unhandled, whereas a missing entry counts as handled.
      if (!entryDialogHooks().editNote) return false;  // no note editor yet
      if (any) editNote();
      return true;
    case cmNewNoteNumber: if (any) newNoteNumber(); return true;
    case cmStatus: showStatus(); return true;
    case cmPassword: changePassword(); return true;
    case cmCopyListAll: copyList(false); return true;
    case cmCopyListMarked: copyList(true); return true;
    case cmPlanList: planList(false); return true;
    case cmPlanMarked: planList(true); return true;
    case cmPlanLine: if (any) planFocused(); return true;
    case cmPlanFile: planFile(); return true;
    case cmRecurPreview: if (any) previewRecurrence(); return true;
    case cmTimeGrid: editTimeGrid(*list_->file); return true;
    case cmCheckGrid: checkTimeGrid(*list_->file); return true;
    case cmSave: saveFile(*list_->file); return true;
    case cmSaveAs: saveFileAs(*list_->file); return true;
    case cmPack: storage::packAppointmentFile(*list_->file); return true;
    default: break;
  }
  if (std::optional<recurrence::RecurrenceFamily> family = recurrence::recurrenceFamilyOf(command)) {
    if (any) editRecurrence(*family);
    return true;
  }
  return false;
}

// The dialog edits the recurrence bytes of a copy, so cancelling leaves the entry in the list as
// it was. editState tells storeAppointment which part was changed; the other editing commands here
// work by the same pattern.
void AppointmentListView::editRecurrence(recurrence::RecurrenceFamily family) {
  Appointment copy = *focusedAppointment();
  if (!recurrence::runRecurrenceDialog(family, copy.record.recurrence, calendarSet())) return;
  copy.editState = esRecurrenceChanged;
  storeAppointment(copy, *list_->file);
}

// The mark is set on the list's own entry and nothing is stored. The focus then moves down one
// line, so that repeated use marks a run of entries; on the last line it stays.
void AppointmentListView::toggleMark() {
  Appointment* a = focusedAppointment();
  a->marked = !a->marked;
  if (focused_ + 1 < range_) focusItem(focused_ + 1);
  drawView();
}

void AppointmentListView::markAll(bool on) {
  for (std::size_t i = 0; i < list_->size(); ++i) list_->at(i).marked = on;
  drawView();
}

// Compares the text shown for the entry and only adds marks, so several searches in a row collect
// their hits. Entries marked before stay marked even when they do not match.
void AppointmentListView::markByText() {
  SearchText search = askSearchText();
  if (search.text.empty()) return;
  // The pattern is compiled once, and matchPattern has to get the same ignoreCase the pattern was
  // compiled with.
  const std::string pattern = common::compilePattern(search.text, search.ignoreCase);
  for (std::size_t i = 0; i < list_->size(); ++i)
    if (common::matchPattern(shownText(list_->at(i)), pattern, search.ignoreCase)) list_->at(i).marked = true;
  drawView();
}

namespace {
// "Markieren": the priority to mark, in a small dialog centred over the list.
std::optional<std::string> askPriority(const textui::View& over) {
  textui::Application* app = textui::Application::current();
  // With no application there is no desktop to hold a dialog, so the question goes through the
  // prompter. Both ways return nullopt for a cancelled question.
  if (app == nullptr) return common::prompter().askText("Markieren", "~P~riorität:"_cp, "", 5);
  constexpr int kWidth = 26, kHeight = 8;
  // The centre is computed in the list's own coordinates and then converted by way of the screen
  // to those of the desktop, where the dialog is placed. A list 60 columns wide gives the offset
  // (60 - 26) / 2 = 17. A list lower than eight rows gives zero or a negative row offset, which is
  // why the top row is held at 0 or below it on the screen.
  const textui::Point corner = over.makeGlobal({(over.size().x - kWidth) / 2, (over.size().y - kHeight) / 2});
  const textui::Point at = app->desktop()->makeLocal(corner);
  textui::Dialog dialog(textui::Rect(at.x, std::max(0, at.y), at.x + kWidth, std::max(0, at.y) + kHeight), "Markieren");
  auto* input = dialog.insert(std::make_unique<textui::InputLine>(textui::Rect(15, 2, 22, 3), 5));
  input->helpCtx = hcMarkPriority;
  dialog.insert(std::make_unique<textui::Label>(textui::Rect(2, 2, 14, 3), std::string("~P~riorität:"_cp), input));
  dialog.insert(textui::okButton(textui::Rect(2, 5, 12, 7)));
  dialog.insert(textui::backButton(textui::Rect(14, 5, 24, 7)));
  // The buttons were inserted after the input line, so the focus is put on the line explicitly.
  input->select();
  if (app->executeDialog(dialog) != textui::cmOK) return std::nullopt;
  return input->text();
}
}  // namespace

// Marks the entries whose priority equals the number typed, in addition to those already marked. A
// cancelled question ends silently, while text that is no number up to 65535 is reported and marks
// nothing.
void AppointmentListView::markByPriority() {
  std::optional<std::string> typed = askPriority(*this);
  if (!typed) return;
  long long priority = 0;
  if (!parseNumber(*typed, 65535, priority)) {
    error("\x03Ungültiger Wert!"_cp);
    return;
  }
  for (std::size_t i = 0; i < list_->size(); ++i)
    if (list_->at(i).record.priority == priority) list_->at(i).marked = true;
  drawView();
}

// Deleting is a store with editState esDelete. It works on a copy because storing can change the
// list while the call is still running.
void AppointmentListView::deleteFocused() {
  Appointment copy = *focusedAppointment();
  copy.editState = esDelete;
  storeAppointment(copy, *list_->file);
}

void AppointmentListView::deleteMarked() {
  {
    DesktopLock lock;
    std::size_t i = 0;
    // The index advances only past unmarked entries. After a deletion the next entry slides into
    // place i: with A and B marked at 0 and 1, deleting A brings B to 0, where the next round
    // finds it.
    while (i < list_->size()) {
      if (!list_->at(i).marked) {
        ++i;
        continue;
      }
      Appointment copy = list_->at(i);
      copy.editState = esDelete;
      // The size shows whether storing has already taken the entry out of the list. Removing at i
      // without this test could drop the following entry, whose record still exists.
      const std::size_t before = list_->size();
      // A failed store ends the loop; the remaining entries keep their marks and the deletions
      // done so far stand.
      if (!storeAppointment(copy, *list_->file)) break;
      if (list_->size() == before) list_->removeAt(i);  // not announced: drop it here
    }
  }
  // Called after the inner block, when the desktop is unlocked again, and also after an early
  // break, since part of the entries may be gone.
  listChanged();
}

// Deletes the records of the entries in this list, which need not be the whole file. The first
// entry is taken each round, because its removal brings the next one to index 0.
void AppointmentListView::deleteAll() {
  {
    DesktopLock lock;
    while (!list_->empty()) {
      Appointment copy = list_->at(0);
      copy.editState = esDelete;
      const std::size_t before = list_->size();
      if (!storeAppointment(copy, *list_->file)) break;
      if (list_->size() == before) list_->removeAt(0);
    }
  }
  listChanged();
}

// Clears the recurrence bytes only; date, time and text of the appointment stay.
void AppointmentListView::deleteRecurrence() {
  Appointment copy = *focusedAppointment();
  copy.record.recurrence.fill(0);
  copy.editState = esRecurrenceChanged;
  storeAppointment(copy, *list_->file);
}

void AppointmentListView::editFocused() {
  Appointment copy = *focusedAppointment();
  editAppointment(copy);
}

// The appointment is stored before it is edited, because storing gives it the record number by
// which it is found again in the list. When storing fails, no dialog opens.
void AppointmentListView::insertNew() {
  Appointment a = newAppointment(list_->file);
  const calendar::CalendarDefinition* cal = mainCalendar();
  // Without a main calendar there is no current date, and the new entry starts at day 0.
  a.record.key.day = cal != nullptr ? cal->currentDate() : 0;
  a.editState = esKeyChanged;
  if (!storeAppointment(a, *list_->file)) return;
  // The new entry came in through the broadcast and is the focused line when this
  // window is the active one.
  std::size_t at = list_->findRecord(a.recordNumber);
  // findRecord gives size() for a record that is not in the list. The entry is then inserted by
  // hand, so that focusing and list_->at(at) have a valid index.
  if (at == list_->size()) {
    a.file = list_->file;
    at = list_->insert(a);
    listChanged();
  }
  focusItem(static_cast<int>(at));
  Appointment copy = list_->at(at);
  editAppointment(copy);
}

// Changes only the day of the key and keeps the time. The new key is passed beside the copy, whose
// record still holds the old key, and insertAppointment may settle on another free grid point.
void AppointmentListView::changeDate() {
  const calendar::DayNumber d = askDate("Datum eingeben:");
  if (d == calendar::noDate) return;
  Appointment copy = *focusedAppointment();
  storage::AppointmentKey key = copy.record.key;
  key.day = d;
  insertAppointment(copy, key, true);
}

void AppointmentListView::changeTime() {
  Appointment copy = *focusedAppointment();
  const storage::AppointmentKey& k = copy.record.key;
  // Hour and minute travel as one number with the hour in the high byte: 14:30 becomes 14 * 256 +
  // 30 = 3614, and further down 3614 >> 8 gives 14 and 3614 & 0xFF gives 30.
  const std::uint16_t old = static_cast<std::uint16_t>(k.hour * 256 + k.minute);
  const std::uint16_t chosen = askTime(old);
  // An unchanged time ends the command, so nothing is placed again.
  if (chosen == old) return;
  storage::AppointmentKey key = k;
  key.hour = static_cast<std::uint8_t>(chosen >> 8);
  key.minute = static_cast<std::uint8_t>(chosen & 0xFF);
  // An appointment without a time carries noTime in both parts, so the minute must follow the
  // hour.
  if (key.hour == storage::noTime) key.minute = storage::noTime;
  insertAppointment(copy, key, true);
}

void AppointmentListView::copyAppointment() {
  const calendar::DayNumber d = askDate("Neues Datum:");
  if (d == calendar::noDate) return;
  Appointment copy = *focusedAppointment();
  // The copy must not name the record of the original, or storing it would concern that record.
  // The mark stays with the original too.
  copy.recordNumber = 0;
  copy.marked = false;
  storage::AppointmentKey key = copy.record.key;
  key.day = d;
  insertAppointment(copy, key, true);
}

void AppointmentListView::otherSettings() {
  Appointment copy = *focusedAppointment();
  editOtherSettings(copy);
}

// Narrows the list to the matching entries; no record in the file is touched.
void AppointmentListView::findText() {
  SearchText search = askSearchText();
  if (search.text.empty()) return;
  const std::string pattern = common::compilePattern(search.text, search.ignoreCase);
  // Walking from the end keeps the open indexes valid: removing entry 3 shifts only those behind
  // it, which have been tested already.
  for (std::size_t i = list_->size(); i-- > 0;)
    if (!common::matchPattern(shownText(list_->at(i)), pattern, search.ignoreCase)) list_->removeAt(i);
  // The list keeps the pattern and its case setting, so that its stored form can load the same
  // selection again.
  list_->textPattern = pattern;
  list_->ignoreCase = search.ignoreCase;
  listChanged();
}

// Only the link is cleared, by setting the note number to 0; the note itself is not touched here.
void AppointmentListView::deleteNote() {
  Appointment copy = *focusedAppointment();
  copy.record.noteNumber = 0;
  copy.editState = esOtherChanged;
  storeAppointment(copy, *list_->file);
}

void AppointmentListView::editNote() {
  if (!entryDialogHooks().editNote) return;
  Appointment copy = *focusedAppointment();
  // An empty result means that nothing is to be stored. Otherwise the returned number replaces the
  // old one, as the editor may give the note a different number.
  std::optional<std::int32_t> edited = entryDialogHooks().editNote(copy, list_->file->dataName);
  if (!edited) return;
  copy.record.noteNumber = *edited;
  copy.editState = esOtherChanged;
  storeAppointment(copy, *list_->file);
}

// Asks until the number is valid or the question is cancelled. The field takes eight characters,
// matching the limit 99999999, which also fits the 32-bit note number.
void AppointmentListView::newNoteNumber() {
  Appointment copy = *focusedAppointment();
  std::string initial = std::to_string(copy.record.noteNumber);
  for (;;) {
    common::TextQuestion question{"Notiz-Nummer", "Neue Nummer:", initial, 8};
    question.helpContext = hcNewNoteNumber;
    std::optional<std::string> typed = common::prompter().ask(question);
    if (!typed) return;
    long long n = 0;
    if (parseNumber(*typed, 99999999, n)) {
      copy.record.noteNumber = static_cast<std::int32_t>(n);
      copy.editState = esOtherChanged;
      storeAppointment(copy, *list_->file);
      return;
    }
    error("\x03Ungültige Angabe (0 - 99999999)!"_cp);
    // The rejected text is offered again, so it can be corrected instead of retyped.
    initial = *typed;
  }
}

}  // namespace appointments
