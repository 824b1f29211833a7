// The entry dialog "Termin eingeben": text, date, time, duration and note of one
// appointment. The list window calls editAppointment with a copy of its focused entry
// (for Enter, the edit command, and after inserting a new appointment); the dialog
// checks what was typed and places the entry through the time grid
// (insertAppointment), which stores it.
//
//     Appointment copy = list.at(focused);
//     if (appointments::editAppointment(copy)) { ... the file holds the new state ... }
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "appointments/appointment.h"
#include "calendar/day_number.h"
#include "textui/dialog.h"
#include "textui/dialog_data.h"

namespace textui {
class InputLine;
class StaticText;
}  // namespace textui

namespace appointments {

class DataStaticText;

// What the appointment dialogs take from the layers around them; the application
// fills them in.
struct EntryDialogHooks {
  // The date picker titled `title` on the main calendar: the chosen day, 0 when
  // cancelled. None: nothing is chosen.
  std::function<calendar::DayNumber(std::string_view title)> pickDate;
  // The note editor for the entry of the data file: the note number after editing
  // when it changed, nothing otherwise. None: the note stays as it is.
  std::function<std::optional<std::int32_t>(const Appointment& entry, std::string_view dataFileName)> editNote;
};
EntryDialogHooks& entryDialogHooks();

inline constexpr textui::Command cmEntryPickDate = 1082;
inline constexpr textui::Command cmEntryEditNote = 10001;

inline constexpr textui::HelpContext hcEntryText = 1335, hcEntryDate = 1336, hcEntryDuration = 1337,
                                     hcEntryTime = 1338, hcEntryNote = 1340;

// The dialog's data record, in control order.
struct EntryData {
  static constexpr std::size_t textLength = 255, dateLength = 255, timeLength = 5, durationLength = 4;
  std::string text;
  std::string dateText;
  std::string timeText;
  std::string durationText;  // only in the record when the dialog has the duration field

  // The initial data of an entry: its text, the date text of its key, the time of
  // the key and the duration without padding (both empty without a time).
  static EntryData of(const Appointment& entry);
  textui::DataRecord record(bool withDuration) const;
  static EntryData read(const void* record, bool withDuration);
};

// "(00000042)", or "(keine)" for note number 0.
std::string noteNumberText(std::int32_t noteNumber);

class AppointmentEntryDialog : public textui::Dialog {
 public:
  // `desktop` is the extent of the desktop the dialog spans. The duration field is
  // there only when the entry's file has no time grid.
  AppointmentEntryDialog(const textui::Rect& desktop, const Appointment& entry);

  bool hasDuration() const { return duration_ != nullptr; }
  // After "O~k~": the entry as it was placed.
  const Appointment& placed() const { return entry_; }
  std::int32_t noteNumber() const { return noteNumber_; }

  void handleEvent(textui::Event& event) override;
  bool valid(textui::Command command) override;

 private:
  bool acceptEntry();

  Appointment entry_;
  std::string dataFileName_;
  std::int32_t noteNumber_;
  std::string initialDateText_;
  std::string initialDuration_;
  DataStaticText* dateText_ = nullptr;
  textui::InputLine* time_ = nullptr;
  textui::InputLine* duration_ = nullptr;
  textui::StaticText* noteText_ = nullptr;
};

// Runs "Termin eingeben" for the entry. True when the entry passed every check and
// was placed; it then holds what was stored. False for "~Z~urück" (nothing stored)
// and for an empty entry (no file) or no running application.
bool editAppointment(Appointment& entry);

}  // namespace appointments
