/*
 * Edits the secondary fields of one appointment in a modal dialog and stores the result. Texts and
 * switches travel in a data record, while the checked numbers and the start date stay in the
 * dialog object and are fetched from it after OK. The dialog never touches the entry;
 * editOtherSettings copies everything over once the dialog has closed with OK. The start date is
 * written back only for rules that carry one.
 */
#include "appointments/settings_dialog.h"

#include "appointments/appointment_hooks.h"
#include "appointments/appointment_store.h"
#include "appointments/entry_dialog.h"
#include "appointments/number_input_line.h"
#include "appointments/time_text.h"
#include "common/prompter.h"
#include "platform/cp437.h"
#include "recurrence/recurrence_rule.h"
#include "textui/application.h"
#include "textui/button.h"
#include "textui/cluster.h"
#include "textui/label.h"

namespace appointments {

using textui::Rect;

namespace {

// The rule is a decoded copy; a change to it reaches the entry only when it is encoded back into
// record.recurrence.
recurrence::RecurrenceRule ruleOf(const Appointment& entry) {
  return recurrence::RecurrenceRule::decode(entry.record.recurrence);
}

// Decides both whether the dialog opens on the rule's own start day and whether a picked day is
// written back, so the two stay consistent.
bool hasStartDay(const recurrence::RecurrenceRule& rule) { return rule.kind >= 1 && rule.kind <= 9; }

}  // namespace

OtherSettingsData OtherSettingsData::of(const Appointment& entry) {
  OtherSettingsData d;
  d.priorityText = std::to_string(entry.record.priority);
  d.previewText = std::to_string(entry.record.previewDays);
  d.previewUnit = entry.record.previewInWorkingDays != 0 ? 1 : 0;
  d.flags = entry.record.mayMove != 0 ? 1 : 0;
  return d;
}

// The order and the widths 5 and 2 must match the insertion order and the lengths of the input
// lines in the constructor, and read() must mirror them. Otherwise each later field is taken from
// the wrong place.
textui::DataRecord OtherSettingsData::record() const {
  textui::DataRecord rec;
  rec.putString(priorityText, 5).putString(previewText, 2).putWord(previewUnit).putWord(flags);
  return rec;
}

OtherSettingsData OtherSettingsData::read(const void* record) {
  textui::DataReader in(record);
  OtherSettingsData d;
  d.priorityText = in.string(5);
  d.previewText = in.string(2);
  d.previewUnit = in.word();
  d.flags = in.word();
  return d;
}

OtherSettingsDialog::OtherSettingsDialog(const Appointment& entry)
    : Dialog(Rect(0, 0, 48, 10), "Sonstige Einstellungen") {
  options |= textui::ofCentered;
  const recurrence::RecurrenceRule rule = ruleOf(entry);
  calendar::CalendarSet& cals = calendarSet();
  startCalendar_ = rule.kind != 0 ? cals.calendarByType(rule.calendarLetter) : cals.mainCalendar();
  if (hasStartDay(rule)) startDate_ = rule.startDay;
  // Date and calendar are replaced together, since a day only makes sense with the calendar that
  // is used to pick it. Without a main calendar startCalendar_ ends up null, which handleEvent
  // allows for.
  if (startDate_ == calendar::noDate || startCalendar_ == nullptr) {
    startCalendar_ = cals.mainCalendar();
    if (startCalendar_ != nullptr) startDate_ = startCalendar_->currentDate();
  }

  auto* priority = insert(std::make_unique<NumberInputLine>(Rect(15, 2, 22, 3), 5));
  priority->helpCtx = hcSettingsPriority;
  insert(std::make_unique<textui::Label>(Rect(2, 2, 14, 3), std::string("~P~riorität:"_cp), priority));
  auto* preview = insert(std::make_unique<NumberInputLine>(Rect(15, 4, 19, 5), 2));
  preview->helpCtx = hcSettingsPreview;
  insert(std::make_unique<textui::Label>(Rect(2, 4, 14, 5), "~V~oranzeige:", preview));
  auto* unit = insert(std::make_unique<textui::RadioButtons>(Rect(20, 4, 34, 6),
                                                             std::vector<std::string>{"~T~age", "~W~erktage"}));
  unit->helpCtx = hcSettingsPreviewUnit;
  auto* move = insert(std::make_unique<textui::CheckBoxes>(Rect(2, 7, 27, 8),
                                                           std::vector<std::string>{"Verschieben ~e~rlaubt"}));
  move->helpCtx = hcSettingsMayMove;
  auto* start = insert(std::make_unique<textui::Button>(Rect(24, 2, 46, 4), "~S~tartdatum", cmSettingsStartDate,
                                                        textui::bfNormal));
  start->helpCtx = hcSettingsStartDate;
  // A rule that hangs on a holiday has no start date of its own.
  if (rule.isKind(recurrence::RecurrenceKind::fromHoliday)) {
    start->setState(textui::sfDisabled, true);
    start->hide();
  }
  insert(textui::okButton(Rect(36, 4, 46, 6)));
  insert(textui::backButton(Rect(36, 6, 46, 8)));
  priority->select();
}

void OtherSettingsDialog::handleEvent(textui::Event& event) {
  Dialog::handleEvent(event);
  if (event.what != textui::evCommand || event.message.command != cmSettingsStartDate) return;
  // Marks the command as consumed, even when no date picker is installed and the button therefore
  // does nothing.
  clearEvent(event);
  if (!entryDialogHooks().pickDate) return;
  // The picker works on the calendar's current date: it starts on the start date,
  // and the calendar gets its own date back afterwards.
  calendar::CalendarDefinition* cal = startCalendar_;
  const calendar::DayNumber saved = cal != nullptr ? cal->currentDate() : calendar::noDate;
  // A start date outside the calendar's range is not set; the picker then opens on the calendar's
  // present date.
  if (cal != nullptr && cal->isValidDayNumber(startDate_)) cal->setCurrentDayNumber(startDate_);
  const calendar::DayNumber chosen = entryDialogHooks().pickDate("Startdatum");
  if (cal != nullptr) cal->setCurrentDayNumber(saved);
  if (chosen != calendar::noDate) startDate_ = chosen;
}

bool OtherSettingsDialog::valid(textui::Command command) {
  if (command != textui::cmOK) return Dialog::valid(command);
  // An empty record serves as a buffer of the right layout, which getData fills with what the
  // controls hold now. The record given to executeDialog is not reachable from here.
  textui::DataRecord rec = OtherSettingsData{}.record();
  getData(rec.data());
  OtherSettingsData typed = OtherSettingsData::read(rec.data());
  std::optional<long> priority = readWholeNumber(typed.priorityText);
  // readWholeNumber accepts a minus sign, so the lower bound needs its own test: "-1" parses and
  // is refused here. An empty field gives no number and is refused too.
  if (!priority || *priority < 0 || *priority > 65535) {
    common::messageBox(common::MessageKind::error,
                       "\x03Priorität: ungültige Angabe!\r\x03Gültiger Bereich: 0 - 65535"_cp, {}, common::buttonOK);
    return false;
  }
  std::optional<long> preview = readWholeNumber(typed.previewText);
  if (!preview || *preview < 0 || *preview > 99) {
    common::messageBox(common::MessageKind::error, "\x03Voranzeige: ungültige Angabe\r\x03Gultiger Bereich: 0 - 99"_cp,
                       {}, common::buttonOK);
    return false;
  }
  // Both values are kept only after both checks have passed, and the ranges 0 to 65535 and 0 to 99
  // make the narrowing casts lossless.
  priority_ = static_cast<std::uint16_t>(*priority);
  previewDays_ = static_cast<std::int16_t>(*preview);
  return Dialog::valid(command);
}

bool editOtherSettings(Appointment& entry) {
  textui::Application* app = textui::Application::current();
  if (app == nullptr || entry.file == nullptr) return false;
  if (!storage::ensureFilesOpen(*entry.file)) return false;
  OtherSettingsDialog dialog(entry);
  textui::DataRecord rec = OtherSettingsData::of(entry).record();
  if (app->executeDialog(dialog, rec.data()) != textui::cmOK) return false;
  OtherSettingsData typed = OtherSettingsData::read(rec.data());
  // The numbers come from the dialog, where valid() has already converted them; the record would
  // only give their text again.
  entry.record.priority = dialog.priority();
  entry.record.previewDays = dialog.previewDays();
  entry.record.previewInWorkingDays = typed.previewUnit == 1 ? 1 : 0;
  entry.record.mayMove = (typed.flags & 1) != 0 ? 1 : 0;
  recurrence::RecurrenceRule rule = ruleOf(entry);
  // For other rules the dialog's date is just the calendar's current day, used as a fallback, and
  // must not get into the recurrence.
  if (hasStartDay(rule)) {
    rule.startDay = dialog.startDate();
    rule.encode(entry.record.recurrence);
  }
  entry.editState = esOtherChanged;
  // From here on the entry holds the new values whatever storing returns, whereas each earlier
  // false leaves it as it was. Callers that need the old state after a failure should pass a copy.
  return storeAppointment(entry, *entry.file);
}

}  // namespace appointments
