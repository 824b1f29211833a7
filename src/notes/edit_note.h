// Editing an appointment's note, from the list window ("~N~otiz bearbeiten",
// Shift+F5) and the entry dialog ("~N~otiz"): in the note editor dialog, or in the
// external editor when "Editor=" names one.
//
//     std::int32_t number = appointment.record.noteNumber;   // 0: no note yet
//     if (notes::editNote(number, file.dataName, appointment.record)) ... store `number` ...
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "storage/appointment_record.h"

namespace notes {

// What editing takes from the layers around it; the application fills them in.
struct NoteHooks {
  // The "Editor=" setting: the external editor and its leading arguments. None or
  // empty: the note editor dialog (whatever $VISUAL and $EDITOR say).
  std::function<std::string()> externalEditor;
  // True when the external editor reads and writes UTF-8 (a UTF-8 locale). None: code page 437.
  std::function<bool()> editorUsesUtf8;
};
NoteHooks& noteHooks();

// Edits note `number` (0: the appointment has none yet, the first free number is
// taken) of the appointment file. A number whose file is missing asks
// "Datei ... nicht gefunden!" / "Neu anlegen?" first. True when the note was written;
// `number` then holds the note's number ("~N~eu~" may have changed it).
bool editNote(std::int32_t& number, std::string_view dataFileName, const storage::AppointmentRecord& appointment);

}  // namespace notes
