/*
 * Runs a note through an external program by way of a copy file. The note is read, put into the
 * editor's form and stored as the copy; once the program has ended well, the copy is read back,
 * compared with the bytes handed out, converted and written as the note. The flag dropFinalLineEnd
 * set on the way out has to reach the way back, since only it tells an added line end from the
 * note's own.
 */
#include "notes/external_editor.h"

#include <optional>
#include <vector>

#include "common/external_program.h"
#include "common/file_services.h"
#include "common/prompter.h"
#include "notes/note_file.h"
#include "platform/cp437.h"
#include "platform/dos_file.h"
#include "platform/dos_names.h"
#include "platform/temp_file.h"

namespace notes {

namespace {


void error(std::string_view text) {
  common::prompter().showMessage(common::MessageKind::error, text, common::buttonOK);
}

// The editor's copy of the note: a file of its own in the notes directory, never a
// name that a note could have.
std::optional<std::string> writeEditorCopy(const std::string& notesDir, const EditorCopy& copy) {
  platform::DosFile file;
  std::string name;
  if (common::withRetry(notesDir, [&] { return platform::createUniqueFile(notesDir, file, name); }) !=
      platform::dosOk)
    return std::nullopt;
  if (common::withRetry(name, [&] { return file.writeAt(0, copy.bytes.data(), copy.bytes.size()); }) !=
          platform::dosOk ||
      common::withRetry(name, [&] { return file.close(); }) != platform::dosOk) {
    // A failed write skips the close in the condition above, so the file can still be open here.
    file.close();
    common::deleteQuietly(name);
    return std::nullopt;
  }
  return name;
}

// Reports how the editor ended; true when it ended well.
bool editorEndedWell(const common::ExternalProgramResult& result) {
  if (!result.started()) {
    error("\x03" "Fehler bei der Programmausführung!"_cp);
    return false;
  }
  if (result.exitCode == 0) return true;
  // By the usual Unix convention a code above 128 is 128 plus a signal number, 130 being signal 2;
  // other nonzero codes are shown as they are.
  if (result.exitCode > 128)
    error("\x03" "Der Editor wurde abgebrochen!\r\x03" "Die Notiz bleibt unverändert."_cp);
  else
    common::messageBox(common::MessageKind::error,
                       "\x03" "Der Editor meldet den Fehler %d!\r\x03" "Die Notiz bleibt unverändert."_cp,
                       {result.exitCode}, common::buttonOK);
  return false;
}

}  // namespace

// "A\r\nB" becomes "A\nB\n" with the flag set, "A\r\n" becomes "A\n" with it clear. An empty note
// stays empty but sets the flag too, so a lone line end saved by the editor still comes back as an
// empty note. A CR without LF is kept.
EditorCopy toEditorText(std::string_view note, bool utf8) {
  EditorCopy copy;
  std::string lines;
  lines.reserve(note.size() + 1);
  for (std::size_t i = 0; i < note.size(); ++i) {
    if (note[i] == '\r' && i + 1 < note.size() && note[i + 1] == '\n') continue;  // CR LF -> LF
    lines += note[i];
  }
  copy.dropFinalLineEnd = lines.empty() || lines.back() != '\n';
  if (!lines.empty() && copy.dropFinalLineEnd) lines += '\n';
  copy.bytes = utf8 ? platform::cp437ToUtf8(lines) : lines;
  return copy;
}

std::string fromEditorText(std::string_view bytes, bool dropFinalLineEnd) {
  std::string text;
  bool marked = bytes.starts_with(platform::utf8ByteOrderMark);
  if (marked) bytes.remove_prefix(platform::utf8ByteOrderMark.size());
  if (marked || platform::looksLikeUtf8(bytes))
    text = platform::utf8ToCp437(bytes);
  else
    text = std::string(bytes);
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Looks back in the text read, not in the output, so an existing CR LF is not doubled:
    // "A\nB\r\n" becomes "A\r\nB\r\n".
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  // Takes off one line end at most; blank lines added before it stay.
  if (dropFinalLineEnd && out.ends_with("\r\n")) out.resize(out.size() - 2);
  return out;
}

bool editNoteExternally(std::int32_t& number, std::string_view dataFileName, std::string_view editorLine, bool utf8) {
  std::vector<std::string> words = common::splitProgramLine(editorLine);
  if (words.empty()) return false;
  std::optional<std::string> dir = notesDirectory(dataFileName);
  if (!dir) return false;
  const std::int32_t n = number > 0 ? number : firstFreeNoteNumber(*dir);
  const std::string noteName = noteFileName(n, *dir);
  std::string note;
  // A missing file is no failure: the note is empty then, and the editor starts with an empty
  // copy.
  if (readNoteFile(noteName, std::string::npos, false, note) == NoteRead::failed) return false;

  const EditorCopy copy = toEditorText(note, utf8);
  std::optional<std::string> copyName = writeEditorCopy(*dir, copy);
  if (!copyName) return false;
  std::string hostName;
  if (platform::hostPathOf(*copyName, hostName) != platform::dosOk) {
    common::deleteQuietly(*copyName);
    return false;
  }
  const std::string program = words.front();
  std::vector<std::string> parameters(words.begin() + 1, words.end());
  // The copy's path goes last, after the leading arguments of the setting.
  parameters.push_back(platform::hostNameToCp437(hostName));
  if (!editorEndedWell(common::runExternalProgram(program, parameters, nullptr, false))) {
    common::deleteQuietly(*copyName);
    return false;
  }

  if (!platform::isExistingFile(*copyName)) return false;  // the editor took its file away: nothing to take
  std::vector<std::uint8_t> edited;
  if (common::withRetry(*copyName, [&] { return platform::readWholeFile(*copyName, edited); }) != platform::dosOk)
    return false;  // the copy stays, with whatever the editor made of it
  const std::string_view editedBytes(reinterpret_cast<const char*>(edited.data()), edited.size());
  // Compared with the bytes handed out, not with the note: a note holding a lone LF would differ
  // after conversion even without an edit. A new note left untouched ends here too, so no file is
  // made for it.
  if (editedBytes == copy.bytes) {  // nothing changed: the note file is not touched
    common::deleteQuietly(*copyName);
    return false;
  }
  if (!writeNoteFile(noteName, fromEditorText(editedBytes, copy.dropFinalLineEnd))) {
    // The copy is kept and named to the user, because it now holds the only saved form of the
    // edit.
    common::messageBox(common::MessageKind::error, "\x03" "Die bearbeitete Notiz steht in der Datei %s."_cp,
                       {*copyName}, common::buttonOK);
    return false;
  }
  common::deleteQuietly(*copyName);
  number = n;
  return true;
}

}  // namespace notes
