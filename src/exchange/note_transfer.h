// Notes travelling with imported and exported appointments: a note of another
// appointment file, or one made from an iCalendar DESCRIPTION, goes into the target's
// notes directory under its first free number, so that it never replaces a note of
// the target; the directory is made only when a note is to be written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "notes/note_file.h"

namespace exchange {

class ImportNotes {
 public:
  explicit ImportNotes(std::string_view targetDataFile) : target_(targetDataFile) {}

  // The number the copy of note `number` of `sourceDataFile` got; 0 when the source
  // has no such note or the copy failed (reported).
  std::int32_t copyFrom(std::string_view sourceDataFile, std::int32_t number);
  // A new note with the text (CP437, CR LF lines); 0 when it could not be written.
  std::int32_t add(std::string_view text);
  // Removes a note made for an appointment that was not taken over after all.
  void discard(std::int32_t number);

 private:
  bool ready();

  std::string target_;
  std::optional<std::string> directory_;
  std::optional<notes::FreeNoteNumbers> free_;
  bool tried_ = false;
};

// The text of an appointment's note (empty for none), as an export writes it.
std::string noteOf(std::string_view dataFile, std::int32_t number);

// Every note file of one appointment file copied into the notes directory of
// another (a whole file exported); false when a copy failed and was given up.
bool copyAllNotes(std::string_view sourceDataFile, std::string_view targetDataFile);

}  // namespace exchange
