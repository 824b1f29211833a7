// The external note editor named by "Editor=": the note is handed to it as a text
// file of this system (lines ending in LF; UTF-8 on a UTF-8 locale) and taken back
// into the note file, which stays code page 437 with CR LF lines and its end mark.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace notes {

// The note as the editor gets it. Text files here end with a line end, and editors
// add one: a note without one at its end (an empty one too) gets it, and one line end
// found at the end of what the editor wrote is taken off again.
struct EditorCopy {
  std::string bytes;
  bool dropFinalLineEnd = false;
};
EditorCopy toEditorText(std::string_view note, bool utf8);

// The editor's file as note text: a file that is valid UTF-8 with non-ASCII characters
// (or a UTF-8 byte order mark) is converted to code page 437 (characters without a
// form there become "?"), any other is taken as code page 437; LF and CR LF line ends
// become CR LF.
std::string fromEditorText(std::string_view bytes, bool dropFinalLineEnd);

// Lets the external editor `editorLine` (the program and its leading arguments, split
// without a shell) edit note `number` (0: the first free one) of the appointment file.
// The editor works on a copy in the notes directory; the note file is replaced only
// when the editor ended without error and the text changed. A failing, missing or
// killed editor is reported, and the note file is left as it was. True when the note
// was written; `number` then holds its number.
bool editNoteExternally(std::int32_t& number, std::string_view dataFileName, std::string_view editorLine, bool utf8);

}  // namespace notes
