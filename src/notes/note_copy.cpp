#include "notes/note_copy.h"

#include <optional>
#include <string>

#include "common/file_services.h"

namespace notes {

NoteCopy copyNoteInto(std::string_view sourceDataFile, std::int32_t number, std::string_view targetDataFile,
                      FreeNoteNumbers* free) {
  NoteCopy copy;
  if (number <= 0) return copy;
  const std::string source = noteFileName(number, notesDirectoryName(sourceDataFile));
  if (!platform::isExistingFile(source)) return copy;
  std::optional<std::string> target = notesDirectory(targetDataFile);
  copy.result = NoteCopy::Result::failed;
  if (!target) return copy;
  std::int32_t freeNumber = free != nullptr ? free->take() : firstFreeNoteNumber(*target);
  // copyFile keeps the time stamp, refuses when the room is short and removes a half copy.
  if (!common::copyFile(source, noteFileName(freeNumber, *target))) return copy;
  copy.result = NoteCopy::Result::copied;
  copy.number = freeNumber;
  return copy;
}

}  // namespace notes
