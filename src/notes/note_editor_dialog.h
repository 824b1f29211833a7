// The note editor: a dialog over the whole desktop, titled with the note's file name,
// with the text editor, its scroll bars and its line and column indicator, and the
// buttons "O~k~" (save and close), "Abbruch", "~S~uchen", "~E~rsetzen", "~W~eiter",
// "~T~ermin" (insert the appointment's text, placeholders filled), "~M~akro" (fill the
// placeholders of every word of the note) and "~N~eu~" (go on with a new note).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "storage/appointment_record.h"
#include "textui/dialog.h"
#include "textui/editor.h"

namespace notes {

inline constexpr textui::Command cmNoteMacro = 11097, cmNoteAppointment = 11098, cmNoteNew = 11099;
inline constexpr textui::HelpContext hcNoteEditor = 1411, hcNoteFind = 1412, hcNoteReplace = 1413,
                                     hcNoteSearchAgain = 1414, hcNoteAppointment = 1421, hcNoteNew = 1422,
                                     hcNoteMacro = 1423;

// Reads note `number` of the notes directory into the editor; a missing note file
// leaves it empty. A note longer than the editor holds asks "Datei ... zu groß! -
// Kürzen?": "~J~a" loads as much as fits, "~N~ein" loads nothing. False when nothing
// was loaded (refused, or a read error the user gave up on).
bool readNote(std::int32_t number, std::string_view notesDirectory, textui::Editor& editor);
// Writes the editor's text as note `number`; false when the user gave up on an error.
bool writeNote(std::int32_t number, std::string_view notesDirectory, const textui::Editor& editor);

// Replaces every blank-separated word of the editor's text that holds a "%" by the
// word with its placeholders filled for the appointment.
void expandNoteMacros(textui::Editor& editor, const storage::AppointmentRecord& appointment);

class NoteEditorDialog : public textui::Dialog {
 public:
  // `desktop` is the extent of the desktop the dialog covers.
  NoteEditorDialog(const textui::Rect& desktop, std::string notesDirectory, std::int32_t openedNumber,
                   const storage::AppointmentRecord& appointment);

  textui::Editor* editor() const { return editor_; }
  // The note being edited: "~N~eu~" moves on to another one.
  std::int32_t noteNumber() const { return number_; }
  std::string fileName() const;
  // Reads the note into the editor (readNote).
  bool load() { return readNote(number_, notesDirectory_, *editor_); }

  void handleEvent(textui::Event& event) override;
  // "O~k~" is accepted once the note is written.
  bool valid(textui::Command command) override;

 private:
  void insertAppointmentText();
  void startNewNote();

  std::string notesDirectory_;
  std::int32_t number_;
  storage::AppointmentRecord appointment_;
  textui::Editor* editor_ = nullptr;
};

}  // namespace notes
