/*
 * Writes notes into the notes directory of a target appointment file, singly or a whole directory
 * at once. Copying one note and adding new text both pass through ready(), which finds the
 * directory and its free numbers once, and both report failure as number 0.
 */
#include "exchange/note_transfer.h"

#include "common/file_services.h"
#include "notes/note_copy.h"
#include "platform/directory.h"
#include "platform/dos_file.h"

namespace exchange {

bool ImportNotes::ready() {
  if (!tried_) {
    // Set before the attempt, so that a directory that could not be had is not asked for again
    // with each further note.
    tried_ = true;
    directory_ = notes::notesDirectory(target_);
    if (directory_) free_.emplace(*directory_);
  }
  return free_.has_value();
}

std::int32_t ImportNotes::copyFrom(std::string_view sourceDataFile, std::int32_t number) {
  // The source is checked before ready(), so an appointment without a note does not cause a
  // directory to be made.
  if (number <= 0 || !platform::isExistingFile(notes::noteFileName(number, notes::notesDirectoryName(sourceDataFile))))
    return 0;
  if (!ready()) return 0;
  notes::NoteCopy c = notes::copyNoteInto(sourceDataFile, number, target_, &*free_);
  return c.result == notes::NoteCopy::Result::copied ? c.number : 0;
}

std::int32_t ImportNotes::add(std::string_view text) {
  if (!ready()) return 0;
  const std::int32_t number = free_->take();
  return notes::writeNoteFile(notes::noteFileName(number, *directory_), text) ? number : 0;
}

void ImportNotes::discard(std::int32_t number) {
  if (number > 0 && directory_) common::deleteQuietly(notes::noteFileName(number, *directory_));
}

std::string noteOf(std::string_view dataFile, std::int32_t number) {
  if (number <= 0) return {};
  return notes::noteTextOf(dataFile, number);
}

bool copyAllNotes(std::string_view sourceDataFile, std::string_view targetDataFile) {
  const std::string from = notes::notesDirectoryName(sourceDataFile);
  platform::DirectorySearch search;
  platform::FoundFile f;
  platform::DosError e = search.first(from + "*.NTZ", platform::attrNormalFiles, f);
  // Returns before notesDirectory is called for the target, which therefore gets no directory for
  // nothing.
  if (e != platform::dosOk) return true;  // no notes
  std::optional<std::string> to = notes::notesDirectory(targetDataFile);
  if (!to) return false;
  // File names are kept, so the note numbers in the copied appointments still fit. The first
  // failure ends the loop and leaves earlier copies in place.
  for (; e == platform::dosOk; e = search.next(f))
    if (!common::copyFile(from + f.name, *to + f.name)) return false;
  return true;
}

}  // namespace exchange
