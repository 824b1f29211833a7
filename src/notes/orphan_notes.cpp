// Deleting the notes no appointment uses. The list of used numbers that packing
// hands over is a file of numbers, one after the other:
//
//   offset  size  content
//      4 i     4  the note number of a record kept, signed little-endian (never 0)
//
// The files to keep are told by their names; nothing is renamed on the way, so a
// run that is cut off leaves every note it did not delete where it was.
#include "notes/orphan_notes.h"

#include <set>
#include <string>

#include "appointments/appointment_hooks.h"
#include "common/prompter.h"
#include "notes/note_file.h"
#include "platform/directory.h"
#include "platform/dos_file.h"
#include "storage/byte_codec.h"

namespace notes {

std::vector<std::int32_t> decodeNoteNumbers(std::span<const std::uint8_t> bytes) {
  std::vector<std::int32_t> numbers;
  numbers.reserve(bytes.size() / 4);
  for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) numbers.push_back(storage::getI32(bytes, at));
  return numbers;
}

int deleteOrphanNotes(std::span<const std::int32_t> usedNumbers, std::string_view dataFileName) {
  const std::string dir = notesDirectoryName(dataFileName);
  if (!platform::isExistingDirectory(dir.substr(0, dir.size() - 1))) return 0;
  std::set<std::string> keep;
  for (std::int32_t n : usedNumbers)
    if (n > 0) keep.insert(noteFileName(n, ""));

  appointments::showWaitHint(hcWaitDeleteNotes);
  // The names first: the directory is not changed while it is being read.
  std::vector<std::string> orphans;
  platform::DirectorySearch search;
  platform::FoundFile found;
  for (platform::DosError e = search.first(dir + "*" + std::string(noteExtension), platform::attrNormalFiles, found);
       e == platform::dosOk; e = search.next(found))
    if (!keep.contains(found.name)) orphans.push_back(dir + found.name);
  int deleted = 0;
  for (const std::string& name : orphans) {
    if (common::withRetry(name, [&] { return platform::deleteFile(name); }) != platform::dosOk) break;
    ++deleted;
  }
  appointments::hideWaitHint();
  return deleted;
}

int deleteOrphanNotes(std::string_view noteNumberFile, std::string_view dataFileName) {
  std::vector<std::uint8_t> bytes;
  if (common::withRetry(noteNumberFile, [&] { return platform::readWholeFile(noteNumberFile, bytes); }) !=
      platform::dosOk)
    return 0;
  const std::vector<std::int32_t> used = decodeNoteNumbers(bytes);
  return deleteOrphanNotes(std::span<const std::int32_t>(used), dataFileName);
}

}  // namespace notes
