/*
 * Decides how an appointment's note is edited and hands the outcome back through the caller's
 * number. A setting that splits into at least one word sends the call to the external editor;
 * otherwise the note editor dialog runs inside the current application. The caller's number
 * changes only when editing succeeds.
 */
#include "notes/edit_note.h"

#include <optional>

#include "common/external_program.h"
#include "common/prompter.h"
#include "notes/external_editor.h"
#include "notes/note_editor_dialog.h"
#include "notes/note_file.h"
#include "platform/cp437.h"
#include "textui/application.h"
#include "textui/desktop.h"

namespace notes {

NoteHooks& noteHooks() {
  static NoteHooks hooks;
  return hooks;
}

bool editNote(std::int32_t& number, std::string_view dataFileName, const storage::AppointmentRecord& appointment) {
  const std::string external = noteHooks().externalEditor ? noteHooks().externalEditor() : std::string();
  if (!common::splitProgramLine(external).empty())
    return editNoteExternally(number, dataFileName, external,
                              noteHooks().editorUsesUtf8 && noteHooks().editorUsesUtf8());

  textui::Application* app = textui::Application::current();
  if (app == nullptr) return false;
  std::optional<std::string> dir = notesDirectory(dataFileName);
  if (!dir) return false;
  std::int32_t n = number;
  // Yes keeps the old number: load() then finds no file and starts with an empty text under it.
  if (n > 0 && !nameTaken(noteFileName(n, *dir))) {
    if (common::messageBox(common::MessageKind::warning, "\x03" "Datei %s nicht gefunden!\r\x03" "Neu anlegen?"_cp,
                           {noteFileName(n, *dir)}, common::buttonYes | common::buttonNo) != common::cmYes)
      return false;
  }
  // n is a working copy, so a cancelled dialog does not leave this number with the caller.
  if (n <= 0) n = firstFreeNoteNumber(*dir);
  textui::Rect desktop = app->desktop() != nullptr ? app->desktop()->getExtent() : app->getExtent();
  NoteEditorDialog dialog(desktop, *dir, n, appointment);
  if (!dialog.load()) return false;
  if (app->executeDialog(dialog) != textui::cmOK) return false;
  number = dialog.noteNumber();
  return true;
}

}  // namespace notes
