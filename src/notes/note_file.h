// Note files: the notes of an appointment file's appointments lie in a directory
// beside it, one file per note number. See note_file.cpp for the layout.
//
//     std::optional<std::string> dir = notes::notesDirectory("C:\\TERMINE\\PRIVAT.TQ7");
//     // *dir == "C:\\TERMINE\\PRIVAT\\", made when it was missing
//     std::string name = notes::noteFileName(42, *dir);   // "C:\\TERMINE\\PRIVAT\\00000042.NTZ"
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace notes {

// The byte after a note's text.
inline constexpr char noteEndMark = 26;
inline constexpr std::string_view noteExtension = ".NTZ";

// The notes directory of an appointment file ("C:\TERMINE\PRIVAT\" for
// "C:\TERMINE\PRIVAT.TQ7"), ending with "\"; nothing is made.
std::string notesDirectoryName(std::string_view dataFileName);
// The same, made when it does not exist yet (file-error dialog with retry); nothing
// when that was given up.
std::optional<std::string> notesDirectory(std::string_view dataFileName);

// The note file of a number: the directory, the number with leading zeros to 8 digits, ".NTZ".
std::string noteFileName(std::int32_t number, std::string_view notesDirectory);
// The number whose note file has this name ("00000042.NTZ" -> 42, any case); 0 for any
// other name.
std::int32_t noteNumberOfFileName(std::string_view name);

// The smallest number from 1 upwards whose note file does not exist (nothing else
// stands under its name either).
std::int32_t firstFreeNoteNumber(std::string_view notesDirectory);

// The free numbers of one notes directory, read once, for a caller that takes many in
// a row (an import): take() gives what firstFreeNoteNumber would, and counts it as used
// (files made meanwhile by others than the caller are not seen).
class FreeNoteNumbers {
 public:
  explicit FreeNoteNumbers(std::string_view notesDirectory);
  std::int32_t take();

 private:
  std::string directory_;
  std::vector<bool> used_;  // index: note number
  std::int32_t next_ = 1;
};

// The text of a note file's bytes: the end mark after the text is not part of it (a
// file of another editor that ends without one is taken whole).
std::string noteTextOfBytes(std::string_view bytes);
// The bytes of a note file for a text: the text and the end mark.
std::string noteFileBytes(std::string_view text);

enum class NoteRead {
  read,     // the text is there
  missing,  // no file of that name: the text is empty
  tooLong,  // more than maxLength characters (with cut: the first maxLength of them)
  failed,   // the file could not be read, and the user gave up
};
// Reads a note's text. Every failure goes through the file-error dialog with retry.
NoteRead readNoteFile(std::string_view fileName, std::size_t maxLength, bool cut, std::string& text);

// Writes a note: the text and the end mark go to a temporary file beside the note,
// which then replaces it, so the note is either the old one or the new one, whole.
// False when the user gave up in the file-error dialog.
bool writeNoteFile(std::string_view fileName, std::string_view text);

// The text of note `number` of an appointment file, for showing it elsewhere: nothing
// is made, a missing note is empty, a read error goes through the file-error dialog.
std::string noteTextOf(std::string_view dataFileName, std::int32_t number);
// A note's lines without their line ends (CR LF, or a lone LF or CR); an empty text
// has none, and a line end at the end starts no further line.
std::vector<std::string> noteLines(std::string_view text);

// True when something (a file or a directory) stands under the name.
bool nameTaken(std::string_view dosName);

}  // namespace notes
