// Copying a note from one appointment file's notes into another's, for appointments
// taken over from another file (an import): the copy gets the first free number in the
// target's notes directory, so it never replaces a note the target has.
//
//     notes::FreeNoteNumbers free(*notes::notesDirectory(target));   // once per import
//     notes::NoteCopy c = notes::copyNoteInto(source, record.noteNumber, target, &free);
//     if (c.result == notes::NoteCopy::Result::copied) record.noteNumber = c.number;
#pragma once

#include <cstdint>
#include <string_view>

#include "notes/note_file.h"

namespace notes {

struct NoteCopy {
  enum class Result {
    copied,   // `number` is the note's number in the target
    missing,  // the source has no such note file (or the number was not positive)
    failed,   // the target's notes directory or the copy could not be made (reported)
  };
  Result result = Result::missing;
  std::int32_t number = 0;
};

// Copies note `number` of the appointment file `sourceDataFile` into the notes directory
// of `targetDataFile` (made when missing), under the first free number there (taken
// from `free` when given, which must belong to the target's notes directory).
NoteCopy copyNoteInto(std::string_view sourceDataFile, std::int32_t number, std::string_view targetDataFile,
                      FreeNoteNumbers* free = nullptr);

}  // namespace notes
