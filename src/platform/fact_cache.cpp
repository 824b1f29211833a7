/*
 * Keeps derived facts in one file per kind and source, and gives them back while the source's
 * identity still matches. Storing writes header, block checksums and facts to a temporary file,
 * renames it into place and then prunes old entries. Opening checks the header and the checksum
 * list at once but leaves the facts unread; each block is checked when it is first fetched through
 * the open descriptor. Reading all facts goes the same way, so both kinds of reader get the same
 * checks.
 */
#include "platform/fact_cache.h"

#include "platform/user_directories.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

namespace platform {

namespace {

// Entry layout, little-endian:
//   0  8 "MV4FACT3"
//   8  8 device    16 8 inode    24 8 size
//  32  8 modified seconds   40 4 modified nanoseconds
//  44  8 changed seconds    52 4 changed nanoseconds
//  56  8 length of the facts
//  64  8 checksum of the block checksums
//  72    the block checksums, 8 bytes for each block of 4096 bytes of the facts (the
//        last one shorter)
//        the facts
constexpr char magic[8] = {'M', 'V', '4', 'F', 'A', 'C', 'T', '3'};
// The fixed fields add up to this: 8 for the magic, 24 for device, inode and size, 24 for the two
// time stamps, 16 for length and checksum. A change to header() must keep the sum.
constexpr std::size_t headerSize = 72;
constexpr std::size_t blockSize = CachedFacts::blockSize;

// Rounds up: 0 bytes need no block, 4096 need one, 4097 need two.
std::size_t blocksOf(std::uint64_t length) { return static_cast<std::size_t>((length + blockSize - 1) / blockSize); }
// Limits what openCachedFacts accepts, both as file size and as stated length, so a damaged length
// cannot ask for a huge buffer.
constexpr std::uint64_t largestEntry = 64u << 20;

std::chrono::nanoseconds settleTime = std::chrono::seconds(2);

// Writes the low byte first whatever the host's byte order: 0x1234 in 4 bytes becomes 34 12 00 00.
void put(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// FNV-1a over 8-byte little-endian words in four interleaved lanes (the tail byte by
// byte), folded into one: a damaged or torn entry is told from a whole one, at a few
// microseconds for the largest table.
std::uint64_t checksum(std::span<const std::uint8_t> bytes) {
  constexpr std::uint64_t prime = 1099511628211ull;
  // The lanes start from different values, so the same words in another lane give another sum.
  std::uint64_t lanes[4] = {14695981039346656037ull, 1, 2, 3};
  auto word = [&bytes](std::size_t at) {
    std::uint64_t w = 0;
    std::memcpy(&w, bytes.data() + at, sizeof w);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    return w;
  };
  std::size_t i = 0;
  // Takes 32 bytes a round, one word for each lane; an input of 72 bytes makes two rounds and
  // leaves 8 bytes to the tail loop.
  for (; i + 32 <= bytes.size(); i += 32)
    for (std::size_t l = 0; l < 4; ++l) lanes[l] = (lanes[l] ^ word(i + 8 * l)) * prime;
  std::uint64_t h = lanes[0];
  for (std::size_t l = 1; l < 4; ++l) h = (h ^ lanes[l] ^ (h >> 29)) * prime;
  for (; i < bytes.size(); ++i) h = (h ^ bytes[i]) * prime;
  return h ^ bytes.size();
}

std::vector<std::uint8_t> sumBytes(const std::vector<std::uint64_t>& sums) {
  std::vector<std::uint8_t> out;
  out.reserve(sums.size() * 8);
  for (std::uint64_t v : sums) put(out, v, 8);
  return out;
}

// The header, up to the block checksums.
std::vector<std::uint8_t> header(const FileIdentity& source, std::uint64_t length, std::span<const std::uint8_t> sums) {
  std::vector<std::uint8_t> out(magic, magic + sizeof magic);
  put(out, source.device, 8);
  put(out, source.inode, 8);
  put(out, source.size, 8);
  put(out, static_cast<std::uint64_t>(source.modified.seconds), 8);
  put(out, static_cast<std::uint32_t>(source.modified.nanoseconds), 4);
  put(out, static_cast<std::uint64_t>(source.changed.seconds), 8);
  put(out, static_cast<std::uint32_t>(source.changed.nanoseconds), 4);
  put(out, length, 8);
  // The sum covers the checksums as they lie in the file, so the writer passes the output of
  // sumBytes and the reader the raw bytes it read.
  put(out, checksum(sums), 8);
  return out;
}

std::uint64_t get64(const std::uint8_t* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// Goes on after short reads and interrupted calls; reaching the end of the file before n bytes is
// a failure. The descriptor's own position is neither used nor moved.
bool readAllAt(int fd, std::uint64_t at, std::uint8_t* into, std::size_t n) {
  std::size_t got = 0;
  while (got < n) {
    ssize_t r = ::pread(fd, into + got, n - got, static_cast<off_t>(at + got));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    got += static_cast<std::size_t>(r);
  }
  return true;
}

// Size and times are left out of the name, so a source changed in place finds its old entry, which
// fails the header comparison and is replaced by the next store. Device 2049 and inode 255 end the
// name in "-801-ff".
std::string entryName(std::string_view kind, const FileIdentity& source) {
  char ids[64];
  std::snprintf(ids, sizeof ids, "-%llx-%llx", static_cast<unsigned long long>(source.device),
                static_cast<unsigned long long>(source.inode));
  return factCacheDirectory() + "/" + std::string(kind) + ids;
}

// A directory that is there already is as good as a new one, but the name may belong to something
// else, hence the stat.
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
    // Temporary names begin with the entry's name, so this prefix finds them too.
    if (std::string_view(e->d_name).substr(0, prefix.size()) != prefix || entry == keep) continue;
    struct stat st {};
    // Reading an entry does not move its modification time, so age counts from the last store,
    // however often the entry is used.
    if (::lstat(entry.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_mtime < monthAgo) ::unlink(entry.c_str());
  }
  ::closedir(dir);
}

}  // namespace

std::string factCacheDirectory() { return userDirectory(UserDirectory::cache); }

CachedFacts::CachedFacts(int fd, std::size_t size, std::vector<std::uint64_t> sums)
    : fd_(fd), size_(size), sums_(std::move(sums)) {}

// The source is left with -1, so its destructor does not close the descriptor now owned here.
CachedFacts::CachedFacts(CachedFacts&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      size_(other.size_),
      sums_(std::move(other.sums_)),
      kept_(std::move(other.kept_)),
      uses_(other.uses_) {}

CachedFacts::~CachedFacts() {
  if (fd_ >= 0) ::close(fd_);
}

// Returns a block from the kept ones, or reads it over the one used longest ago. The number must
// lie within the facts. The pointer holds until a later call reuses that slot; null means a failed
// read or a wrong checksum.
const std::vector<std::uint8_t>* CachedFacts::block(std::size_t number) {
  ++uses_;
  Kept* oldest = &kept_[0];
  for (Kept& k : kept_) {
    if (k.block == number) {
      k.used = uses_;
      return &k.bytes;
    }
    if (k.used < oldest->used) oldest = &k;
  }
  // The last block may be short: of 5000 bytes, block 1 holds 904.
  const std::size_t length = std::min(blockSize, size_ - number * blockSize);
  // The slot gives up its old number before its bytes are overwritten; otherwise a failed read
  // would leave wrong bytes to be found under that number.
  oldest->block = static_cast<std::size_t>(-1);
  oldest->bytes.resize(length);
  // With 5000 bytes of facts there are two checksums, so block 1 starts at 72 + 16 + 4096 = 4184.
  const std::uint64_t at = headerSize + sums_.size() * 8 + number * blockSize;
  if (!readAllAt(fd_, at, oldest->bytes.data(), length) || checksum(oldest->bytes) != sums_[number]) return nullptr;
  oldest->block = number;
  oldest->used = uses_;
  return &oldest->bytes;
}

bool CachedFacts::read(std::size_t offset, std::span<std::uint8_t> out) {
  // Comparing with what is left after the offset avoids a sum that could overflow.
  if (offset > size_ || out.size() > size_ - offset) return false;
  std::size_t done = 0;
  while (done < out.size()) {
    const std::size_t at = offset + done;
    const std::vector<std::uint8_t>* b = block(at / blockSize);
    if (b == nullptr) return false;
    const std::size_t within = at % blockSize;
    // A read may cross blocks: 200 bytes from offset 4000 take 96 from block 0 and 104 from block
    // 1. If a later block fails, the earlier part of the output has already been written.
    const std::size_t n = std::min(out.size() - done, b->size() - within);
    std::memcpy(out.data() + done, b->data() + within, n);
    done += n;
  }
  return true;
}

std::optional<CachedFacts> openCachedFacts(std::string_view kind, const FileIdentity& source) {
  if (factCacheDirectory().empty()) return std::nullopt;
  const std::string name = entryName(kind, source);
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::array<std::uint8_t, headerSize> head{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
      static_cast<std::uint64_t>(st.st_size) < headerSize || static_cast<std::uint64_t>(st.st_size) > largestEntry ||
      !readAllAt(fd, 0, head.data(), head.size())) {
    ::close(fd);
    return std::nullopt;
  }
  const std::uint64_t length = get64(head.data() + 56);
  const std::size_t blocks = blocksOf(length);
  // The file must be exactly as long as its header says: 5000 bytes of facts make 72 + 16 + 5000 =
  // 5088.
  if (length > largestEntry || headerSize + blocks * 8 + length != static_cast<std::uint64_t>(st.st_size)) {
    ::close(fd);
    return std::nullopt;
  }
  std::vector<std::uint8_t> sumsRaw(blocks * 8);
  if (!readAllAt(fd, headerSize, sumsRaw.data(), sumsRaw.size())) {
    ::close(fd);
    return std::nullopt;
  }
  // Building the header anew and comparing it whole checks magic, identity, length and the sum
  // over the checksums in one step.
  const std::vector<std::uint8_t> expected = header(source, length, sumsRaw);
  if (!std::equal(expected.begin(), expected.end(), head.begin())) {
    ::close(fd);
    return std::nullopt;
  }
  std::vector<std::uint64_t> sums(blocks);
  if constexpr (std::endian::native == std::endian::little)
    std::memcpy(sums.data(), sumsRaw.data(), sumsRaw.size());
  else
    for (std::size_t i = 0; i < blocks; ++i) sums[i] = get64(sumsRaw.data() + i * 8);
  return CachedFacts(fd, static_cast<std::size_t>(length), std::move(sums));
}

std::optional<std::vector<std::uint8_t>> readCachedFacts(std::string_view kind, const FileIdentity& source) {
  std::optional<CachedFacts> entry = openCachedFacts(kind, source);
  if (!entry) return std::nullopt;
  std::vector<std::uint8_t> facts(entry->size());
  if (!entry->read(0, facts)) return std::nullopt;
  return facts;
}

bool mayCacheFacts(const FileIdentity& source) {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const std::chrono::nanoseconds since =
      std::chrono::seconds(now.tv_sec - source.changed.seconds) +
      std::chrono::nanoseconds(now.tv_nsec - source.changed.nanoseconds);
  // A change time ahead of the clock gives a negative age and is refused as well, even with a
  // settle time of 0.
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
  // The temporary file lies beside the entry, because rename replaces a file in one step only
  // within one file system.
  std::string temporary = name + ".XXXXXX";
  int fd = ::mkstemp(temporary.data());  // mode 0600
  if (fd < 0) return false;
  std::vector<std::uint64_t> sums(blocksOf(facts.size()));
  for (std::size_t i = 0; i < sums.size(); ++i)
    sums[i] = checksum(facts.subspan(i * blockSize, std::min(blockSize, facts.size() - i * blockSize)));
  const std::vector<std::uint8_t> sumsRaw = sumBytes(sums);
  const std::vector<std::uint8_t> head = header(source, facts.size(), sumsRaw);
  bool ok = writeAll(fd, head.data(), head.size()) && writeAll(fd, sumsRaw.data(), sumsRaw.size()) &&
            writeAll(fd, facts.data(), facts.size());
  // Close comes first in the expression so that it runs after a failed write too; its own failure
  // also keeps the entry from being renamed into place.
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::rename(temporary.c_str(), name.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  if (ok) pruneOldEntries(kind, name);
  return ok;
}

void setFactCacheSettleTime(std::chrono::nanoseconds time) { settleTime = time; }
std::chrono::nanoseconds factCacheSettleTime() { return settleTime; }

}  // namespace platform
