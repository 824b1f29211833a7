/*
 * Keeps the keys of the reminders already dealt with as text in a file and reads them back.
 * Loading parses the text into a fresh state and merges that into the caller's, so an entry in
 * memory wins over the one in the file; saving writes the state's text beside the old file and
 * renames it into place. text() and read() are two sides of one format and must be changed
 * together. Neither loading nor saving drops old entries: the caller prunes before it saves.
 */
#include "reminders/reminder_state.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <vector>

#include "platform/user_directories.h"

namespace reminders {

namespace {

constexpr std::string_view header = "molvenda-remind 1";
constexpr Instant keptFor = 3 * secondsPerDay;

bool parseLine(std::string_view line, ReminderKey& key, Instant& due, ReminderOutcome& outcome) {
  // The shortest line has 20 characters: 16 of the key, a blank, one digit of the moment, a blank
  // and the outcome. The length is tested first, so that line[16] exists.
  if (line.size() < 16 + 1 + 1 + 1 + 1 || line[16] != ' ') return false;
  // from_chars would take upper-case digits too; only the form that text() writes is let through.
  for (char c : line.substr(0, 16))
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  if (std::from_chars(line.data(), line.data() + 16, key, 16).ptr != line.data() + 16) return false;
  const char* p = line.data() + 17;
  const char* end = line.data() + line.size();
  auto [afterDue, error] = std::from_chars(p, end, due);
  // Exactly a blank and one letter must be left after the number. That test comes before
  // afterDue[0] is read and keeps it within the line; a number too large for Instant ends here by
  // `error`.
  if (error != std::errc() || afterDue == p || afterDue + 2 != end || afterDue[0] != ' ') return false;
  if (afterDue[1] == 'g')
    outcome = ReminderOutcome::given;
  else if (afterDue[1] == 's')
    outcome = ReminderOutcome::skipped;
  else
    return false;
  return true;
}

}  // namespace

void ReminderState::merge(const ReminderState& other) {
  // try_emplace leaves an entry whose key is already there as it is, with its own moment and
  // outcome.
  for (const auto& [key, entry] : other.entries_) entries_.try_emplace(key, entry);
}

void ReminderState::prune(Instant now) {
  std::erase_if(entries_, [now](const auto& item) { return item.second.due < now - keptFor; });
}

std::string ReminderState::text() const {
  std::vector<std::pair<ReminderKey, Entry>> sorted(entries_.begin(), entries_.end());
  // The map has no order of its own; sorted, equal states give equal text.
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string out(header);
  out += '\n';
  char line[64];
  for (const auto& [key, entry] : sorted) {
    char* p = line;
    // A 64-bit key has at most 16 hex digits, so it fits. to_chars writes no leading zeros: key
    // 0x1a2b gives 4 digits, and 12 zeros go before them.
    const auto keyEnd = std::to_chars(p, line + 16, key, 16).ptr;
    const std::size_t digits = static_cast<std::size_t>(keyEnd - p);
    out.append(16 - digits, '0');
    out.append(p, digits);
    out += ' ';
    const auto dueEnd = std::to_chars(line, line + sizeof line, entry.due).ptr;
    out.append(line, dueEnd);
    out += entry.outcome == ReminderOutcome::given ? " g\n" : " s\n";
  }
  return out;
}

bool ReminderState::read(std::string_view text) {
  std::size_t start = 0;
  bool first = true, sound = true;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const bool ended = end != std::string_view::npos;
    if (!ended) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (first) {
      first = false;
      if (line != header || !ended) return false;
      continue;
    }
    ReminderKey key = 0;
    Instant due = 0;
    ReminderOutcome outcome = ReminderOutcome::given;
    // A last line without its "\n" counts as cut off even if it would parse. The lines after a
    // damaged one are still read.
    if (!ended || !parseLine(line, key, due, outcome)) {
      sound = false;
      continue;
    }
    entries_.try_emplace(key, Entry{due, outcome});
  }
  // An empty text has no first line: `first` is still true and the result is false.
  return !first && sound;
}

std::string stateFilePath() {
  const std::string directory = platform::userDirectory(platform::UserDirectory::state);
  if (directory.empty()) return {};
  return directory + "/remind.state";
}

StateFileResult loadStateFile(const std::string& path, ReminderState& state) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? StateFileResult::absent : StateFileResult::unreadable;
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ::close(fd);
      return StateFileResult::unreadable;
    }
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  ReminderState read;
  const bool sound = read.read(text);
  // Merged even when the text is damaged, so that the lines that could be read still count.
  state.merge(read);
  return sound ? StateFileResult::read : StateFileResult::damaged;
}

bool saveStateFile(const std::string& path, const ReminderState& state) {
  const std::size_t slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
  if (slash != std::string::npos && slash > 0) {
    // The directory and the ones above it, as `mkdir -p` makes them.
    for (std::size_t at = 1; at <= directory.size(); ++at) {
      // Each "/" ends one directory to make: for "/a/b" first "/a", then "/a/b". Starting at 1
      // passes over a leading slash, and a directory that exists already is no failure.
      if (at < directory.size() && directory[at] != '/') continue;
      const std::string part = directory.substr(0, at);
      if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
  }
  // A name of its own, so that two watchers writing at once do not share it.
  std::string temporary = path + ".XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  const std::string text = state.text();
  std::size_t done = 0;
  bool ok = true;
  while (done < text.size()) {
    const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(wrote);
  }
  // Flushed before the rename: otherwise the new name could reach the disk ahead of the contents,
  // and a power failure would leave a short file in place of the old one.
  if (ok && ::fsync(fd) != 0) ok = false;
  const int saved = errno;
  if (::close(fd) != 0) ok = false;
  if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) {
    const int failed = errno != 0 ? errno : saved;
    ::unlink(temporary.c_str());
    // unlink may set errno itself; the caller makes its message from the earlier error.
    errno = failed;
    return false;
  }
  // The rename itself reaches the disk with the directory.
  if (const int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace reminders
