// After packing an appointment file: the note files that no appointment of it uses
// any more are deleted.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace notes {

// The help context whose hint is shown while notes are deleted.
inline constexpr int hcWaitDeleteNotes = 1715;

// Deletes every note file ("*.NTZ") in the notes directory of the appointment file
// whose number is not in the list, showing the wait notice meanwhile. A file that
// cannot be deleted goes through the file-error dialog; giving up stops the deleting.
// Returns the number of files deleted.
int deleteOrphanNotes(std::span<const std::int32_t> usedNumbers, std::string_view dataFileName);

// The same with the list in a file of 4-byte little-endian numbers (packing writes
// it). When the list cannot be read nothing is deleted.
int deleteOrphanNotes(std::string_view noteNumberFile, std::string_view dataFileName);

// The numbers of such a list; bytes after the last whole number are left out.
std::vector<std::int32_t> decodeNoteNumbers(std::span<const std::uint8_t> bytes);

}  // namespace notes
