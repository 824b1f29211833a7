// Note files.
//
// The notes directory of an appointment file is its name without the extension:
// C:\TERMINE\PRIVAT.TQ7 keeps its notes in C:\TERMINE\PRIVAT\. Note n is the file
// whose name is n in decimal, with leading zeros to 8 digits, and ".NTZ"
// (note 42: 00000042.NTZ). Its layout:
//
//   offset  size  content
//        0     n  the text, code page 437, lines separated by CR LF (13 10)
//        n     1  26, the end mark
//
// An empty note is the end mark alone. A file whose last byte is not 26 (written by
// another program) is read whole, without losing its last character.
#include "notes/note_file.h"

#include <cstdio>
#include <new>

#include "common/file_services.h"
#include "common/prompter.h"
#include "platform/directory.h"
#include "platform/dos_file.h"

namespace notes {

std::string notesDirectoryName(std::string_view dataFileName) {
  return common::withExtension(dataFileName, "") + "\\";
}

std::optional<std::string> notesDirectory(std::string_view dataFileName) {
  std::string dir = notesDirectoryName(dataFileName);
  const std::string bare = dir.substr(0, dir.size() - 1);
  if (platform::isExistingDirectory(bare)) return dir;
  if (common::withRetry(bare, [&] {
        // Made in the meantime (a retry after the user made it) counts as made.
        if (platform::isExistingDirectory(bare)) return platform::dosOk;
        return platform::makeDirectory(bare);
      }) != platform::dosOk)
    return std::nullopt;
  return dir;
}

std::string noteFileName(std::int32_t number, std::string_view notesDirectory) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%08ld", static_cast<long>(number));
  return std::string(notesDirectory) + digits + std::string(noteExtension);
}

std::int32_t noteNumberOfFileName(std::string_view name) {
  if (name.size() < 8 + noteExtension.size()) return 0;
  std::string_view digits = name.substr(0, name.size() - noteExtension.size());
  std::string_view extension = name.substr(digits.size());
  for (std::size_t i = 0; i < extension.size(); ++i) {
    char c = extension[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != noteExtension[i]) return 0;
  }
  // Zeros only pad to 8 digits: "000000042.NTZ" is not the file of note 42.
  if (digits.size() > 8 && digits[0] == '0') return 0;
  long long n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
    if (n > INT32_MAX) return 0;
  }
  return static_cast<std::int32_t>(n);
}

bool nameTaken(std::string_view dosName) {
  return platform::isExistingFile(dosName) || platform::isExistingDirectory(dosName);
}

FreeNoteNumbers::FreeNoteNumbers(std::string_view notesDirectory) : directory_(notesDirectory) {
  // One look at the directory instead of one per number: with thousands of notes the
  // search by name would read the directory thousands of times.
  platform::DirectorySearch search;
  platform::FoundFile found;
  const std::string pattern = directory_ + "*" + std::string(noteExtension);
  for (platform::DosError e = search.first(pattern, platform::attrDirectory, found); e == platform::dosOk;
       e = search.next(found)) {
    std::int32_t n = noteNumberOfFileName(found.name);
    // The free number lies at most one past the count of names found.
    if (n <= 0 || static_cast<std::size_t>(n) > 1u << 24) continue;
    if (used_.size() <= static_cast<std::size_t>(n)) used_.resize(static_cast<std::size_t>(n) + 1);
    used_[static_cast<std::size_t>(n)] = true;
  }
}

std::int32_t FreeNoteNumbers::take() {
  // No second look by name: looking up a name that does not exist reads the whole
  // directory (names are matched without regard to case), and only the program that
  // holds the appointment file writes its notes.
  while (static_cast<std::size_t>(next_) < used_.size() && used_[static_cast<std::size_t>(next_)]) ++next_;
  const auto n = static_cast<std::size_t>(next_);
  if (used_.size() <= n) used_.resize(n + 1);
  used_[n] = true;
  return next_++;
}

std::int32_t firstFreeNoteNumber(std::string_view notesDirectory) { return FreeNoteNumbers(notesDirectory).take(); }

std::string noteTextOfBytes(std::string_view bytes) {
  if (!bytes.empty() && bytes.back() == noteEndMark) bytes.remove_suffix(1);
  return std::string(bytes);
}

std::string noteFileBytes(std::string_view text) { return std::string(text) + noteEndMark; }

NoteRead readNoteFile(std::string_view fileName, std::size_t maxLength, bool cut, std::string& text) {
  using common::withRetry;
  using platform::dosOk;
  text.clear();
  if (!nameTaken(fileName)) return NoteRead::missing;
  platform::DosFile file;
  if (withRetry(fileName, [&] { return file.open(fileName, platform::DosFile::Access::readOnly); }) != dosOk)
    return NoteRead::failed;
  std::uint64_t length = 0;
  if (withRetry(fileName, [&] { return file.size(length); }) != dosOk) return NoteRead::failed;
  if (length > 0) {
    char last = 0;
    if (withRetry(fileName, [&] { return file.readExactAt(length - 1, &last, 1); }) != dosOk) return NoteRead::failed;
    if (last == noteEndMark) --length;
  }
  NoteRead result = NoteRead::read;
  if (length > maxLength) {
    if (!cut) return NoteRead::tooLong;
    length = maxLength;
    result = NoteRead::tooLong;
  }
  std::string bytes;
  if (withRetry(fileName, [&] {
        try {
          bytes.resize(static_cast<std::size_t>(length));
        } catch (const std::exception&) {
          return platform::dosNotEnoughMemory;
        }
        return dosOk;
      }) != dosOk)
    return NoteRead::failed;
  if (length > 0 && withRetry(fileName, [&] { return file.readExactAt(0, bytes.data(), bytes.size()); }) != dosOk)
    return NoteRead::failed;
  text = std::move(bytes);
  return result;
}

bool writeNoteFile(std::string_view fileName, std::string_view text) {
  const std::string bytes = noteFileBytes(text);
  const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
  return common::withRetry(fileName, [&] { return platform::writeWholeFile(fileName, data); }) == platform::dosOk;
}

std::string noteTextOf(std::string_view dataFileName, std::int32_t number) {
  std::string text;
  if (number <= 0) return text;
  readNoteFile(noteFileName(number, notesDirectoryName(dataFileName)), std::string::npos, false, text);
  return text;
}

std::vector<std::string> noteLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

}  // namespace notes
