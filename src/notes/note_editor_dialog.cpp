/*
 * Builds the note editor window and moves text between its editor control and the note file.
 * load() fills the control and has to run before the dialog is shown, since the constructor puts
 * no note text in. Button commands then act on the control in handleEvent(), and valid() writes
 * the text back when the dialog is to close with OK. The directory and number held by the dialog
 * decide which file is written, and its own copy of the appointment supplies the placeholder
 * values.
 */
#include "notes/note_editor_dialog.h"

#include <memory>
#include <string>

#include "appointments/appointment_hooks.h"
#include "appointments/today_list.h"
#include "calendar_views/placeholders.h"
#include "common/prompter.h"
#include "notes/note_file.h"
#include "platform/cp437.h"
#include "textui/button.h"
#include "textui/control_commands.h"
#include "textui/scroll_bar.h"

namespace notes {

using textui::Rect;

namespace {

// The longest text the placeholders fill without cutting it.
constexpr std::size_t longestMacroWord = 255;

// Line ends count as gaps, so a word never reaches across two lines.
bool isWordGap(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The callers differ in the origin they pass: words of the note go in as otherText, the
// appointment's own text as ownText.
std::string expanded(std::string_view text, const storage::AppointmentRecord& appointment,
                     calendar_views::TextOrigin origin) {
  return calendar_views::expandPlaceholders(text, appointment, appointments::calendarSet(),
                                            appointments::systemToday(), origin);
}

struct ButtonDef {
  const char* title;
  textui::Command command;
  textui::HelpContext help;
  int from, to;  // columns, the end exclusive
};

}  // namespace

bool readNote(std::int32_t number, std::string_view notesDirectory, textui::Editor& editor) {
  const std::string name = noteFileName(number, notesDirectory);
  std::string text;
  NoteRead read = readNoteFile(name, editor.bufSize(), false, text);
  if (read == NoteRead::tooLong) {
    if (common::messageBox(common::MessageKind::warning, "Datei %s zu groß! - Kürzen?"_cp, {name},
                           common::buttonYes | common::buttonNo) != common::cmYes)
      return false;
    // The first read did not cut, so nothing was loaded before the user agreed. With cut set the
    // result is still tooLong, but text now holds the first bufSize() characters; that is why only
    // failed counts as an error below. A missing file passes as well and empties the editor.
    read = readNoteFile(name, editor.bufSize(), true, text);
  }
  if (read == NoteRead::failed) return false;
  editor.setText(text);
  return true;
}

bool writeNote(std::int32_t number, std::string_view notesDirectory, const textui::Editor& editor) {
  std::string text(editor.part1());
  text += editor.part2();
  return writeNoteFile(noteFileName(number, notesDirectory), text);
}

void expandNoteMacros(textui::Editor& editor, const storage::AppointmentRecord& appointment) {
  // The scan runs over this copy while the replacements go into the editor, so both must get the
  // same change or the offsets given to setSelect() would drift apart. If the word at 3 to 5 grows
  // to 10 characters, end moves to 13 and the scan goes on there; a filled-in value is not
  // expanded again.
  std::string text = editor.text();
  std::size_t p = 0;
  while (p < text.size()) {
    while (p < text.size() && isWordGap(text[p])) ++p;
    std::size_t end = p;
    while (end < text.size() && !isWordGap(text[end])) ++end;
    std::string_view word = std::string_view(text).substr(p, end - p);
    // A longer word would come back cut to the placeholders' limit: it stays as it is.
    if (word.find('%') != std::string_view::npos && word.size() <= longestMacroWord) {
      std::string value = expanded(word, appointment, calendar_views::TextOrigin::otherText);
      if (value != word) {
        editor.setSelect(static_cast<std::uint32_t>(p), static_cast<std::uint32_t>(end));
        if (!editor.insertText(value)) break;  // the editor is full; it said so
        text.replace(p, end - p, value);
        end = p + value.size();
      }
    }
    p = end;
  }
}

NoteEditorDialog::NoteEditorDialog(const Rect& desktop, std::string notesDirectory, std::int32_t openedNumber,
                                   const storage::AppointmentRecord& appointment)
    : Dialog(Rect(0, 0, desktop.b.x - desktop.a.x, desktop.b.y - desktop.a.y), std::string()),
      notesDirectory_(std::move(notesDirectory)),
      number_(openedNumber),
      appointment_(appointment) {
  // Set here and not through the base constructor, which runs before the number and directory that
  // fileName() needs are initialised.
  title = fileName();
  const int w = size().x, h = size().y;
  // The scroll bars and the indicator come first because the editor's constructor takes pointers
  // to them. With a height of 25 the editor covers rows 1 to 19, the horizontal bar row 20 and the
  // buttons rows 22 and 23.
  auto* vertical = insert(std::make_unique<textui::ScrollBar>(Rect(w - 2, 1, w - 1, h - 5)));
  auto* horizontal = insert(std::make_unique<textui::ScrollBar>(Rect(1, h - 5, w - 2, h - 4)));
  auto* indicator = insert(std::make_unique<textui::Indicator>(Rect(2, h - 1, 14, h)));
  editor_ = insert(std::make_unique<textui::Editor>(Rect(1, 1, w - 2, h - 5), horizontal, vertical, indicator));
  editor_->helpCtx = hcNoteEditor;
  static const ButtonDef buttons[] = {
      {"O~k~", textui::cmOK, textui::hcOkButton, 3, 9},
      {"Abbruch", textui::cmCancel, textui::hcBackButton, 9, 20},
      {"~S~uchen", textui::cmFind, hcNoteFind, 20, 30},
      {"~E~rsetzen", textui::cmReplace, hcNoteReplace, 30, 42},
      {"~W~eiter", textui::cmSearchAgain, hcNoteSearchAgain, 42, 52},
      {"~T~ermin", cmNoteAppointment, hcNoteAppointment, 52, 62},
      {"~M~akro", cmNoteMacro, hcNoteMacro, 62, 71},
      {"~N~eu~", cmNoteNew, hcNoteNew, 71, 78},
  };
  for (const ButtonDef& b : buttons) {
    auto* button = insert(std::make_unique<textui::Button>(Rect(b.from, h - 3, b.to, h - 1), b.title, b.command,
                                                           b.command == textui::cmOK ? textui::bfDefault
                                                                                     : textui::bfNormal));
    button->helpCtx = b.help;
  }
  editor_->select();
}

std::string NoteEditorDialog::fileName() const { return noteFileName(number_, notesDirectory_); }

void NoteEditorDialog::insertAppointmentText() {
  editor_->insertText(expanded(appointment_.text, appointment_, calendar_views::TextOrigin::ownText), true);
}

// With notes 1, 2 and 4 on disk this moves to 3. Nothing reserves the number: the file appears
// only when the note is written, so a second call before that gives 3 again. The number and title
// change only after readNote() succeeded, which keeps them in step with the text shown.
void NoteEditorDialog::startNewNote() {
  const std::int32_t next = firstFreeNoteNumber(notesDirectory_);
  if (!readNote(next, notesDirectory_, *editor_)) return;  // stays with the note it has
  number_ = next;
  title = fileName();
  if (frame() != nullptr) frame()->drawView();
}

void NoteEditorDialog::handleEvent(textui::Event& event) {
  if (event.what == textui::evCommand) {
    switch (event.message.command) {
      case textui::cmFind:
      case textui::cmReplace:
      case textui::cmSearchAgain:
        // The buttons' commands reach the editor whichever control has the focus.
        editor_->select();
        editor_->handleEvent(event);
        return;
      case cmNoteAppointment:
        clearEvent(event);
        editor_->select();
        insertAppointmentText();
        return;
      case cmNoteMacro:
        clearEvent(event);
        editor_->select();
        // Brackets the whole run, as expandNoteMacros() may change the editor once per word; each
        // lock() needs its unlock().
        lock();
        expandNoteMacros(*editor_, appointment_);
        unlock();
        return;
      case cmNoteNew:
        clearEvent(event);
        editor_->select();
        startNewNote();
        return;
      default:
        break;
    }
  }
  Dialog::handleEvent(event);
}

// Asking about cmOK has a side effect: each call that the base class accepts writes the note file.
// The base class is asked first, so a refusal there leaves the file alone, and a failed write
// refuses OK with the text still marked as it was. Other commands write nothing here.
bool NoteEditorDialog::valid(textui::Command command) {
  if (command != textui::cmOK) return Dialog::valid(command);
  if (!Dialog::valid(command) || !writeNote(number_, notesDirectory_, *editor_)) return false;
  editor_->modified = false;
  return true;
}

}  // namespace notes
