#include "platform/fact_cache.h"

#include "platform/user_directories.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace platform {

namespace {

// Entry layout, little-endian:
//   0  8 "MV4FACT2"
//   8  8 device    16 8 inode    24 8 size
//  32  8 modified seconds   40 4 modified nanoseconds
//  44  8 changed seconds    52 4 changed nanoseconds
//  56  8 length of the facts
//  64  8 checksum of the facts
//  72    the facts
constexpr char magic[8] = {'M', 'V', '4', 'F', 'A', 'C', 'T', '2'};
constexpr std::size_t headerSize = 72;
constexpr std::uint64_t largestEntry = 64u << 20;

std::chrono::nanoseconds settleTime = std::chrono::seconds(2);

void put(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// FNV-1a over 8-byte little-endian words in four interleaved lanes (the tail byte by
// byte), folded into one: a damaged or torn entry is told from a whole one, at a few
// microseconds for the largest table.
std::uint64_t checksum(std::span<const std::uint8_t> bytes) {
  constexpr std::uint64_t prime = 1099511628211ull;
  std::uint64_t lanes[4] = {14695981039346656037ull, 1, 2, 3};
  auto word = [&bytes](std::size_t at) {
    std::uint64_t w = 0;
    for (int k = 7; k >= 0; --k) w = (w << 8) | bytes[at + static_cast<std::size_t>(k)];
    return w;
  };
  std::size_t i = 0;
  for (; i + 32 <= bytes.size(); i += 32)
    for (std::size_t l = 0; l < 4; ++l) lanes[l] = (lanes[l] ^ word(i + 8 * l)) * prime;
  std::uint64_t h = lanes[0];
  for (std::size_t l = 1; l < 4; ++l) h = (h ^ lanes[l] ^ (h >> 29)) * prime;
  for (; i < bytes.size(); ++i) h = (h ^ bytes[i]) * prime;
  return h ^ bytes.size();
}

std::vector<std::uint8_t> header(const FileIdentity& source, std::span<const std::uint8_t> facts) {
  std::vector<std::uint8_t> out(magic, magic + sizeof magic);
  put(out, source.device, 8);
  put(out, source.inode, 8);
  put(out, source.size, 8);
  put(out, static_cast<std::uint64_t>(source.modified.seconds), 8);
  put(out, static_cast<std::uint32_t>(source.modified.nanoseconds), 4);
  put(out, static_cast<std::uint64_t>(source.changed.seconds), 8);
  put(out, static_cast<std::uint32_t>(source.changed.nanoseconds), 4);
  put(out, facts.size(), 8);
  put(out, checksum(facts), 8);
  return out;
}

std::string entryName(std::string_view kind, const FileIdentity& source) {
  char ids[64];
  std::snprintf(ids, sizeof ids, "-%llx-%llx", static_cast<unsigned long long>(source.device),
                static_cast<unsigned long long>(source.inode));
  return factCacheDirectory() + "/" + std::string(kind) + ids;
}

bool makeDirectory(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }
  return false;
}

bool writeAll(int fd, const std::uint8_t* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

// Entries of files that were replaced or removed are never read again: when an entry
// is stored, the others of its kind left unwritten for a month go (one that was still
// valid is made again once), and temporary ones a crashed run left behind.
void pruneOldEntries(std::string_view kind, const std::string& keep) {
  const std::string directory = factCacheDirectory();
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return;
  const std::string prefix = std::string(kind) + "-";
  const std::time_t monthAgo = std::time(nullptr) - 30L * 24 * 3600;
  while (const struct dirent* e = ::readdir(dir)) {
    const std::string entry = directory + "/" + e->d_name;
    if (std::string_view(e->d_name).substr(0, prefix.size()) != prefix || entry == keep) continue;
    struct stat st {};
    if (::lstat(entry.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_mtime < monthAgo) ::unlink(entry.c_str());
  }
  ::closedir(dir);
}

}  // namespace

std::string factCacheDirectory() { return userDirectory(UserDirectory::cache); }

std::optional<std::vector<std::uint8_t>> readCachedFacts(std::string_view kind, const FileIdentity& source) {
  if (factCacheDirectory().empty()) return std::nullopt;
  const std::string name = entryName(kind, source);
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  std::optional<std::vector<std::uint8_t>> result;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
      static_cast<std::uint64_t>(st.st_size) >= headerSize && static_cast<std::uint64_t>(st.st_size) <= largestEntry) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
      ssize_t r = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      got += static_cast<std::size_t>(r);
    }
    if (got == bytes.size()) {
      std::span<const std::uint8_t> facts(bytes.data() + headerSize, bytes.size() - headerSize);
      const std::vector<std::uint8_t> expected = header(source, facts);
      if (std::equal(expected.begin(), expected.end(), bytes.begin()))
        result.emplace(facts.begin(), facts.end());
    }
  }
  ::close(fd);
  return result;
}

bool mayCacheFacts(const FileIdentity& source) {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const std::chrono::nanoseconds since =
      std::chrono::seconds(now.tv_sec - source.changed.seconds) +
      std::chrono::nanoseconds(now.tv_nsec - source.changed.nanoseconds);
  if (since < settleTime) return false;
  const std::string directory = factCacheDirectory();
  if (directory.empty()) return false;
  // ~/.cache itself may be missing on a fresh account.
  const std::string parent = directory.substr(0, directory.rfind('/'));
  return makeDirectory(parent) && makeDirectory(directory);
}

bool storeCachedFacts(std::string_view kind, const FileIdentity& source, std::span<const std::uint8_t> facts) {
  if (!mayCacheFacts(source)) return false;
  const std::string name = entryName(kind, source);
  std::string temporary = name + ".XXXXXX";
  int fd = ::mkstemp(temporary.data());  // mode 0600
  if (fd < 0) return false;
  const std::vector<std::uint8_t> head = header(source, facts);
  bool ok = writeAll(fd, head.data(), head.size()) && writeAll(fd, facts.data(), facts.size());
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::rename(temporary.c_str(), name.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  if (ok) pruneOldEntries(kind, name);
  return ok;
}

void setFactCacheSettleTime(std::chrono::nanoseconds time) { settleTime = time; }
std::chrono::nanoseconds factCacheSettleTime() { return settleTime; }

}  // namespace platform
